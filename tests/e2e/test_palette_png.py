"""Palette files through the real file selector: a shipped palette recolours the palette buttons, the view and
the palette name; a palette with a bad digit is refused and the colours stay. The PNG export by Shift+S and by a
right click on the preview: a 320 x 200 image whose pixels are the palette colours of the picture."""

import os
import random
import struct

import harness
from harness import fill_colour, run_command, wait_for
from test_files import (PALETTE, FileTest, alert_only, decode_hires, differences, in_colours, no_box, read_bytes,
                        selector_shown, view_picture)
from test_panel import CRT, GLYPHS, PALETTE_BUTTONS, PREVIEW, read_text

NAME_AT = (1077, 923)   # the palette's file name above the menu at magnification 4
NAME_INK = 0x004488
CRT_TEXT = (CRT.text_x, 989)


def palette_file(path):
    """The 16 colours of a palette file: the first three hex numbers of each line that is not a comment."""
    colours = []
    with open(path) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                r, g, b = (int(v, 16) for v in line.split()[:3])
                colours.append(r << 16 | g << 8 | b)
    return colours


def buttons_show(colours):
    """Whether the sixteen palette buttons are filled with the colours."""
    return lambda screen: [fill_colour(screen, *rect) for rect in PALETTE_BUTTONS] == colours


def palette_name(screen, length=11):
    return read_text(screen, *NAME_AT, length, NAME_INK).rstrip()


def alert_says(screen, text, centred_in=None):
    """Whether some line of the alert box in the middle of the window starts with text in any one colour; with
    centred_in (the window's width) only a line of just that text, centred as the alert centres its lines."""
    glyph = next(rows for rows, char in GLYPHS.items() if char == text[0])
    r, c = next((r, c) for r in range(8) for c in range(8) if glyph[r] & 0x80 >> c)  # a pixel it inks
    left = centred_in // 2 - 4 * len(text) if centred_in else None
    for y in range(440, 580):
        for x in range(420, 880) if left is None else range(left - 8, left + 9):
            ink = screen.pixel(x + c, y + r)
            if (ink != harness.GUI_BG and read_text(screen, x, y, 1, ink) == text[0]  # the first alone is quick
                    and read_text(screen, x, y, len(text), ink) == text):
                return True
    return False


def png_size(data):
    """Width and height from a PNG's IHDR chunk."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise AssertionError("not a PNG: it starts with %r" % data[:16])
    return struct.unpack(">II", data[16:24])


def png_pixels(path, env):
    """The PNG's pixels row by row as 0xRRGGBB, decoded by ImageMagick."""
    out = run_command(["convert", path, "-depth", "8", "rgb:-"], env, capture_output=True)
    if out.returncode != 0:
        raise AssertionError("ImageMagick cannot read %s: %r" % (path, out.stderr))
    data = out.stdout
    return [data[i] << 16 | data[i + 1] << 8 | data[i + 2] for i in range(0, len(data), 3)]


