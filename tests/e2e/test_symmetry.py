"""Symmetry through the real window: w three times gives four-way symmetry, whose axes flash over the view on
the picture's centre lines; a pen stroke then paints four strokes, and one Ctrl+Z takes all four back. Alt+w
moves the axes to the pixel under the pointer."""

import harness
from test_tools import WHITE, ToolTest, coloured, edge_of, preview_colours, picture, screen_of

WHOLE = (0, 0, 320, 200)
ROW = 40


AXES = (0xFF00FF, 0x00C0FF)  # the two colours the axes flash in, unlike the grid's lines and outlines


def axes_at(column, row):
    """Whether the view shows the flashing axes just after picture column and row, two screen pixels wide: on
    the line after the pixel and the pixel's far edge, away from where they cross."""
    def shown(sc):
        x, y = edge_of(column + 1, row + 1)
        return all(sc.pixel(x + d, screen_of(0, 20)[1]) in AXES and sc.pixel(screen_of(20, 0)[0], y + d) in AXES
                   for d in (0, -1))
    return shown


class Symmetry(ToolTest):

    def test_a_four_way_pen_stroke_paints_four_strokes_and_one_undo_takes_them_back(self):
        s = self.session
        self.park()
        for _ in range(3):  # off -> left-right -> top-bottom -> four-way
            s.key("w")
        s.wait_screen(axes_at(159, 99), what="the axes flashing on the centre lines")

        s.drag(1, [screen_of(x, ROW) for x in (60, 67, 74, 80)])
        self.park()
        stroke = {(x, ROW) for x in range(60, 81)}
        mirrored = {(m(x), n(y)) for x, y in stroke for m in (lambda x: x, lambda x: 319 - x)
                    for n in (lambda y: y, lambda y: 199 - y)}
        self.assertEqual(len(mirrored), 4 * len(stroke))
        self.wait_view(WHOLE, picture(WHOLE, coloured(mirrored, WHITE)), "four strokes in the preview",
                       reader=preview_colours)
        self.undo()
        self.wait_view(WHOLE, picture(WHOLE, {}), "one Ctrl+Z taking all four back", reader=preview_colours)

        s.move(*screen_of(100, 60))
        s.key("w", ["alt"], until=axes_at(100, 60), what="the axes after the pixel under the pointer")


if __name__ == "__main__":
    harness.run()
