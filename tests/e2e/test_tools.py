"""The shape tools, the flood fill, the selection with its clipboard, the cell keys and Clear Picture, through the
real window. Each test starts with the colour rule off and the preview without the television look, so every
shape lands exactly as dragged and the preview shows the picture as it is, even while the view shows an outline."""

import math
import time

import harness
from test_files import view_picture
from test_panel import C64, Colours, PanelTest

WHITE, GREY = C64[1], C64[12]
RED, GREEN = C64[2], C64[5]
FLASHING = (0xE0E0E0, 0x101010)  # the two colours of the outlines drawn over the view
PREVIEW = (10, 820)               # the preview at magnification 4 shows the picture at true size
CLEAR_PICTURE = (1073, 965, 107, 20)
W, H = 320, 200

# Tool-bar pixels, from its corner, that show the chosen tool in the highlight colour (True) or not (False).
TOOLBAR = (362, 914)
SELECTED = 0xFFE080
TOOL_ICONS = {
    "rectangle": {(93, 11): True, (99, 11): False},  # the outline chosen: its side lit, its middle not
    "filled rectangle": {(99, 11): True},
    "circle": {(128, 11): True, (121, 11): False},
    "disc": {(121, 11): True},
    "flood fill": {(143, 13): True},
    "selection": {(4, 5): True},
}


def screen_of(x, y):
    """Screen position inside the square of picture pixel (x, y) at magnification 4, clear of grid lines."""
    return 10 + 4 * x + 1, 10 + 4 * y + 1


def edge_of(x, y):
    """Screen position of the top left corner of picture pixel (x, y)'s square: where outlines run."""
    return 10 + 4 * x, 10 + 4 * y


def view_colours(screen, box):
    """Colours the view shows for the picture pixels in box = (x0, y0, x1, y1), ends excluded."""
    x0, y0, x1, y1 = box
    return {(x, y): screen.pixel(*screen_of(x, y)) for y in range(y0, y1) for x in range(x0, x1)}


def preview_colours(screen, box):
    x0, y0, x1, y1 = box
    return {(x, y): screen.pixel(PREVIEW[0] + x, PREVIEW[1] + y) for y in range(y0, y1) for x in range(x0, x1)}


def picture(box, marks, background=GREY):
    """The colours of box on a picture of the background colour with the marks ({(x, y): colour}) on it."""
    x0, y0, x1, y1 = box
    return {(x, y): marks.get((x, y), background) for y in range(y0, y1) for x in range(x0, x1)}


def differences(shown, expected, limit=6):
    found = sorted((p, "%06X" % shown[p], "%06X" % expected[p]) for p in expected if shown[p] != expected[p])
    return "%d pixels differ, first ((x, y), shown, expected): %s" % (len(found), found[:limit])


def box_pixels(x0, y0, x1, y1):
    """Every pixel of the rectangle with corners (x0, y0) and (x1, y1), both included."""
    return {(x, y) for x in range(min(x0, x1), max(x0, x1) + 1) for y in range(min(y0, y1), max(y0, y1) + 1)}


def outline_pixels(x0, y0, x1, y1):
    inside = box_pixels(x0 + 1, y0 + 1, x1 - 1, y1 - 1) if abs(x1 - x0) > 1 and abs(y1 - y0) > 1 else set()
    return box_pixels(x0, y0, x1, y1) - inside


def coloured(pixels, colour):
    return {p: colour for p in pixels}


class ToolTest(PanelTest):
    """One editor a test, started with settings of its own: the colour rule off and a plain preview."""

    settings = {"clashtestmode": 0, "CRTmode": 0}

    def wait_view(self, box, expected, what, reader=view_colours):
        """Waits until the pixels of box show exactly the expected colours; the failure lists the differences."""
        s = self.session
        try:
            return s.wait_screen(lambda sc: reader(sc, box) == expected, what=what)
        except AssertionError as failure:
            raise AssertionError("%s; %s" % (failure, differences(reader(s.screenshot(), box), expected))) from None

    def assert_colours(self, shown, expected, what):
        if shown != expected:
            self.fail("%s: %s" % (what, differences(shown, expected)))

    def choose(self, key, modifiers, colours, what):
        """A colour key with the pointer parked, then waits for the status swatches to show the colours."""
        self.park()
        self.session.key(key, modifiers)
        self.session.wait_screen(colours.shown, what=what)

    def tool(self, key, icon):
        """Chooses a tool by its key and waits for the tool bar to show it, so no drag starts before."""
        self.park()
        self.session.key(key)

        def shown(sc):
            return all((sc.pixel(TOOLBAR[0] + x, TOOLBAR[1] + y) == SELECTED) == lit
                       for (x, y), lit in TOOL_ICONS[icon].items())
        self.session.wait_screen(shown, what="the tool bar showing the %s tool after %s" % (icon, key))

    def drag_shape(self, button, start, end):
        """Rests at start, so the drag begins there, passes a point between and releases at end."""
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.session.drag(button, [screen_of(*start), screen_of(*middle), screen_of(*end)])
        self.park()

    def undo(self):
        self.park()
        self.session.key("z", ["ctrl"])


