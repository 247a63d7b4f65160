"""The import method: chosen with its toggle button (left click forwards, right click backwards) and with the
key i, shown as its state text; Load Picture of a PNG through the selector then shows the picture the
converter writes for the same image with --best and that dither; one Ctrl+Z returns to the picture before;
the method is kept in the configuration for the next start. In multicolour mode the import is the
converter's --best --multicolour, whose B becomes the editor's."""

import os

import harness
from harness import run_command, wait_for
from test_files import (B_SWATCH, MC_BUTTON, PALETTE, FileTest, alert_only, face, in_colours, picture_with,
                        pxb_picture, read_bytes, unpack, view_picture)
from test_multicolour import ON
from test_panel import read_text

IMPORT_BUTTON = (561, 999, 85, 20)  # left of "CRT emul." at magnification 4
STATE_TEXT = (585, 989)
TEXTS = ["EDIT ", "BEST ", "ORDER", "DIFF."]
DITHERS = {1: "none", 2: "ordered", 3: "diffusion"}


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


class ImportMethod(FileTest):

    def shows_method(self, method):
        return lambda screen: read_text(screen, *STATE_TEXT, 5) == TEXTS[method]

    def choose(self, method, act, what):
        s = self.session
        act()
        s.wait_screen(self.shows_method(method), what="%r after %s" % (TEXTS[method], what))

    def click_import(self, button):
        s = self.session
        s.click(*centre(IMPORT_BUTTON), button=button)
        s.move_away()

    def converted_stream(self, method, *options):
        """The unpacked picture stream the converter writes from pic.png with --best and the method's dither."""
        out = self.path("expected-%d.pxb" % method)
        result = run_command([os.environ["PIXOLITH_CONVERT"], "--best", "--dither", DITHERS[method], *options,
                              self.path("pic.png"), out], self.session.env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return unpack(read_bytes(out))

    def converted(self, method):
        """The picture the converter writes from pic.png with --best and the method's dither, row by row."""
        return pxb_picture(self.converted_stream(method))[1]

    def make_picture(self):
        made = run_command(["convert", "-size", "320x200", "gradient:#2040C0-#E0A020", "-swirl", "120",
                            self.path("pic.png")], self.session.env, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)

    def test_method_by_button_and_key_import_undo_and_restart(self):
        s = self.start()
        self.make_picture()
        s.wait_screen(self.shows_method(0), what="the editor's own import at the first start")

        self.choose(1, lambda: s.key("i"), "the key i")
        self.choose(2, lambda: self.click_import(1), "a left click")
        self.choose(3, lambda: self.click_import(1), "another left click")
        self.choose(2, lambda: self.click_import(3), "a right click")
        s.key("i", ["shift"], until=self.shows_method(1), what="'BEST ' after Shift+i")
        self.choose(2, lambda: s.key("i"), "the key i again")

        s.key("F2")  # a stroke first, for the undo to come back to
        before = picture_with(self.paint_stroke(60, 40, 70))
        self.wait_view(before, "the stroke")
        s.key("l")
        self.enter_path("pic.png")
        self.answer_load_anyway("y")
        self.wait_view(self.converted(2), "the converter's picture with ordered dither")
        s.key("z", ["ctrl"], until=lambda sc: view_picture(sc) == in_colours(before),
              what="the picture before the import after one undo")
        self.quit()
        with open(os.path.join(s.folder, "Pixolith.cfg")) as f:
            self.assertIn("importmethod = 2\n", f.read())

        s = self.start(folder=s.folder, drawn=False)
        s.wait_screen(alert_only, what="the offer of the undone, unsaved picture")
        s.focus()
        s.key("n")
        s.wait_drawn()
        s.wait_screen(self.shows_method(2), what="the method kept for the next start")
        self.quit()

    def test_multicolour_import_takes_the_b_it_finds(self):
        s = self.start()
        self.make_picture()
        stream = self.converted_stream(3, "--multicolour")
        found = stream[-1]  # the multicolour trailer ends with B
        s.key("m")
        s.wait_screen(lambda sc: face(sc, MC_BUTTON) == ON, what="the MC button on after m")
        other = (found + 1) % 16
        s.key("0123456789abcdef"[other], ["shift", "alt"], until=lambda sc: sc.pixel(*B_SWATCH) == PALETTE[other],
              what="B set apart from the one the import will find")
        s.key("i", ["shift"], until=self.shows_method(3), what="'DIFF.' after Shift+i")
        s.key("l")
        self.enter_path("pic.png")
        self.wait_view(pxb_picture(stream)[1], "the converter's multicolour picture with diffusion")
        s.wait_screen(lambda sc: sc.pixel(*B_SWATCH) == PALETTE[found], what="the B the import found")
        self.quit()


if __name__ == "__main__":
    harness.run()
