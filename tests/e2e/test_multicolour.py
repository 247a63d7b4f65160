"""Multicolour mode in the editor: the key m and its toggle, a click at an odd x painting a whole wide pixel,
a fourth colour in a cell refused in "DENY " and taking the place of a colour in " SET ", B chosen by key and
by mouse and shown beside the swatches, a Koala file opened through the selector, Export C64bmp writing the
Koala file, and a saved picture reopened in its mode with its B. Pairs of unequal pixels: the view and the
preview show each in its left pixel's colour, the flood fill and a filled rectangle change only the wide
pixels they draw, a mouse selection takes in whole wide pixels, and a hires file leaves the mode."""

import os

import harness
from harness import wait_for
from test_files import (B_SWATCH, EXPORT_BMP, MC_BUTTON, PALETTE, FileTest, as_wide, face, no_box, pack,
                        pxb_picture, read_bytes, screen_of, unpack)
from test_panel import read_text
from test_tools import PREVIEW, SELECTED, TOOL_ICONS, TOOLBAR

W, H = 320, 200
GREY, WHITE, RED, CYAN, BLUE, GREEN, YELLOW = 12, 1, 2, 3, 6, 5, 7
ON = 0x808080                   # the inside of a mode button while its mode is on
CLASH_TEXT = (885, 989)
WINDOW_BG = 0x102030  # the window's own colour, where no text is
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


def pxb_file(picture, background=None):
    """A packed .pxb of the picture (colour numbers row by row), border 0, with the multicolour trailer and B
    when a background is given."""
    stream = bytes([0]) + bytes(picture[y * W + x] for x in range(W) for y in range(H)) + bytes(3)
    if background is not None:
        stream += b"PXMC" + bytes([1, background])
    return pack(stream)


def unequal_pairs():
    """Black, with a box of wide pixels (cyan, black) on the inside edge of cells 20 to 23 of cell rows 5 and 6
    around pairs (black, grey) and (grey, black); elsewhere a pair (grey, cyan), pairs (white, black), and a
    block of wide pixels of many colours at columns 40 to 55, rows 101 to 108."""
    picture = [0] * (W * H)
    for x in range(160, 192, 2):
        for y in range(40, 56):
            if x in (160, 190) or y in (40, 55):
                picture[y * W + x] = CYAN
            elif x % 8 == 4:
                picture[y * W + x + 1] = GREY
            elif x % 8 == 6 and y % 2 == 0:
                picture[y * W + x] = GREY
    picture[50 * W + 110], picture[50 * W + 111] = GREY, CYAN
    for x in range(60, 68, 2):
        picture[100 * W + x] = WHITE
    for x in range(40, 56):
        for y in range(101, 109):
            picture[y * W + x] = 1 + (x // 2 + y) % 14
    return picture


def filled(picture):
    """The picture after a green filled rectangle from (41, 10) to (50, 20) and a green fill at (171, 45): the
    rectangle's wide pixels and the black wide pixels inside the box, both pixels of each."""
    result = list(picture)
    for x in range(40, 52):
        for y in range(10, 21):
            result[y * W + x] = GREEN
    for x in range(162, 190, 2):
        for y in range(41, 55):
            if picture[y * W + x] == 0:
                result[y * W + x] = result[y * W + x + 1] = GREEN
    return result


class WidePixels(FileTest):

    def tool(self, key, icon):
        """Chooses a tool by its key and waits for the tool bar to show it."""
        s = self.session
        s.move_away()
        s.key(key)
        s.wait_screen(lambda sc: all((sc.pixel(TOOLBAR[0] + x, TOOLBAR[1] + y) == SELECTED) == lit
                                     for (x, y), lit in TOOL_ICONS[icon].items()),
                      what="the %s tool after %s" % (icon, key))

    def clash_mode(self, text):
        s = self.session
        s.move_away()
        s.key("t")
        s.wait_screen(lambda sc: read_text(sc, *CLASH_TEXT, 5) == text, what="clash mode " + text)

    def test_pairs_shown_by_their_left_pixel_and_tools_that_draw_whole_wide_pixels(self):
        folder = self.private_folder()
        with open(os.path.join(folder, "Pixolith.cfg"), "w") as f:
            f.write("[settings]\nclashtestmode = 0\nCRTmode = 0\n")
        picture = unequal_pairs()
        with open(os.path.join(folder, "pairs.pxb"), "wb") as f:
            f.write(pxb_file(picture, YELLOW))
        with open(os.path.join(folder, "hires.pxb"), "wb") as f:
            f.write(pxb_file([GREY] * (W * H)))
        s = self.start(args=["pairs.pxb"], folder=folder)

        # The view and the true-size preview show every pair in its left pixel's colour.
        self.wait_view(as_wide(picture), "the pairs in their left pixels' colours")
        screen = s.screenshot()
        preview = [screen.pixel(PREVIEW[0] + i % W, PREVIEW[1] + i // W) for i in range(W * H)]
        self.assertTrue(preview == [PALETTE[c] for c in as_wide(picture)], "the preview shows a right half")

        # A filled rectangle and a fill change only the wide pixels they draw, in " OFF " and in " SET ".
        s.key("5")
        self.tool("F6", "rectangle")
        self.tool("F6", "filled rectangle")
        expected = filled(picture)
        for mode in (" OFF ", " SET "):
            with self.subTest(mode):
                if mode == " SET ":
                    for text in ("TEST ", "DENY ", "REUSE", " SET "):
                        self.clash_mode(text)
                    self.tool("F6", "filled rectangle")
                s.drag(1, [screen_of(41, 10), screen_of(45, 15), screen_of(50, 20)])
                s.move_away()
                self.tool("F8", "flood fill")
                s.click(*screen_of(171, 45), until=lambda sc: sc.pixel(*screen_of(163, 45)) == PALETTE[GREEN],
                        what="the fill")
                s.move_away()
                self.wait_view(as_wide(expected), "the rectangle and the fill in" + mode)
                shown = self.save_as("drawn-" + mode.strip().lower())
                changed = [(i % W, i // W) for i in range(W * H) if shown[i] != expected[i]]
                self.assertEqual(changed[:8], [], "pixels that differ in" + mode)
                for _ in range(2):
                    s.key("z", ["ctrl"])
                self.wait_view(as_wide(picture), "the two steps undone")
        self.clash_mode(" OFF ")

        # A selection dragged from (41, 101) to (54, 108) takes in columns 40 to 55; a right click pastes it.
        self.tool("F11", "selection")
        s.drag(1, [screen_of(41, 101), screen_of(47, 105), screen_of(54, 108)])
        s.move_away()
        s.click(*screen_of(121, 121), button=3)
        s.move_away()
        pasted = list(picture)
        for x in range(16):
            for y in range(8):
                pasted[(121 + y) * W + 120 + x] = picture[(101 + y) * W + 40 + x]
        self.wait_view(as_wide(pasted), "the selection pasted at (120, 121)")
        self.assertEqual(self.save_as("pasted")[121 * W + 120:121 * W + 136], picture[101 * W + 40:101 * W + 56])

        # A hires picture leaves multicolour mode.
        s.key("l")
        self.enter_path("hires.pxb")
        s.wait_screen(lambda sc: face(sc, MC_BUTTON) != ON and sc.pixel(*B_SWATCH) == WINDOW_BG,
                      what="hires mode after loading the hires picture")
        self.wait_view([GREY] * (W * H), "the hires picture")
        self.quit()


if __name__ == "__main__":
    harness.run()
