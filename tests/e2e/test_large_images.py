"""Images of the largest size the editor decodes (8192 x 8192) when its address space cannot hold them: the
editor and the converter say so, naming the file, and go on. The editor starts with such an image as its
underlay (dropped with a notice), refuses it as a picture and as an underlay with an alert, and the
picture stays; the converter ends with a message and exit status 1."""

import os
import struct
import zlib

import harness
from harness import Session, run_command, wait_for
from test_convert import CONVERT, require_converter
from test_files import WINDOW, FileTest, alert_only, no_box, view_picture
from test_palette_png import alert_says
from test_panel import read_text

MB = 1024 * 1024
# The editor runs under 170 MB (its threads' memory pools take less where there is less) and maps at least
# 80 MB; an 8192 x 8192 image is 192 MB at 24 bits. Under 220 MB the editor runs and no such image fits.
EDITOR_SPACE = 220 * MB
CONVERTER_SPACE = 150 * MB  # the converter converts a small image under 100 MB
SIDE = 8192
NOTICE = (362, 880)  # the notice line below the palette at magnification 4
NO_MEMORY = "There is not enough memory to read it."


def write_bmp(path):
    """A 24-bit BMP of SIDE x SIDE black pixels: the header, then zeros that take no disk (a sparse file)."""
    size = 54 + SIDE * 3 * SIDE
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54) +
                struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, 0, 0, 0, 0, 0))
        f.truncate(size)


def write_png(path):
    """A true-colour PNG of SIDE x SIDE grey pixels, a few hundred KB once compressed."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(1)
    row = b"\0" + b"\x80" * (3 * SIDE)
    pixels = b"".join(packer.compress(row) for _ in range(SIDE)) + packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def notice_says(text):
    return lambda sc: read_text(sc, *NOTICE, len(text)) == text


class LargeImages(FileTest):

    def make_images(self):
        """big.bmp and big.png in a private folder, which goes with the test."""
        folder = self.private_folder()
        write_bmp(os.path.join(folder, "big.bmp"))
        write_png(os.path.join(folder, "big.png"))
        return folder

    def refused(self, key, modifiers, name, what):
        """Chooses the file with the key's selector: an alert names it and the reason, and the picture stays."""
        s = self.session
        before = view_picture(s.screenshot())
        s.key(key, modifiers)
        self.enter_path(name)
        screen = s.wait_screen(alert_only, timeout=30, what="the alert about %s as %s" % (name, what))
        for line in ('Cannot load "%s"' % name, NO_MEMORY):
            if not alert_says(screen, line, centred_in=WINDOW[0]):
                self.fail("the alert about %s as %s does not say %r (screen saved in %s)"
                          % (name, what, line, s.save_failure_screenshot()))
        s.key("o")
        screen = s.wait_screen(no_box, what="the alert about %s to close" % name)
        self.assertEqual(view_picture(screen), before, "the picture changed after %s as %s" % (name, what))
        s.assert_running("%s as %s" % (name, what))

    def test_the_editor_starts_and_refuses_each_image_with_an_alert(self):
        folder = self.make_images()
        with open(os.path.join(folder, "Pixolith.cfg"), "w") as config:
            config.write("[paths]\nunderlay = %s\n" % os.path.join(folder, "big.png"))
        self.session = Session(*self.desktop, folder=folder, address_space=EDITOR_SPACE)
        self.addCleanup(self.session.close)
        s = self.session
        wait_for(lambda: s.geometry() == WINDOW, what="the window at %d x %d" % WINDOW)
        notice = "Underlay big.png not loaded: " + NO_MEMORY
        s.wait_screen(notice_says(notice), what="the notice about the underlay")
        s.move_away()

        for name in ("big.bmp", "big.png"):
            self.refused("l", [], name, "a picture")
            self.refused("u", ["shift"], name, "an underlay")
        self.settle("the refused images")
        self.quit()
        with open(os.path.join(folder, "Pixolith.cfg")) as config:
            self.assertIn("underlay = \n", config.read(), "the underlay that was not loaded is dropped")

    def test_the_converter_ends_with_a_message_and_status_1(self):
        require_converter()
        folder = self.make_images()
        small = os.path.join(folder, "small.png")
        made = run_command(["convert", "-size", "32x16", "xc:#FF0000", "PNG24:" + small], None, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)

        def convert(name):
            return run_command(["prlimit", "--as=%d" % CONVERTER_SPACE, "--", CONVERT, "--force",
                                os.path.join(folder, name), os.path.join(folder, "out.pxb")],
                               None, capture_output=True, text=True)

        done = convert("small.png")
        self.assertEqual(done.returncode, 0, "a small image converts under the same limit: " + done.stderr)
        for name in ("big.bmp", "big.png"):
            done = convert(name)
            self.assertEqual(done.returncode, 1, name + ": " + done.stderr)
            self.assertEqual(done.stderr, 'pixolith-convert: cannot read "%s": %s\n'
                             % (os.path.join(folder, name), NO_MEMORY))


if __name__ == "__main__":
    harness.run()