# ---------------------------------------------------------------- rectangles and circles

class Shapes(ToolTest):

    def test_rectangle_outline_filled_and_right_button_each_one_undo_step(self):
        s = self.session
        box = (0, 0, 64, 32)
        marks = {}
        self.tool("F6", "rectangle")  # the first F6 chooses the outline

        # While the button is down only the rubber band shows; the picture (in the preview) stays empty.
        s.move(*screen_of(10, 10))
        s.press(1)
        try:
            s.move(*screen_of(15, 12))
            s.move(*screen_of(20, 15))
            band = (screen_of(10, 10)[0], screen_of(0, 13)[1])  # on its left side, which starts at the pointer
            s.wait_screen(lambda sc: sc.pixel(*band) in FLASHING, what="the rubber band of the rectangle")
            self.assert_colours(preview_colours(s.screenshot(), box), picture(box, {}),
                                "the rectangle drawn before the release")
        finally:
            s.release(1)
        self.park()
        marks.update(coloured(outline_pixels(10, 10, 20, 15), WHITE))
        self.wait_view(box, picture(box, marks), "the white outline from (10, 10) to (20, 15)")

        self.tool("F6", "filled rectangle")  # again: filled; dragged up and to the left
        self.drag_shape(1, (40, 18), (30, 12))
        marks.update(coloured(box_pixels(30, 12, 40, 18), WHITE))
        self.wait_view(box, picture(box, marks), "the white box from (30, 12) to (40, 18)")

        # the right button draws in drawing colour 2
        self.choose("2", ["shift"], Colours(second=2), "drawing colour 2 red")
        self.drag_shape(3, (50, 4), (56, 9))
        with_red = dict(marks)
        with_red.update(coloured(box_pixels(50, 4, 56, 9), RED))
        self.wait_view(box, picture(box, with_red), "the red box from the right button")
        self.wait_view(box, picture(box, with_red), "the picture in the preview", reader=preview_colours)

        self.undo()
        self.wait_view(box, picture(box, marks), "one Ctrl+Z taking the red box away and nothing else")
        self.undo()
        marks = coloured(outline_pixels(10, 10, 20, 15), WHITE)
        self.wait_view(box, picture(box, marks), "a second Ctrl+Z taking the white box away")

    def test_a_tool_key_during_a_drag_acts_from_the_release_on(self):
        s = self.session
        box = (0, 0, 40, 24)
        self.tool("F6", "rectangle")
        s.move(*screen_of(10, 10))
        s.press(1)
        try:
            s.move(*screen_of(15, 12))
            s.move(*screen_of(20, 15))
            band = (screen_of(10, 10)[0], screen_of(0, 13)[1])
            s.wait_screen(lambda sc: sc.pixel(*band) in FLASHING, what="the rubber band of the rectangle")
            s.key("F11")  # the selection tool, chosen while the rectangle is dragged
            s.keep_screen(lambda sc: sc.pixel(TOOLBAR[0] + 93, TOOLBAR[1] + 11) == SELECTED, seconds=0.5,
                          what="the rectangle tool kept while its drag goes on")
        finally:
            s.release(1)
        self.park()
        self.wait_view(box, picture(box, coloured(outline_pixels(10, 10, 20, 15), WHITE)),
                       "the rectangle drawn at the release, the selection not moved")

        def selection_chosen(sc):
            return sc.pixel(TOOLBAR[0] + 4, TOOLBAR[1] + 5) == SELECTED
        s.wait_screen(selection_chosen, what="F11 taking effect after the release")

    def test_circle_outline_and_disc(self):
        s = self.session
        self.tool("F7", "circle")  # the first F7 chooses the outline
        # The radius is the drag's length cut to whole pixels: sqrt(7² + 7²) = 9.9 gives 9.
        cases = [("outline", (60, 40), (67, 47), 9, False), ("disc", (120, 40), (126, 48), 10, True)]
        for name, centre, end, r, filled in cases:
            with self.subTest(name):
                if filled:
                    self.tool("F7", "disc")
                self.drag_shape(1, centre, end)
                cx, cy = centre
                box = (cx - r - 3, cy - r - 3, cx + r + 4, cy + r + 4)
                axis = [(cx + r, cy), (cx - r, cy), (cx, cy + r), (cx, cy - r)]
                shown = self.wait_view_holds(box, lambda colours: all(colours[p] == WHITE for p in axis),
                                             "the %s of radius %d: its points on the axes white" % (name, r))
                for (x, y), colour in shown.items():
                    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                    if d > r + 1 or (not filled and d < r - 1):
                        self.assertEqual(colour, GREY, "(%d, %d) at %.2f from the centre of the %s" % (x, y, d, name))
                    elif filled and d <= r - 1:
                        self.assertEqual(colour, WHITE, "(%d, %d) at %.2f inside the disc" % (x, y, d))
                    else:
                        self.assertIn(colour, (WHITE, GREY), (x, y))
                for x, y in [(cx + r + 1, cy), (cx, cy - r - 1)]:  # a radius one larger would reach these
                    self.assertEqual(shown[(x, y)], GREY, "(%d, %d) outside the radius %d" % (x, y, r))
                # closed: a white pixel near every point of the circle, every 5 degrees
                for degrees in range(0, 360, 5):
                    px = cx + r * math.cos(math.radians(degrees))
                    py = cy + r * math.sin(math.radians(degrees))
                    self.assertTrue(any(colour == WHITE and abs(x - px) <= 1 and abs(y - py) <= 1
                                        for (x, y), colour in shown.items()),
                                    "a gap in the %s at %d degrees" % (name, degrees))
                if not filled:
                    self.assertEqual(shown[centre], GREY, "the centre of the outline")

    def wait_view_holds(self, box, condition, what):
        """Waits until the colours of box satisfy the condition; returns them."""
        screen = self.session.wait_screen(lambda sc: condition(view_colours(sc, box)), what=what)
        return view_colours(screen, box)


