"""Multicolour mode in the editor: the key m and its toggle, a click at an odd x painting a whole wide pixel,
a fourth colour in a cell refused in "DENY " and taking the place of a colour in " SET ", B chosen by key and
by mouse and shown beside the swatches, a Koala file opened through the selector, Export C64bmp writing the
Koala file, and a saved picture reopened in its mode with its B."""

import os

import harness
from harness import wait_for
from test_files import (B_SWATCH, EXPORT_BMP, MC_BUTTON, PALETTE, FileTest, face, no_box, pxb_picture,
                        read_bytes, screen_of, unpack)
from test_panel import read_text

W, H = 320, 200
GREY, WHITE, RED, CYAN, BLUE, GREEN, YELLOW = 12, 1, 2, 3, 6, 5, 7
ON = 0x808080                   # the inside of a mode button while its mode is on
CLASH_TEXT = (885, 989)
PALETTE_BUTTON = [(338 + 60 * i + 30, 824 + 25) for i in range(16)]


def koala(background, screen, colour_ram, row):
    """A Koala file whose every cell has the same screen and colour-RAM byte and every row the same bits."""
    return (bytes([0x00, 0x60]) + bytes([row]) * 8000 + bytes([screen]) * 1000 + bytes([colour_ram]) * 1000 +
            bytes([background]))


class Multicolour(FileTest):

    def mode_on(self, screen):
        return face(screen, MC_BUTTON) == ON

    def paint_at(self, x, y, colour_key, expected_pixels, what):
        """Chooses drawing colour 1 by its key, clicks picture pixel (x, y), waits for the given pixels."""
        s = self.session
        s.key(colour_key)
        s.click(*screen_of(x, y), until=lambda sc: all(sc.pixel(*screen_of(px, py)) == PALETTE[c]
                                                     for px, py, c in expected_pixels), what=what)
        s.move_away()

    def test_painting_under_the_rule_b_and_the_files(self):
        folder = self.private_folder()
        with open(os.path.join(folder, "Pixolith.cfg"), "w") as f:
            f.write("[settings]\nclashtestmode = 2\n")  # "DENY "
        s = self.start(folder=folder)
        s.key("m")
        s.wait_screen(self.mode_on, what="the MC button on after m")

        # A click at an odd x paints the whole wide pixel: (17, 8) paints (16, 8) and (17, 8).
        self.paint_at(17, 8, "1", [(16, 8, WHITE), (17, 8, WHITE)], "a white wide pixel")
        self.paint_at(18, 8, "2", [(18, 8, RED), (19, 8, RED)], "a red wide pixel")
        # The cell shows grey, white and red besides B (black): cyan is a fourth and "DENY " refuses it; the
        # white painted after it shows that the click was handled.
        s.key("3")
        s.click(*screen_of(20, 8))
        self.paint_at(20, 9, "1", [(20, 9, WHITE), (21, 9, WHITE)], "white below the refused cyan")
        self.assertEqual(s.screenshot().pixel(*screen_of(20, 8)), PALETTE[GREY], "DENY painted a fourth colour")

        # " SET ": the cyan takes the place of the grey it is painted on, throughout the cell.
        s.key("t")
        s.key("t")
        s.wait_screen(lambda sc: read_text(sc, *CLASH_TEXT, 5) == " SET ", what="clash mode SET")
        self.paint_at(20, 8, "3", [(20, 8, CYAN), (22, 12, CYAN), (16, 15, CYAN), (18, 8, RED)],
                      "the grey of the cell turned cyan")

        # B by Shift+Alt+5, then by Shift+Alt and a click on palette button 7; shown beside the swatches.
        s.key("5", ["shift", "alt"], until=lambda sc: sc.pixel(*B_SWATCH) == PALETTE[GREEN], what="B green by the key")
        s.click(*PALETTE_BUTTON[YELLOW], modifiers=["shift", "alt"])  # the button acts at its release
        s.move_away()
        s.wait_screen(lambda sc: sc.pixel(*B_SWATCH) == PALETTE[YELLOW], what="B yellow by the mouse")

        # Saved and reopened in hires mode: the file brings the mode and B back.
        s.key("s")
        self.enter_path("wide")
        path = self.path("wide.pxb")
        wait_for(lambda: os.path.exists(path), what="wide.pxb")
        s.wait_screen(no_box, what="the selector to close")
        stream = unpack(read_bytes(path))
        self.assertEqual(stream[64004:], b"PXMC" + bytes([1, YELLOW]))
        picture = pxb_picture(stream)[1]
        s.key("m")
        s.wait_screen(lambda sc: not self.mode_on(sc), what="the MC button off")
        s.key("l")
        self.enter_path("wide.pxb")
        s.wait_screen(lambda sc: self.mode_on(sc) and sc.pixel(*B_SWATCH) == PALETTE[YELLOW],
                      what="multicolour mode and B back after loading")
        self.wait_view(picture, "the saved picture")

        # Export C64bmp writes the Koala file.
        self.press_button(EXPORT_BMP, "Export C64bmp")
        self.enter_path("wide")
        data = self.wait_file("wide.koa", 10003, "the Koala export")
        self.assertEqual((data[:2], data[10002]), (bytes([0x00, 0x60]), YELLOW))

        # A Koala file opened through the selector: every row shows B, white, red and cyan wide pixels.
        with open(self.path("stripes.koa"), "wb") as f:
            f.write(koala(BLUE, WHITE << 4 | RED, CYAN, 0b00011011))
        s.key("l")
        self.enter_path("stripes.koa")
        expected = [[BLUE, BLUE, WHITE, WHITE, RED, RED, CYAN, CYAN][x % 8] for y in range(H) for x in range(W)]
        self.wait_view(expected, "the Koala picture")
        s.wait_screen(lambda sc: sc.pixel(*B_SWATCH) == PALETTE[BLUE], what="B from the Koala file")
        self.quit()


if __name__ == "__main__":
    harness.run()
