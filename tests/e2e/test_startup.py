"""Start-up, the empty picture in the editing view, and quitting."""

import os

import harness
from harness import EditorTest, Session

GREY = 0x6C6C6C        # colour 12: the empty picture
CELL_LINE = 0xC0C0C0   # lines between cells
DARK_GREY = 0x444444   # colour 11: the border frame
FIRST_START_TEXT = "\n#Pixolith Configuration File (in Allegro format)\n\n"
KEYS = ["gridmode", "AFLImode", "clashtestmode", "enablebrigrid", "budgetwash", "CRTmode", "palblur", "brightness",
        "savepath", "vplpath"]


class StartAndQuit(EditorTest):

    def config_path(self):
        return os.path.join(self.session.folder, "Pixolith.cfg")

    def test_window_view_and_quit(self):
        s = self.session
        self.assertEqual(s.geometry(), (1300, 1030))
        self.assertIn("bitmap id # to use for icon", s.run(["xprop", "-id", s.window, "WM_HINTS"]))
        with open(self.config_path()) as f:
            self.assertEqual(f.read(), FIRST_START_TEXT)

        screen = s.wait_screen(lambda sc: sc.pixel(12, 12) == GREY, what="the empty picture")
        # Magnification 4: pixel squares of 4, a cell line every 32 screen pixels from (10, 10).
        self.assertEqual(screen.pixel(10 + 32, 100), CELL_LINE)
        self.assertEqual(screen.pixel(100, 10 + 64), CELL_LINE)
        self.assertEqual(screen.pixel(10 + 33, 100), GREY)
        self.assertGreater(screen.count(11, 11, 1290, 810, GREY), 1279 * 799 * 0.9)
        # Border frame of 4 pixels around the view and the preview.
        for x, y in [(7, 500), (1292, 500), (600, 7), (600, 812), (7, 900), (332, 900)]:
            self.assertEqual(screen.pixel(x, y), DARK_GREY, (x, y))

        s.move(600, 400)
        s.key("Escape")
        self.answer_quit("y")
        self.assertEqual(s.wait_exit(), 0)

        with open(self.config_path()) as f:
            text = f.read()
        self.assertTrue(text.startswith(FIRST_START_TEXT))
        positions = [text.find(key + " = ") for key in KEYS]
        self.assertNotIn(-1, positions, text)
        self.assertEqual(positions, sorted(positions), text)
        self.assertIn("savepath = untitled.pxb", text)

    def test_no_to_the_quit_question_keeps_the_editor_running(self):
        s = self.session
        s.move(600, 400)
        asks = [("Esc", lambda: s.key("Escape")), ("the close button", s.send_close_request)]
        for asked_by, ask in asks:
            for answer in ("n", "Escape"):
                with self.subTest(asked_by=asked_by, answer=answer):
                    ask()
                    self.answer_quit(answer)
                    self.wait_no_box("the question to close after " + answer)
                    # A request left pending or a key seen twice would ask again at once, or end the editor.
                    s.keep_screen(lambda sc: not s.exited() and not harness.alert_shown(sc, 1300, 1030),
                                  seconds=1.0, what="the editor without the question after " + answer)
                    self.settle("No to the question asked by " + asked_by)
        s.send_close_request()
        self.answer_quit("y")
        self.assertEqual(s.wait_exit(), 0)


class SmallerDesktop(EditorTest):
    desktop = (1300, 1200)

    def test_magnification_three(self):
        s = self.session
        self.assertEqual(s.geometry(), (980, 830))
        screen = s.wait_screen(lambda sc: sc.pixel(11, 11) == GREY, what="the empty picture")
        self.assertEqual(screen.pixel(10 + 24, 100), CELL_LINE)  # cells of 24 screen pixels
        self.assertEqual(screen.pixel(10 + 25, 100), GREY)
        s.key("Escape")
        self.answer_quit("y")
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.run()