class LoadPalette(FileTest):

    def test_shipped_palette_recolours_and_a_bad_one_is_refused(self):
        s = self.start()
        built_in = palette_file(os.path.join(s.folder, "palettes", "varkel.vpl"))
        self.assertEqual(built_in, PALETTE)
        s.wait_screen(lambda sc: buttons_show(PALETTE)(sc) and palette_name(sc) == "varkel.vpl",
                      what="the built-in palette on the buttons and its name")
        self.wait_view([12] * 64000, "the empty picture in grey")

        # Each shipped palette in turn: its name, buttons and the grey of the empty picture.
        for name in ["ccs64.vpl", "colodore.vpl", "vice.vpl"]:
            with self.subTest(palette=name):
                colours = palette_file(os.path.join(s.folder, "palettes", name))
                self.assertNotEqual(colours[12], PALETTE[12])
                s.key("p")
                self.enter_path("palettes/" + name)
                shown = name[:11]  # the name is cut to eleven characters
                s.wait_screen(lambda sc: no_box(sc) and buttons_show(colours)(sc) and palette_name(sc) == shown
                              and set(view_picture(sc)) == {colours[12]},
                              what="the colours of %s on the buttons and the view, and its name" % name)
        ccs64 = palette_file(os.path.join(s.folder, "palettes", "ccs64.vpl"))
        self.assertEqual(ccs64[12], 0x888888)
        s.key("p")
        self.enter_path("palettes/ccs64.vpl")
        s.wait_screen(lambda sc: no_box(sc) and buttons_show(ccs64)(sc) and set(view_picture(sc)) == {0x888888},
                      what="ccs64.vpl again")

        # A copy of it with one bad hex digit in line 4 (the red entry) is refused with an alert.
        with open(os.path.join(s.folder, "palettes", "ccs64.vpl")) as f:
            lines = f.read().split("\n")
        self.assertTrue(lines[3].startswith("E0 40 40"))
        lines[3] = "E0 4G 40   red"
        with open(self.path("bad.vpl"), "w") as f:
            f.write("\n".join(lines))
        s.key("p")
        self.enter_path("bad.vpl")
        screen = s.wait_screen(alert_only, what="the alert about bad.vpl")
        for text in ['Cannot load "bad.vpl"', "See line 4."]:
            if not alert_says(screen, text):
                self.fail("the alert does not say %r (screen saved in %s)" % (text, s.save_failure_screenshot()))
        s.key("o")
        s.wait_screen(no_box, what="the alert to close")
        s.keep_screen(lambda sc: buttons_show(ccs64)(sc) and set(view_picture(sc)) == {0x888888} and
                      palette_name(sc) == "ccs64.vpl", 1.0, what="the colours of ccs64.vpl after the refused palette")
        self.quit()
        # The refused file did not become the palette the next start reads.
        with open(os.path.join(s.folder, "Pixolith.cfg")) as f:
            paths = [line.strip() for line in f if line.startswith("vplpath = ")]
        self.assertEqual(len(paths), 1)
        self.assertTrue(paths[0].endswith("palettes/ccs64.vpl"), paths[0])


class ExportPNG(FileTest):

    def test_shift_s_and_a_right_click_on_the_preview_write_the_picture(self):
        # Random bits and colour pairs: a pixel from the wrong place or in the wrong colour shows up. The colours
        # of the editor's boxes (3, 6 and 14) are left out so that an open box can be told from the picture.
        chance = random.Random(1964)
        usable = [n for n in range(16) if n not in (3, 6, 14)]
        block = (bytes(chance.randrange(256) for _ in range(8000)) +
                 bytes(chance.choice(usable) << 4 | chance.choice(usable) for _ in range(1000)) + bytes([11]))
        folder = self.private_folder()
        given = os.path.join(folder, "given.prg")
        with open(given, "wb") as f:
            f.write(bytes([0x00, 0x20]) + block)
        s = self.start(args=[given])
        picture = decode_hires(block)[0]
        self.wait_view(picture, "the picture of the data file")

        # CRT emulation off: Shift+r steps back from PREV. to OFF.
        s.key("r", ["shift"])
        s.wait_screen(lambda sc: read_text(sc, *CRT_TEXT, 5) == " OFF ", what="CRT emulation off")
        expected = in_colours(picture)
        preview = lambda sc: [sc.pixel(PREVIEW[0] + i % 320, PREVIEW[1] + i // 320) for i in range(64000)]
        s.wait_screen(lambda sc: preview(sc) == expected, what="the preview in the palette colours")

        def right_click_on_preview():
            # The selector opens once the button is up again.
            s.click(PREVIEW[0] + 160, PREVIEW[1] + 100, button=3)
            s.wait_screen(selector_shown, what="the selector opened by the right click")

        for how, act, name in [("Shift+S", lambda: s.key("s", ["shift"]), "keyed"),
                               ("a right click on the preview", right_click_on_preview, "clicked")]:
            with self.subTest(how):
                act()
                self.enter_path(name)  # the extension is added
                path = self.path(name + ".png")
                wait_for(lambda: os.path.exists(path) and len(read_bytes(path)) > 24, what=path + " written")
                s.wait_screen(no_box, what="the selector to close after " + how)
                # The selector opens once: nothing comes back after it closed.
                s.keep_screen(no_box, 1.5, what="no second selector after " + how)
                self.assertEqual(png_size(read_bytes(path)), (320, 200))
                pixels = png_pixels(path, s.env)
                self.assertTrue(pixels == expected, differences(pixels, expected))
        self.assert_no_temporary_files()
        self.quit()


if __name__ == "__main__":
    harness.run()