# ---------------------------------------------------------------- flood fill

class FloodFill(ToolTest):

    BOX = (10, 10, 50, 44)
    OUTLINE = (20, 20, 40, 35)
    INSIDE = box_pixels(21, 21, 39, 34)

    def setUp(self):
        super().setUp()
        self.tool("F6", "rectangle")
        self.drag_shape(1, self.OUTLINE[:2], self.OUTLINE[2:])
        self.marks = coloured(outline_pixels(*self.OUTLINE), WHITE)
        self.wait_view(self.BOX, picture(self.BOX, self.marks), "the outline of a box")
        self.choose("5", ["shift"], Colours(second=5), "drawing colour 2 green")
        self.tool("F8", "flood fill")

    def test_a_held_left_button_fills_the_inside_once_with_drawing_colour_1(self):
        s = self.session
        box = self.BOX
        # Held for 30 ticks: a fill at each tick would leave the undo step below filled as well.
        s.move(*screen_of(30, 27))
        s.press(1)
        try:
            filled = dict(self.marks)
            filled.update(coloured(self.INSIDE, WHITE))
            self.wait_view(box, picture(box, filled), "the inside of the box white, all outside grey")
            time.sleep(0.6)  # the button stays down
        finally:
            s.release(1)
        self.undo()
        self.wait_view(box, picture(box, self.marks), "one Ctrl+Z taking the fill of the held button back")

    def test_the_right_button_fills_with_drawing_colour_2(self):
        self.session.click(*screen_of(30, 27), button=3)
        self.park()
        self.marks.update(coloured(self.INSIDE, GREEN))
        self.wait_view(self.BOX, picture(self.BOX, self.marks), "the inside of the box in drawing colour 2")


# ---------------------------------------------------------------- selection

PATTERN = {(40, 40), (41, 40), (42, 40), (40, 41), (40, 42), (41, 42), (44, 43)}  # an F and a dot, 5 x 4
SOURCE = (40, 40, 44, 43)


