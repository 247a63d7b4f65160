"""Nothing lost by loading or by the spare page: Load Picture asks before it replaces a picture not saved, and
its undo brings back the picture's file; the quit question names an unsaved page; Ctrl+S saves to the
picture's own file at once; a copy on the spare page belongs to no file; the restore question names the page
that is not saved, an imported image on the spare page comes back whole, a spare page whose file is gone
comes back unsaved with an alert, and a hires spare page comes back hires in an editor that starts in
multicolour mode."""

import os
import subprocess

import harness
from harness import wait_for
from test_files import (GREY, MC_BUTTON, PALETTE, H, W, face, in_colours, no_box, picture_with, pxb_picture,
                        read_bytes, selector_shown, unpack, view_picture)
from test_palette_png import alert_says
from test_recovery import RecoveryTest

MC_ON = 0x808080  # the MC button's face while multicolour mode is on


class Unsaved(RecoveryTest):

    def held(self, name):
        return pxb_picture(unpack(read_bytes(self.path(name))))[1]

    def load(self, name):
        self.session.key("l")
        self.enter_path(name)

    def quit_question_says(self, expected, unexpected=()):
        """Opens the quit question, checks its lines and answers No."""
        s = self.session
        s.move_away()
        s.key("Escape")
        screen = s.wait_screen(lambda sc: harness.alert_shown(sc, 1300, 1030), what="the quit question")
        for text in ("Really Quit?",) + tuple(expected):
            self.assertTrue(alert_says(screen, text), "the quit question does not say %r (screen saved in %s)"
                            % (text, s.save_failure_screenshot()))
        for text in unexpected:
            self.assertFalse(alert_says(screen, text), "the quit question says %r (screen saved in %s)"
                             % (text, s.save_failure_screenshot()))
        s.key("n")
        s.wait_screen(no_box, what="the quit question to close")

    def swap(self, expected, what):
        self.session.key("j", until=lambda sc: view_picture(sc) == in_colours(expected), what=what)

    def test_load_over_an_unsaved_picture_asks_and_its_undo_brings_back_the_file(self):
        s = self.start()
        s.key("F2")  # pen of diameter 8
        first = self.paint_stroke(40, 40, 70)
        b = self.save_as("b")
        second = first | self.paint_stroke(80, 40, 70)
        a = self.save_as("a")
        self.assertEqual(b, picture_with(first))
        painted = picture_with(second | self.paint_stroke(120, 40, 70))
        self.wait_view(painted, "the third stroke, not saved")

        self.load("b.pxb")
        self.answer_load_anyway("n")
        s.wait_screen(no_box, what="the question to close")
        self.wait_view(painted, "the unsaved picture kept after No")
        s.assert_running("No to Load anyway?")

        self.load("b.pxb")
        self.answer_load_anyway("y")
        self.wait_view(b, "b.pxb loaded after Yes")
        self.quit_question_says((), unexpected=("The picture is not saved.", "The spare page is not saved."))

        # Undo brings back the unsaved picture under a.pxb's name: the next save writes a.pxb, not b.pxb.
        s.key("z", ["ctrl"], until=lambda sc: view_picture(sc) == in_colours(painted), what="the load undone")
        self.quit_question_says(("The picture is not saved.",))
        s.key("s")
        s.wait_screen(selector_shown, what="the file selector")
        s.key("Return")  # the proposed path
        self.answer_alert("y", "the overwrite question of a.pxb")
        wait_for(lambda: self.held("a.pxb") == painted, what="a.pxb to hold the picture loaded over")
        s.wait_screen(no_box, what="the boxes to close after saving")
        self.assertEqual(self.held("b.pxb"), b, "b.pxb was written over")
        self.assertNotEqual(a, painted, "a.pxb held the picture before")

        # Redo brings back b.pxb's picture under its own name: the next save proposes b.pxb.
        s.key("y", ["ctrl"], until=lambda sc: view_picture(sc) == in_colours(b), what="the load redone")
        saved_a = os.path.getmtime(self.path("a.pxb"))
        os.remove(self.path("b.pxb"))
        s.key("s")
        s.wait_screen(selector_shown, what="the file selector")
        s.key("Return")  # the proposed path
        wait_for(lambda: os.path.exists(self.path("b.pxb")), what="b.pxb written again under its own name")
        s.wait_screen(no_box, what="the selector to close")
        self.assertEqual(self.held("b.pxb"), b)
        self.assertEqual(os.path.getmtime(self.path("a.pxb")), saved_a, "a.pxb was written")
        self.quit()

    def test_ctrl_s_saves_to_the_own_file_and_a_spare_copy_belongs_to_no_file(self):
        s = self.start()
        s.key("s", ["ctrl"], until=selector_shown, what="the selector for a picture of no file yet")
        s.key("Escape")
        s.wait_screen(no_box, what="the selector to close")

        s.key("F2")
        stroke = self.paint_stroke(40, 40, 70)
        first = picture_with(stroke)
        self.assertEqual(self.save_as("a"), first)
        s.key("j", ["shift"])  # a copy of the picture onto the spare page
        painted = picture_with(stroke | self.paint_stroke(90, 40, 70))
        self.wait_view(painted, "the second stroke")
        written = os.path.getmtime(self.path("a.pxb"))
        s.key("s", ["ctrl"])
        wait_for(lambda: self.held("a.pxb") == painted, what="Ctrl+S to write a.pxb")
        s.keep_screen(no_box, what="no selector and no question after Ctrl+S")
        self.assertNotEqual(os.path.getmtime(self.path("a.pxb")), written)

        # The copy holds the older picture, which no file holds: the quit question says so.
        self.quit_question_says(("The spare page is not saved.",), unexpected=("The picture is not saved.",))
        self.swap(first, "the copy on the spare page")
        s.key("s")
        s.wait_screen(selector_shown, what="the file selector")
        s.key("Return")  # the proposed name: a new one, not a.pxb
        wait_for(lambda: os.path.exists(self.path("untitled.pxb")), what="the copy saved as untitled.pxb")
        s.wait_screen(no_box, what="the selector to close")
        self.assertEqual(self.held("untitled.pxb"), first)
        self.assertEqual(self.held("a.pxb"), painted, "the copy was saved over a.pxb")
        self.quit()

    def test_the_restore_question_names_the_spare_page_and_an_imported_image_comes_back(self):
        s = self.start()
        image = [GREY] * (W * H)
        for y in range(40, 80):
            for x in range(40, 120):
                image[y * W + x] = 1  # white, whole cells
        ppm = self.path("photo.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6 320 200 255\n" + b"".join(PALETTE[c].to_bytes(3, "big") for c in image))
        subprocess.run(["convert", ppm, self.path("photo.png")], check=True, timeout=60, env=s.env)
        self.swap(picture_with(()), "the empty spare page")
        self.load("photo.png")
        self.wait_view(image, "the imported image on page 2")
        wait_for(lambda: os.path.exists(self.recovery()), timeout=10,
                 what="the recovery file: an imported image is in no file yet")
        self.swap(picture_with(()), "page 1, saved")
        written = os.path.getmtime(self.recovery())
        wait_for(lambda: os.path.getmtime(self.recovery()) != written, timeout=10,
                 what="the recovery file written after the swap")
        self.kill()

        s = self.start_offered(s.folder)
        screen = s.screenshot()
        self.assertTrue(alert_says(screen, "Page 2 (spare): photo.png"),
                        "the question does not name the unsaved spare page (screen saved in %s)"
                        % s.save_failure_screenshot())
        s.key("y")
        s.wait_drawn()
        self.swap(image, "the imported image back on page 2")
        self.quit_question_says(("The picture is not saved.",))
        self.quit()

    def test_a_saved_spare_page_whose_file_is_gone_comes_back_unsaved_in_its_own_mode(self):
        s = self.start()
        s.key("F2")
        first = picture_with(self.paint_stroke(40, 40, 70))
        self.assertEqual(self.save_as("hires"), first)
        self.swap(picture_with(()), "page 2")
        s.key("m", until=lambda sc: face(sc, MC_BUTTON) == MC_ON, what="multicolour mode on page 2")
        self.paint_stroke(120, 40, 70)  # in wide pixels
        wait_for(lambda: os.path.exists(self.recovery()), timeout=10, what="the recovery file")
        self.kill()

        # The next start begins in multicolour mode, and the spare page's file is gone.
        with open(self.path("Pixolith.cfg"), "w") as f:
            f.write("[settings]\nmulticolour = 1\n")
        os.remove(self.path("hires.pxb"))
        s = self.start_offered(s.folder)
        s.key("y")
        screen = s.wait_screen(lambda sc: alert_says(sc, "The spare page's file cannot be read:"),
                               what="the alert about the spare page's file")
        self.assertTrue(alert_says(screen, '"hires.pxb"'), "the alert does not name the file (screen saved in %s)"
                        % s.save_failure_screenshot())
        s.key("Return")
        s.wait_drawn()
        self.swap(first, "the spare page back as it was")
        s.wait_screen(lambda sc: face(sc, MC_BUTTON) != MC_ON, what="the hires spare page in hires mode")
        self.quit_question_says(("Neither page is saved.",))
        self.quit()


if __name__ == "__main__":
    harness.run()
