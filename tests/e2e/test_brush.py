"""The clipboard as the brush, through the real window: a piece copied with the selection becomes the pen with
F12 and a stroke paints copies of it along its path (one undo step), k flips it at once in the brush over the
view and in the next paste, u pastes it transparent over a picture, and in multicolour mode a flipped brush
lands on whole wide pixels. The line below the tool bar says "Brush" with the size and SOLID or TRANS."""

import harness
from test_panel import read_text
from test_tools import GREY, WHITE, ToolTest, coloured, picture, screen_of

PEN_TEXT = (362, 937)  # the line below the tool bar at magnification 4
BOX = (40, 40, 140, 100)


def pen_text(screen):
    return read_text(screen, *PEN_TEXT, 19)


def pen_line(brush, paste):
    """What the line below the tool bar says: the brush (or nothing) and how pastes go."""
    return brush.ljust(13) + " " + paste


def piece_at(left, top, whites, w, h):
    """The colours of a w x h piece with its top left at (left, top): white at the offsets in whites, else grey."""
    return {(left + i, top + j): WHITE if (i, j) in whites else GREY for i in range(w) for j in range(h)}


class Brush(ToolTest):

    # An L of white on grey, three pixels by two: white at (0, 0), (1, 0) and (0, 1) of the piece.
    PIECE = {(0, 0), (1, 0), (0, 1)}
    SOURCE = (50, 50)

    def copy_piece(self, w, h):
        """Paints the L at SOURCE and copies the w x h pixels from there with a selection drag."""
        s = self.session
        x0, y0 = self.SOURCE
        self.paint(sorted((x0 + i, y0 + j) for i, j in self.PIECE))
        self.tool("F11", "selection")
        s.drag(1, [screen_of(x0, y0), screen_of(x0 + 1, y0 + 1), screen_of(x0 + w - 1, y0 + h - 1)])
        self.park()

    def brush(self, w, h):
        """F12, and waits for the line below the tool bar to name the brush."""
        self.park()
        self.session.key("F12")
        text = pen_line("Brush %dx%d" % (w, h), "SOLID")
        self.session.wait_screen(lambda sc: pen_text(sc) == text, what="%r below the tool bar" % text)

    def paste(self, top_left):
        """A right drag in the selection tool from outside the selection, released at top_left."""
        s = self.session
        s.drag(3, [screen_of(120, 90), screen_of(top_left[0] + 3, top_left[1] + 3), screen_of(*top_left)])
        self.park()

    def test_a_stroke_paints_copies_along_its_path_as_one_undo_step(self):
        s = self.session
        s.wait_screen(lambda sc: pen_text(sc) == pen_line("", "SOLID"), what="SOLID alone below the tool bar")
        # the piece's left column is white, its right one grey: 2 x 3 pixels, its middle pixel (1, 1)
        self.PIECE = {(0, 0), (0, 1), (0, 2)}
        self.copy_piece(2, 3)
        self.brush(2, 3)
        before = picture(BOX, coloured({(50, 50), (50, 51), (50, 52)}, WHITE))
        self.wait_view(BOX, before, "the piece alone before the stroke")
        # Dragged from (80, 60) to (100, 60): every stamp puts the piece's middle on a point of the path, so
        # the white column runs from 79 to 99 three rows high, and the last stamp's grey column is at 100.
        s.drag(1, [screen_of(x, 60) for x in (80, 86, 93, 100)])
        self.park()
        stroke = dict(before)
        stroke.update(coloured({(x, y) for x in range(79, 100) for y in (59, 60, 61)}, WHITE))
        self.wait_view(BOX, stroke, "a band of copies along the stroke")
        self.undo()
        self.wait_view(BOX, before, "one Ctrl+Z taking the whole stroke back")
        # F1 brings the round pen back: a click paints one pixel of drawing colour 1
        self.park()
        s.key("F1")
        s.wait_screen(lambda sc: pen_text(sc) == pen_line("", "SOLID"), what="the brush gone from the line")
        self.paint([(90, 80)])
        after = dict(before)
        after[(90, 80)] = WHITE
        self.wait_view(BOX, after, "one pixel of the round pen")

    def test_k_flips_the_brush_at_once_and_the_next_paste(self):
        s = self.session
        self.copy_piece(3, 2)
        self.brush(3, 2)
        # Over the view the brush shows at the pointer, its middle (1, 1) on the pixel under it.
        at = (100, 70)
        s.move(*screen_of(*at))
        box = (98, 69, 101, 71)
        s.wait_screen(lambda sc: all(sc.pixel(*screen_of(*p)) == c
                                     for p, c in piece_at(99, 69, self.PIECE, 3, 2).items()),
                      what="the brush at the pointer")
        flipped = {(2 - i, j) for i, j in self.PIECE}
        s.key("k")
        s.wait_screen(lambda sc: all(sc.pixel(*screen_of(*p)) == c
                                     for p, c in piece_at(99, 69, flipped, 3, 2).items()),
                      what="the brush flipped left to right at the pointer after k")
        self.park()
        self.wait_view(box, picture(box, {}), "the brush gone from the view with the pointer")
        # The next paste puts the flipped piece.
        self.tool("F11", "selection")
        self.paste((70, 80))
        marks = piece_at(50, 50, self.PIECE, 3, 2)
        marks.update(piece_at(70, 80, flipped, 3, 2))
        self.wait_view(BOX, picture(BOX, marks), "the flipped piece pasted at (70, 80)")

    def test_u_pastes_transparent_over_the_picture(self):
        s = self.session
        # Two marks where the piece is grey (drawing colour 2): at (2, 0) and (1, 1) of each target.
        solid, clear = (70, 60), (90, 60)
        marks = {(x + i, y + j): WHITE for x, y in (solid, clear) for i, j in [(2, 0), (1, 1)]}
        self.paint(sorted(marks))
        self.copy_piece(3, 2)
        self.paste(solid)
        pasted = piece_at(50, 50, self.PIECE, 3, 2)
        pasted.update(marks)
        pasted.update(piece_at(*solid, self.PIECE, 3, 2))
        self.wait_view(BOX, picture(BOX, pasted), "the solid paste covering the marks with grey")
        self.park()
        s.key("u")
        s.wait_screen(lambda sc: pen_text(sc) == pen_line("", "TRANS"), what="TRANS below the tool bar after u")
        self.paste(clear)
        pasted.update(coloured({(clear[0] + i, clear[1] + j) for i, j in self.PIECE}, WHITE))
        self.wait_view(BOX, picture(BOX, pasted), "the transparent paste keeping the marks")
        self.park()
        s.key("u")
        s.wait_screen(lambda sc: pen_text(sc) == pen_line("", "SOLID"), what="SOLID again after a second u")


