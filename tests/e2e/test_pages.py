"""The spare page: j swaps it in with an undo history of its own, a killed editor brings both pages back
with the one question, Shift+j copies the current page onto it after asking, and the quit question names an
unsaved spare page."""

import os

import harness
from harness import wait_for
from test_files import alert_only, in_colours, no_box, picture_with, view_picture
from test_palette_png import alert_says
from test_panel import read_text
from test_recovery import RecoveryTest

PAGE_AT = (1077 - 8 * 8, 889)  # "Page 1" before the current file's name


def page_shown(number):
    return lambda sc: read_text(sc, *PAGE_AT, 6, 0x004488) == "Page %d" % number


class Pages(RecoveryTest):

    def swap(self, expected, number, what):
        """Key j, then waits for the other page's picture and its number."""
        s = self.session
        s.key("j", until=lambda sc: view_picture(sc) == in_colours(expected) and page_shown(number)(sc),
              what=what)

    def test_each_page_keeps_its_picture_and_undo_and_both_come_back_after_a_kill(self):
        s = self.start()
        s.wait_screen(page_shown(1), what="Page 1 before the file's name")
        first = self.paint_and_wait_for_recovery(row=60)
        empty = picture_with(())
        self.swap(empty, 2, "the empty spare page")
        second = picture_with(self.paint_stroke(120, 100, 130))
        self.wait_view(second, "the stroke on page 2")
        self.swap(first, 1, "page 1 back as it was left")
        s.key("z", ["ctrl"], until=lambda sc: view_picture(sc) == in_colours(empty), what="page 1's own undo")
        s.key("y", ["ctrl"], until=lambda sc: view_picture(sc) == in_colours(first), what="and its redo")

        written = os.path.getmtime(self.recovery())
        wait_for(lambda: os.path.getmtime(self.recovery()) != written, timeout=10,
                 what="the recovery file written after the pages changed")
        self.kill()

        s = self.start_offered(s.folder)
        s.key("y")
        s.wait_drawn()
        self.wait_view(first, "page 1 recovered")
        self.swap(second, 2, "page 2 recovered")

        s.key("j", ["shift"])
        screen = s.wait_screen(alert_only, what="the question before the unsaved spare page is replaced")
        self.assertTrue(alert_says(screen, "Replace the spare page?"),
                        "the question is not asked (screen saved in %s)" % s.save_failure_screenshot())
        s.key("y")
        s.wait_screen(no_box, what="the question to close")
        self.swap(second, 1, "the spare page, now a copy of page 2")

        s.move_away()
        s.key("Escape")
        screen = s.wait_screen(alert_only, what="the quit question")
        for text in ("Really Quit?", "Neither page is saved."):
            self.assertTrue(alert_says(screen, text), "the quit question does not say %r (screen saved in %s)"
                            % (text, s.save_failure_screenshot()))
        s.key("y")
        self.assertEqual(s.wait_exit(), 0)


if __name__ == "__main__":
    harness.run()
