"""The tracing underlay: Shift+u loads a PNG through the real file selector (an image that cannot be read gets
an alert and changes nothing), the view shows it blended at the opacity Alt+u steps, plain u stays transparent
paste, the preview and the saved picture never hold it, and the configuration keeps it for the next start (a
missing file then leaves none, without an alert)."""

import os

import harness
from harness import run_command, wait_for
from test_files import FileTest, alert_only, no_box, read_bytes, screen_of
from test_palette_png import alert_says
from test_panel import CELL_LINE, GREY, PREVIEW, TEXT, read_text
from test_brush import PEN_TEXT

NOTICE = (362, 880)  # the notice line below the palette at magnification 4
TRACE = (40, 30)     # the underlay image's size: red, white beyond its edges
# What picture pixel (1, 1) (under red) and (100, 100) (under white) show over the grey picture at each
# opacity: (1 - a) x grey + a x the underlay, each channel truncated.
SHOWN = {0: (GREY, GREY), 1: (0x905151, 0x909090), 2: (0xB53636, 0xB5B5B5), 3: (0xDA1B1B, 0xDADADA)}


def view_shows(opacity):
    red, white = SHOWN[opacity]
    return lambda sc: sc.pixel(*screen_of(1, 1)) == red and sc.pixel(*screen_of(100, 100)) == white


def notice_says(text):
    return lambda sc: read_text(sc, *NOTICE, len(text)) == text


def preview(screen):
    x0, y0 = PREVIEW
    return [screen.pixel(x, y) for y in range(y0, y0 + 200, 5) for x in range(x0, x0 + 320, 5)]


def config_line(folder, key):
    with open(os.path.join(folder, "Pixolith.cfg")) as f:
        lines = [line.rstrip("\n") for line in f if line.startswith(key + " =")]
    return lines[0] if len(lines) == 1 else lines


class Underlay(FileTest):

    def save_as(self, name):
        """Save Picture as name.pxb through the selector; returns the file's bytes."""
        s = self.session
        s.key("s")
        self.enter_path(name)
        wait_for(lambda: os.path.exists(self.path(name + ".pxb")), what=name + ".pxb to be written")
        s.wait_screen(no_box, what="the selector to close after saving " + name)
        return read_bytes(self.path(name + ".pxb"))

    def test_shift_u_loads_alt_u_steps_and_no_picture_file_holds_it(self):
        s = self.start()
        made = run_command(["convert", "-size", "%dx%d" % TRACE, "xc:#FF0000", "PNG24:" + self.path("trace.png")],
                           s.env, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        with open(self.path("broken.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + bytes(10))
        plain = s.wait_screen(view_shows(0), what="the empty picture")
        before = self.save_as("before")

        # Without an underlay Alt+u only says so; an image that cannot be read is refused with an alert.
        s.key("u", ["alt"], until=notice_says("No underlay"), what="No underlay")
        s.key("u", ["shift"])
        self.enter_path("broken.png")
        screen = s.wait_screen(alert_only, what="the alert about broken.png")
        if not alert_says(screen, 'Cannot load "broken.png"'):
            self.fail("the alert does not name broken.png (screen saved in %s)" % s.save_failure_screenshot())
        s.key("o")
        s.wait_screen(no_box, what="the alert to close")
        s.keep_screen(view_shows(0), 0.5, what="the picture alone after the refused image")

        # A new underlay shows at 50% at once, under the grid; Alt+u steps it round.
        s.key("u", ["shift"])
        self.enter_path("trace.png")
        shown = s.wait_screen(lambda sc: no_box(sc) and view_shows(2)(sc) and notice_says("Underlay 50%")(sc),
                              what="the underlay at 50%")
        self.assertNotEqual(shown.data, plain.data)
        self.assertEqual(shown.pixel(10 + 4 * 8, 10 + 4 * 1 + 1), CELL_LINE, "the grid lies over the underlay")
        self.assertEqual(preview(shown), preview(plain), "the preview never shows the underlay")
        for opacity, text in [(3, "Underlay 75%"), (0, "Underlay hidden"), (1, "Underlay 25%"), (2, "Underlay 50%")]:
            s.key("u", ["alt"], until=lambda sc: view_shows(opacity)(sc) and notice_says(text)(sc), what=text)

        # Plain u is still transparent paste.
        s.key("u", until=lambda sc: read_text(sc, *PEN_TEXT, 19).endswith("TRANS"), what="TRANS after u")
        s.key("u", until=lambda sc: read_text(sc, *PEN_TEXT, 19).endswith("SOLID"), what="SOLID after u")

        self.assertEqual(self.save_as("after"), before, "the saved picture holds the underlay")
        self.quit()
        folder = s.folder
        self.assertEqual(config_line(folder, "underlayopacity"), "underlayopacity = 2")
        self.assertEqual(config_line(folder, "underlay"), "underlay = " + self.path("trace.png"))

        # The next start shows it again; once its file is gone, the start after that shows none and asks nothing.
        s = self.start(folder=folder)
        s.wait_screen(view_shows(2), what="the underlay at the next start")
        self.quit()
        os.remove(self.path("trace.png"))
        s = self.start(folder=folder)
        s.keep_screen(lambda sc: no_box(sc) and view_shows(0)(sc), 1.0, what="no underlay and no alert")
        self.quit()
        self.assertEqual(config_line(folder, "underlay"), "underlay = ")


if __name__ == "__main__":
    harness.run()
