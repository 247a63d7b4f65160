"""Conversion where the pointer is: = fits a cell that breaks the rule to the best colours of its own pixels, and
+ converts the tracing underlay into the selection alone (with an alert while there is no underlay)."""

import harness
from harness import EditorTest, run_command
from test_files import FileTest, no_box
from test_panel import C64, GREY, WHITE, read_text, screen_of
from test_tools import SELECTED, TOOL_ICONS, TOOLBAR

RED = C64[2]
NOTICE = (362, 880)  # the notice line at magnification 4


def cell_colours(screen, column, row):
    """The distinct colours the view shows in a cell."""
    return {screen.pixel(*screen_of(8 * column + b, 8 * row + r)) for b in range(8) for r in range(8)}


class Fit(EditorTest):
    settings = {"clashtestmode": 0}  # " OFF ": a third colour goes into a cell as painted

    def paint(self, colour_key, x, y):
        """Chooses drawing colour 1 by its key and clicks a picture pixel, waiting for it."""
        s = self.session
        s.key(colour_key)
        colour = C64[int(colour_key, 16)]
        s.click(*screen_of(x, y), until=lambda sc: sc.pixel(*screen_of(x, y)) == colour,
                what="pixel (%d, %d) painted" % (x, y))

    def test_equals_makes_a_clashing_cell_legal_and_one_undo_brings_it_back(self):
        s = self.session
        self.paint("1", 41, 1)
        self.paint("2", 43, 3)  # cell 5,0: grey, white and red
        s.move(*screen_of(44, 4))
        s.wait_screen(lambda sc: cell_colours(sc, 5, 0) == {GREY, WHITE, RED}, what="three colours in cell 5,0")
        s.key("equal")
        fitted = s.wait_screen(lambda sc: len(cell_colours(sc, 5, 0)) <= 2, what="the cell fitted to two colours")
        self.assertEqual(read_text(fitted, *NOTICE, 13), "Fitted 1 cell")
        self.assertEqual(fitted.pixel(*screen_of(44, 4)), GREY, "grey, the most of the cell, stays")

        s.key("z", modifiers=("ctrl",))
        s.wait_screen(lambda sc: cell_colours(sc, 5, 0) == {GREY, WHITE, RED} and
                      sc.pixel(*screen_of(41, 1)) == WHITE and sc.pixel(*screen_of(43, 3)) == RED,
                      what="one undo brings the three colours back")

    def test_plus_without_an_underlay_says_so_and_changes_nothing(self):
        s = self.session
        self.paint("2", 100, 100)
        s.move(*screen_of(100, 100))
        s.key("equal", modifiers=("shift",))
        self.wait_alert()
        s.key("Return")
        self.wait_no_box()
        s.keep_screen(lambda sc: sc.pixel(*screen_of(100, 100)) == RED and sc.pixel(*screen_of(101, 100)) == GREY,
                      what="the picture as it was")


class ConvertIntoSelection(FileTest):

    def test_plus_converts_the_underlay_into_the_selected_cells_only(self):
        s = self.start()
        made = run_command(["convert", "-size", "320x200", "xc:#FF0000", "PNG24:" + self.path("trace.png")],
                           s.env, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        s.key("u", ["shift"])
        self.enter_path("trace.png")
        s.wait_screen(lambda sc: no_box(sc) and read_text(sc, *NOTICE, 12) == "Underlay 50%", what="the underlay")
        for text in ("Underlay 75%", "Underlay hidden"):  # hidden: the view shows the picture alone
            s.key("u", ["alt"], until=lambda sc: read_text(sc, *NOTICE, len(text)) == text, what=text)

        s.key("F11")
        s.wait_screen(lambda sc: all((sc.pixel(TOOLBAR[0] + x, TOOLBAR[1] + y) == SELECTED) == lit
                                     for (x, y), lit in TOOL_ICONS["selection"].items()), what="the selection tool")
        s.drag(1, [screen_of(16, 16), screen_of(17, 17), screen_of(39, 31)])  # touches cells 2..4 of rows 2 and 3
        s.move_away()
        converted = s.key("equal", ["shift"], until=lambda sc: read_text(sc, *NOTICE, 17) == "Converted 6 cells",
                          what="Converted 6 cells")
        # the flashing outline lies along the selection's edges: the pixels next to them are not looked at
        inside = [(x, y) for x in range(17, 39) for y in range(17, 31)]
        outside = [(x, y) for x in range(8, 48) for y in range(8, 40) if not (14 <= x <= 41 and 14 <= y <= 33)]
        self.assertNotIn(GREY, {converted.pixel(*screen_of(x, y)) for x, y in inside}, "the cells take the underlay")
        self.assertEqual({converted.pixel(*screen_of(x, y)) for x, y in outside}, {GREY}, "the cells around stay")

        s.key("z", modifiers=("ctrl",))
        s.wait_screen(lambda sc: {sc.pixel(*screen_of(x, y)) for x, y in inside} == {GREY},
                      what="one undo takes the conversion back")


if __name__ == "__main__":
    harness.run()
