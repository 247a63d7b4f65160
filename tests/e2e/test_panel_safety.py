"""Every button and shortcut letter of the control panel leaves the editor running, whether or not it has a
command yet; a box it opens is closed with Esc."""

import harness
from harness import EditorTest, fill_colour

# The panel at magnification 4 (window 1300 x 1030): name, x, y, width, height of each button.
PALETTE = [("palette button %X" % i, 338 + 60 * i, 824, 60, 50) for i in range(16)]
RESETS = [("R of Brightness", 530, 956, 12, 12), ("R of CRT-smooth", 530, 976, 12, 12)]
MENU_X, MENU_Y = 1085, 899
MENU = [(name, MENU_X - 12 + 112 * (p // 4) + (107 - w) // 2, MENU_Y + 33 * (p % 4), w, 20)
        for p, (name, w) in enumerate([("Load Picture", 107), ("Load Palette", 107), ("Clear Picture", 107),
                                       ("Help", 90), ("Save Picture", 107), ("Export C64bmp", 107),
                                       ("Export C64exe", 107)])]
TOGGLES = [(name, MENU_X - 100 * (q + 1) - 24, MENU_Y + 100, w, 20)
           for q, (name, w) in enumerate([("BrightGrid", 85), ("TestClash", 85), ("Grid", 45), ("CRT emul.", 85)])]
MODES = [("AFLI", 338, MENU_Y + 100, 52, 20), ("MC", 394, MENU_Y + 100, 52, 20)]  # at the row's left end
IMPORT = ("Import", MENU_X - 500 - 24, MENU_Y + 100, 85, 20)
BUTTONS = PALETTE + RESETS + MENU + TOGGLES + MODES + [IMPORT]

# Load Picture, Load Palette, Help, Save, TestClash, Grid, CRT, Import
SHORTCUTS = ["l", "p", "h", "s", "t", "g", "r", "i"]


class PanelSafety(EditorTest):

    def restart_if_ended(self):
        """After a failed case the next one gets a running editor, so that one run names every culprit."""
        s = self.session
        if s.exited():
            s.start_editor()
            s.move_away()

    def quit(self):
        s = self.session
        s.move_away()
        s.key("Escape")
        self.answer_quit("y")
        self.assertEqual(s.wait_exit(), 0)

    def test_every_button_leaves_the_editor_running(self):
        s = self.session
        self.assertEqual(s.geometry(), (1300, 1030))
        for name, x, y, w, h in BUTTONS:
            with self.subTest(button=name):
                self.restart_if_ended()
                s.move(x + w // 2, y + h // 2)
                up = fill_colour(s.screenshot(), x, y, w, h)
                # Held until the button is drawn pressed: the click has reached this button, not a neighbour.
                s.click(x + w // 2, y + h // 2, until=lambda sc: fill_colour(sc, x, y, w, h) != up,
                        what="the %s button drawn pressed" % name)
                self.settle("a click on " + name)
        self.restart_if_ended()
        self.quit()

    def test_every_shortcut_letter_leaves_the_editor_running(self):
        s = self.session
        s.move_away()
        for letter in SHORTCUTS:
            with self.subTest(key=letter):
                self.restart_if_ended()
                s.key(letter)
                # F9 comes after the letter in the keyboard buffer: once it is handled, so was the letter.
                self.settle("the key " + letter)
        self.restart_if_ended()
        self.quit()


if __name__ == "__main__":
    harness.run()
