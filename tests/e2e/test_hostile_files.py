"""Hostile names and files in the editor: a picture saved under a name of any characters opens again
through the selector and at the next start; images made to crash the decoder, a FIFO and a file cut short
are refused with an alert while the picture stays; a command-line path too long for the editor is refused
and the picture of the last session opens."""

import os
import struct

import harness
from harness import wait_for
from test_files import (FileTest, alert_only, no_box, pack, picture_with, pxb_picture, read_bytes,
                        selector_shown, unpack)
from test_palette_png import alert_says

W, H = 320, 200

# 35 bytes claiming 0 x 0 pixels: the library's decoder wrote through a row it never made.
ZERO_SIZE_BMP = bytes.fromhex("42 4d 66 00 23 00 00 40 00 00 36 00 00 00 28 00 00 00 00 00 00 00 00 00 00 00 00 00"
                              " 02 00 02 00 00 00 00")


def bmp_header(width, height, bits, compression, size):
    return (b"BM" + struct.pack("<IHHI", size, 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0, 0, 0))


# 2064 x 8 in RLE4 in 83 bytes: the library's decoder ran past its rows.
RLE4_BMP = bmp_header(2064, 8, 4, 2, 83) + bytes([0x00, 0x02, 0xFF, 0x00] * 7) + b"\x00"
# A 16 x 8 picture of 24-bit pixels with its last row cut short.
CUT_BMP = bmp_header(16, 8, 24, 0, 54 + 16 * 8 * 3) + bytes(16 * 8 * 3 - 5)


def pxb_of(picture, border=11):
    """A packed picture file of a picture given row by row in colour numbers."""
    columns = bytes(picture[y * W + x] for x in range(W) for y in range(H))
    return pack(bytes([border]) + columns + bytes(3))


class HostileNames(FileTest):

    def choose_last_entry(self):
        """Picks the last entry of the selector's list, the only picture file in the folder, by its bytes as
        the folder lists them."""
        s = self.session
        s.wait_screen(selector_shown, what="the file selector")
        s.key("Tab")  # from the path field to the list
        s.key("End")
        s.key("Return")

    def test_a_name_of_any_characters_is_saved_reopened_and_opened_at_the_next_start(self):
        s = self.start()
        name = "Straße-é-图🎨.pxb"
        path = self.path(name)
        with open(path, "wb") as f:
            f.write(pxb_of(picture_with(())))
        s.key("F2")  # pen of diameter 8
        stroke = self.paint_stroke(50, 40, 60)
        first = picture_with(stroke)
        self.wait_view(first, "the stroke")

        s.key("s")
        self.choose_last_entry()
        self.answer_alert("y", "the overwrite question: the name was found under its bytes")
        wait_for(lambda: pxb_picture(unpack(read_bytes(path)))[1] == first, what="the picture saved as " + name)
        s.wait_screen(no_box, what="the boxes to close after saving")
        self.assertEqual(sorted(n for n in os.listdir(s.folder) if n.endswith(".pxb")), [name],
                         "a file under another name was written")
        self.assert_no_temporary_files()

        self.wait_view(picture_with(stroke | self.paint_stroke(80, 100, 120)), "the second stroke")
        s.key("l")
        self.choose_last_entry()
        self.answer_load_anyway("y")
        self.wait_view(first, "the saved picture opened again through the selector")
        self.quit()
        with open(os.path.join(s.folder, "Pixolith.cfg"), "rb") as f:
            self.assertIn(b"savepath = " + path.encode() + b"\n", f.read())  # the name's bytes as they are

        s = self.start(folder=s.folder)
        self.wait_view(first, "the picture at the next start")
        self.quit()


class HostileFiles(FileTest):

    def assert_alert_says(self, screen, name, reason):
        if not alert_says(screen, reason):
            self.fail("the alert about %s does not say %r (screen saved in %s)"
                      % (name, reason, self.session.save_failure_screenshot()))

    def test_crashing_images_a_fifo_and_a_cut_image_are_refused_and_the_picture_stays(self):
        s = self.start()
        cases = [("zero.bmp", ZERO_SIZE_BMP, "The file is too short for its format."),
                 ("rle4.bmp", RLE4_BMP, "The image cannot be decoded."),
                 ("cut.bmp", CUT_BMP, "The file is too short for its format."),
                 ("pipe.pxb", None, "It is not a regular file.")]
        for name, content, _ in cases:
            if content is None:
                os.mkfifo(self.path(name))
            else:
                with open(self.path(name), "wb") as f:
                    f.write(content)
        s.key("F2")
        painted = picture_with(self.paint_stroke(70, 30, 50))
        self.wait_view(painted, "the stroke")
        for name, _, reason in cases:
            with self.subTest(file=name):
                self.load_refused(name, painted, check=lambda screen, name=name, reason=reason:
                                  self.assert_alert_says(screen, name, reason))
        self.quit()


class HostileCommandLine(FileTest):

    def test_a_path_too_long_is_refused_and_the_last_picture_opens(self):
        folder = self.private_folder()
        last = picture_with({(10, 10), (11, 10), (200, 150)})
        last_path = os.path.join(folder, "last.pxb")
        with open(last_path, "wb") as f:
            f.write(pxb_of(last))
        with open(os.path.join(folder, "Pixolith.cfg"), "w") as f:
            f.write("[paths]\nsavepath = %s\n" % last_path)

        s = self.start(args=["/tmp/" + "x" * 500 + ".pxb"], folder=folder, drawn=False)
        screen = s.wait_screen(alert_only, what="the alert about the long path")
        if not alert_says(screen, "The path is too long."):
            self.fail("the alert does not say the path is too long (screen saved in %s)"
                      % s.save_failure_screenshot())
        s.focus()  # the window may have been mapped after the first attempt to focus it
        s.key("o")
        s.wait_drawn()
        self.wait_view(last, "the picture of the last session")
        self.quit()
        with open(os.path.join(folder, "Pixolith.cfg")) as f:
            self.assertIn("savepath = %s\n" % last_path, f.read())


if __name__ == "__main__":
    harness.run()
