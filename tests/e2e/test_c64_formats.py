"""The C64 picture files .dd, .art, .hed and .afl opened in the editor, on the command line and through the file
selector: each shows the picture its file holds, which is the picture of the .pxb it was made from, as the C64
data file (.prg) made from the same .pxb holds it."""

import os

import harness
from harness import run_command
from test_convert import CONVERT, require_converter
from test_files import (FileTest, decode_afli, decode_cells, decode_hires, differences, in_colours, pxb_picture,
                        read_bytes, unpack)


def convert(arguments, env):
    result = run_command([CONVERT] + list(arguments), env, capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("pixolith-convert %s: %s" % (" ".join(arguments), result.stderr))


def decode_layout(data, bitmap, screen, stride=0):
    """Colour numbers of a file after its two-byte load address: the bitmap at C64 address bitmap, the colour
    bytes of pixel row r at screen + stride * r."""
    at = lambda address: 2 + address - (data[0] | data[1] << 8)  # file offset of a C64 address
    block = data[at(bitmap):at(bitmap) + 8000] + data
    return decode_cells(block, lambda c, r: 8000 + at(screen + stride * r) + c)


# Each file is made from its own photograph, so every load changes the view: a load that silently does nothing
# cannot pass. How it is opened, ImageMagick operations on the photograph, the file, its C64 layout (bitmap,
# colour bytes, the step between the colour bytes of two pixel rows), the reference data file and its decoder.
CASES = [
    ("command line", ["-flop"], "rose.dd", (0x6000, 0x5C00, 0), ("--format", "prg"), decode_hires),
    ("selector", [], "rose.art", (0x2000, 0x3F40, 0), ("--format", "prg"), decode_hires),
    ("selector", ["-flip"], "rose.hed", (0x2000, 0x4000, 0), ("--format", "prg"), decode_hires),
    ("selector", ["-rotate", "180"], "rose.afl", (0x6000, 0x4000, 0x400), ("--afli", "--format", "prg"),
     decode_afli),
]


class C64Formats(FileTest):

    def setUp(self):
        require_converter()
        super().setUp()

    def make(self, folder, operations, name, reference_options, env):
        """The photograph, its .pxb by the best colour pair of each cell, the file and the reference data file
        made from the .pxb; returns the .pxb's picture, the file's bytes and the reference's bytes."""
        stem = os.path.splitext(name)[0] + "-" + name.rsplit(".", 1)[1]
        photo, pxb = os.path.join(folder, stem + ".png"), os.path.join(folder, stem + ".pxb")
        made = run_command(["convert", "rose:"] + operations + ["-resize", "320x200!", photo], env,
                           capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        convert(["--best", photo, pxb], env)
        afli = "--afli" in reference_options
        convert((["--afli"] if afli else []) + [pxb, os.path.join(folder, name)], env)
        reference = os.path.join(folder, stem + "-reference.prg")
        convert(list(reference_options) + [pxb, reference], env)
        return pxb_picture(unpack(read_bytes(pxb)))[1], read_bytes(os.path.join(folder, name)), read_bytes(reference)

    def test_each_format_shows_the_picture_of_its_pxb(self):
        folder = self.private_folder()
        env = dict(os.environ)
        made = {name: self.make(folder, operations, name, options, env)
                for _, operations, name, _, options, _ in CASES}
        previous = None
        for how, _, name, layout, _, decode in CASES:
            with self.subTest(file=name, opened=how):
                picture, data, reference = made[name]
                expected = decode(reference[2:])[0]
                if decode is decode_hires:
                    # Cells of at most two colours: the hires data file holds the .pxb's picture unchanged.
                    self.assertTrue(expected == picture, differences(in_colours(expected), in_colours(picture)))
                # The file holds the picture where its layout says.
                held = decode_layout(data, *layout)
                self.assertTrue(held == expected, differences(in_colours(held), in_colours(expected)))
                self.assertNotEqual(expected, previous, "two cases with the same picture")
                if how == "command line":
                    s = self.start(args=[os.path.join(folder, name)])
                else:
                    s.key("l")
                    self.enter_path(os.path.join(folder, name))
                self.wait_view(expected, "the picture of " + name)
                s.assert_running("opening " + name)
                previous = expected
        self.quit()


if __name__ == "__main__":
    harness.run()