class MulticolourBrush(ToolTest):

    settings = {"clashtestmode": 0, "CRTmode": 0, "multicolour": 1}

    def test_a_flipped_brush_lands_on_wide_pixels(self):
        s = self.session
        # One white wide pixel beside two grey ones: copied as 6 x 1 pixels, flipped to grey, grey, white.
        self.paint([(50, 50), (51, 50)])
        self.tool("F11", "selection")
        s.drag(1, [screen_of(50, 50), screen_of(53, 50), screen_of(55, 50)])
        self.park()
        s.key("k")
        self.park()
        s.key("F12")
        s.wait_screen(lambda sc: pen_text(sc) == pen_line("Brush 6x1", "SOLID"), what="the brush named")
        # A click at the odd x 81: the point and the middle (3) go down to wide pixels, the corner is 80 - 2
        # and the flipped white wide pixel lands on 82 and 83.
        box = (74, 48, 90, 53)
        marks = {(50, 50): WHITE, (51, 50): WHITE, (82, 50): WHITE, (83, 50): WHITE}
        s.click(*screen_of(81, 50), until=lambda sc: sc.pixel(*preview_of(82, 50)) == WHITE,
                what="the stamp in the picture")
        self.park()
        self.wait_view(box, picture(box, {p: c for p, c in marks.items() if p[0] >= 74}),
                       "the flipped piece on whole wide pixels")


def preview_of(x, y):
    """Screen position of picture pixel (x, y) in the preview at true size."""
    return 10 + x, 820 + y


if __name__ == "__main__":
    harness.run()