def pattern_at(x, y, mirror_x=False, mirror_y=False):
    """The source rectangle's colours with its top left at (x, y), mirrored as asked."""
    x0, y0, x1, y1 = SOURCE
    marks = {}
    for i in range(x1 - x0 + 1):
        for j in range(y1 - y0 + 1):
            sx = x1 - i if mirror_x else x0 + i
            sy = y1 - j if mirror_y else y0 + j
            marks[(x + i, y + j)] = WHITE if (sx, sy) in PATTERN else GREY
    return marks


class Selection(ToolTest):

    BOX = (30, 30, 130, 110)

    def select(self, start, end, check_outline=False):
        """Drags a selection with the left button from picture pixel start to end."""
        s = self.session
        s.move(*screen_of(*start))
        s.press(1)
        try:
            s.move(*screen_of((start[0] + end[0]) // 2, (start[1] + end[1]) // 2))
            s.move(*screen_of(*end))
            if check_outline:
                left, right = edge_of(min(start[0], end[0]), 0)[0], edge_of(max(start[0], end[0]) + 1, 0)[0]
                top, bottom = edge_of(0, min(start[1], end[1]))[1], edge_of(0, max(start[1], end[1]) + 1)[1]
                middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
                sides = [(left, middle_y), (right, middle_y), (middle_x, top), (middle_x, bottom)]
                s.wait_screen(lambda sc: all(sc.pixel(*p) in FLASHING for p in sides),
                              what="the flashing rectangle of the selection while dragging")
        finally:
            s.release(1)

    def carry(self, start, end, shift=False, until_pressed=None):
        """Drags the clipboard with the right button; with shift, Shift is held at the press. until_pressed, a
        function of no arguments, runs its checks while the button is still down at the end."""
        s = self.session
        s.move(*screen_of(*start))
        if shift:
            s.run(["xdotool", "keydown", "shift"])
            time.sleep(0.08)
        try:
            s.press(3)
        finally:
            if shift:
                s.run(["xdotool", "keyup", "shift"])
        try:
            s.move(*screen_of((start[0] + end[0]) // 2, (start[1] + end[1]) // 2))
            s.move(*screen_of(*end))
            if until_pressed:
                until_pressed()
        finally:
            s.release(3)
        self.park()

    def test_copy_move_and_mirrored_paste(self):
        s = self.session
        box = self.BOX
        self.paint(sorted(PATTERN))
        self.choose("5", ["shift"], Colours(second=5), "drawing colour 2 green")
        marks = coloured(PATTERN, WHITE)
        self.tool("F11", "selection")
        self.select(SOURCE[:2], SOURCE[2:], check_outline=True)
        self.park()
        self.wait_view(box, picture(box, marks), "the pattern untouched by the selection")

        # Copies: pressed outside the selection the clipboard's top left goes to the release point; grabbed
        # inside, the grabbed pixel does. The source stays.
        for how, start, end, top_left in [("pressed outside", (100, 60), (80, 70), (80, 70)),
                                          ("grabbed at (42, 41)", (42, 41), (60, 90), (58, 89))]:
            with self.subTest(how):
                copy = pattern_at(*top_left)

                def floating():
                    # the clipboard floats at the pointer in the view, the picture (in the preview) is as before
                    target = (top_left[0], top_left[1], top_left[0] + 5, top_left[1] + 4)
                    self.wait_view(target, copy, "the clipboard floating at the pointer, " + how)
                    self.assert_colours(preview_colours(s.screenshot(), box), picture(box, marks),
                                        "the paste before the release, " + how)

                self.carry(start, end, until_pressed=floating)
                marks.update(copy)
                self.wait_view(box, picture(box, marks), "the copy with its top left at %s, %s" % (top_left, how))

        # A move: Shift at the press inside the selection cuts, leaving drawing colour 2; the grabbed pixel
        # (41, 42) lands under the pointer at the release.
        before_move = dict(marks)
        self.carry((41, 42), (110, 50), shift=True)
        marks.update(coloured(box_pixels(*SOURCE), GREEN))
        marks.update(pattern_at(109, 48))
        self.wait_view(box, picture(box, marks), "the pattern moved, green left behind")
        self.undo()
        self.wait_view(box, picture(box, before_move), "one Ctrl+Z taking the whole move back")

        # A selection dragged right to left (and bottom to top) pastes mirrored.
        marks = before_move
        for how, start, end, top_left, mirror in [
                ("right to left", (44, 40), (40, 43), (100, 90), (True, False)),
                ("bottom right to top left", (44, 43), (40, 40), (115, 90), (True, True))]:
            with self.subTest(how):
                self.select(start, end)
                self.carry((120, 35), top_left)
                marks.update(pattern_at(*top_left, *mirror))
                self.wait_view(box, picture(box, marks), "the selection dragged %s pasted mirrored" % how)


# ---------------------------------------------------------------- cell keys

CELLS = {name: (8 * column, 40) for name, column in zip("ABCDEF", (5, 7, 10, 12, 14, 16))}


def cell_pixels(name):
    x0, y0 = CELLS[name]
    return box_pixels(x0, y0, x0 + 7, y0 + 7)


def in_cell(name, offsets, colour=WHITE):
    x0, y0 = CELLS[name]
    return {(x0 + dx, y0 + dy): colour for dx, dy in offsets}


class CellKeys(ToolTest):

    BOX = (32, 32, 144, 56)

    def over(self, name):
        x0, y0 = CELLS[name]
        self.session.move(*screen_of(x0 + 3, y0 + 4))

    def test_copy_paste_delete_and_cut_the_cell_under_the_pointer(self):
        s = self.session
        box = self.BOX
        a_offsets, b_offsets = [(0, 0), (1, 0), (2, 1), (7, 7), (4, 5)], [(0, 7), (7, 0), (3, 3)]
        self.choose("5", ["shift"], Colours(second=5), "drawing colour 2 green")
        marks = dict(in_cell("A", a_offsets))
        marks.update(in_cell("B", b_offsets))
        self.paint(sorted(marks))
        self.wait_view(box, picture(box, marks), "the painted cells A and B")

        def step(what, actions, changes):
            for name, key, modifiers in actions:
                self.over(name)
                s.key(key, modifiers)
            marks.update(changes)
            self.wait_view(box, picture(box, marks), what)

        step("Ctrl+C over A and Ctrl+V over C copying the cell",
             [("A", "c", ["ctrl"]), ("C", "v", ["ctrl"])], in_cell("C", a_offsets))
        # V alone pastes nothing into D (twice: the budget wash on and off); Shift+Del after it, on E, shows the
        # Vs have been handled.
        step("V over D pasting nothing, then Shift+Del filling E with drawing colour 1",
             [("D", "v", []), ("D", "v", []), ("E", "Delete", ["shift"])], coloured(cell_pixels("E"), WHITE))
        step("Del filling C with drawing colour 2", [("C", "Delete", [])], coloured(cell_pixels("C"), GREEN))
        step("BackSpace filling A with drawing colour 2", [("A", "BackSpace", [])], coloured(cell_pixels("A"), GREEN))
        # X copies B before clearing it: Ctrl+V pastes B's pattern, not the one Ctrl+C copied from A.
        step("X cutting B", [("B", "x", [])], coloured(cell_pixels("B"), GREEN))
        step("Ctrl+V pasting the cut cell into F", [("F", "v", ["ctrl"])], in_cell("F", b_offsets))

        self.undo()
        marks.update(coloured(cell_pixels("F"), GREY))
        self.wait_view(box, picture(box, marks), "Ctrl+Z taking the paste into F back")
        self.undo()
        marks.update(coloured(cell_pixels("B"), GREY))
        marks.update(in_cell("B", b_offsets))
        self.wait_view(box, picture(box, marks), "Ctrl+Z bringing B back")


# ---------------------------------------------------------------- clear picture

class ClearPicture(ToolTest):

    def test_clear_asks_first_and_is_one_undo_step(self):
        s = self.session
        marks = [(5, 5), (100, 50), (319, 199)]
        self.paint(marks)
        self.choose("5", ["shift"], Colours(second=5), "drawing colour 2 green")
        painted = [GREY] * (W * H)
        for x, y in marks:
            painted[y * W + x] = WHITE
        s.wait_screen(lambda sc: view_picture(sc) == painted, what="the painted picture")

        self.click_button(CLEAR_PICTURE)
        self.wait_alert()
        s.key("n")
        self.wait_no_box("the question to close on n")
        self.park()
        self.settle("the clear question answered n")  # the command has returned: the panel takes keys again
        self.assertTrue(view_picture(s.screenshot()) == painted, "the picture changed after answering n")

        self.click_button(CLEAR_PICTURE)
        self.wait_alert()
        s.key("y")
        s.wait_screen(lambda sc: view_picture(sc) == [GREEN] * (W * H), what="the whole picture in drawing colour 2")
        self.undo()
        s.wait_screen(lambda sc: view_picture(sc) == painted, what="Ctrl+Z bringing the painting back")


if __name__ == "__main__":
    harness.run()
