"""Painting with the pen and the line, undo and redo, the tool bar and the status texts."""

import struct

import harness
from harness import EditorTest

WHITE = 0xFFFFFF
GREY = 0x6C6C6C
SELECTED = 0xFFE080  # icon colour of the chosen tool
TOOLBAR = (362, 914)  # tool bar at magnification 4
STATUS = (720, 904)
PLUS = [(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)]  # the footprint of pen diameter 8


def screen_of(x, y):
    """Screen position inside the square of picture pixel (x, y) at magnification 4."""
    return 10 + 4 * x + 1, 10 + 4 * y + 1


def painted(screen, x0, y0, x1, y1):
    """Picture pixels in [x0, x1) x [y0, y1) that show white."""
    return {(x, y) for y in range(y0, y1) for x in range(x0, x1) if screen.pixel(*screen_of(x, y)) == WHITE}


def stamps(centres):
    return {(cx + dx, cy + dy) for cx, cy in centres for dx, dy in PLUS}


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def line_centres(x1, y1, x2, y2):
    """Stamp centres of a line stepped with a single-precision accumulator."""
    centres = [(x1, y1)]
    dx, dy = x2 - x1, y2 - y1
    if abs(dy) < abs(dx):
        step = -1 if dx < 0 else 1
        k, v = f32(step * f32(dy / dx)), f32(y1 + 0.5)
        while x1 != x2:
            x1 += step
            v = f32(v + k)
            centres.append((x1, int(v)))
    else:
        step = -1 if dy < 0 else 1
        k, v = f32(step * f32(dx / dy)), f32(x1 + 0.5)
        while y1 != y2:
            v = f32(v + k)
            y1 += step
            centres.append((int(v), y1))
    return centres


SWATCHES = [(STATUS[0] + 168, STATUS[1] + 3), (STATUS[0] + 168, STATUS[1] + 13)]  # drawing colours 1 and 2
DITHER_MARK = (TOOLBAR[0] + 37, TOOLBAR[1] + 15)  # the second dither colour's mark, outside pattern 0


def tool_button(column):
    return TOOLBAR[0] + column * 22 + 11, TOOLBAR[1] + 11


class Painting(EditorTest):

    def test_pen_strokes_with_both_buttons(self):
        s = self.session
        s.move(600, 700)
        s.key("F2")  # pen of diameter 8
        s.drag(1, [screen_of(50, 50)] + [screen_of(x, 50) for x in range(52, 62, 2)])
        s.move_away()
        expected = stamps([(x, 50) for x in range(50, 61)])
        screen = s.wait_screen(lambda sc: painted(sc, 40, 40, 70, 60) == expected, what="the pen stroke")

        # The right button paints drawing colour 2, the grey of the empty picture.
        s.drag(3, [screen_of(55, 50), screen_of(57, 50)])
        s.move_away()
        erased = expected - stamps([(55, 50), (56, 50), (57, 50)])
        s.wait_screen(lambda sc: painted(sc, 40, 40, 70, 60) == erased, what="the right-button stroke")

        # Each stroke is one undo step.
        s.key("z", ["ctrl"])
        s.wait_screen(lambda sc: painted(sc, 40, 40, 70, 60) == expected, what="undo of the second stroke")
        s.key("z", ["ctrl"])
        s.wait_screen(lambda sc: not painted(sc, 40, 40, 70, 60), what="undo of the first stroke")
        s.key("y", ["ctrl"])
        s.wait_screen(lambda sc: painted(sc, 40, 40, 70, 60) == expected, what="redo")
        s.key("z", ["ctrl", "shift"])
        s.wait_screen(lambda sc: painted(sc, 40, 40, 70, 60) == erased, what="redo with Ctrl+Shift+Z")

    def test_line_with_rubber_band(self):
        s = self.session
        s.move(600, 700)
        s.key("F2")
        s.key("F5")
        s.wait_screen(lambda sc: sc.pixel(TOOLBAR[0] + 3 * 22 + 11, TOOLBAR[1] + 11) == SELECTED,
                      what="the line tool chosen")
        start, end = screen_of(100, 100), screen_of(120, 110)
        s.move(*start)
        s.press(1)
        s.move(end[0] - 20, end[1] - 8)
        s.move(*end)

        def band_shown(sc):
            mid = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
            near = [sc.pixel(mid[0] + dx, mid[1] + dy) for dx in range(-2, 3) for dy in range(-2, 3)]
            return any(p in (0xE0E0E0, 0x101010) for p in near)

        s.wait_screen(band_shown, what="the rubber band")
        self.assertFalse(painted(s.screenshot(), 90, 90, 130, 120))  # nothing painted while dragging
        s.release(1)
        s.move_away()
        expected = stamps(line_centres(100, 100, 120, 110))
        s.wait_screen(lambda sc: painted(sc, 90, 90, 130, 120) == expected, what="the line")

    def test_tool_bar_pen_and_undo_columns(self):
        # Buttons of columns 2 and 7 repeat when held for 280 ms: each click is a tap held for 120 ms, and a
        # second effect would fail the checks after it.
        s = self.session
        s.move(600, 700)
        s.key("F5")
        pen_icon = (TOOLBAR[0] + 55, TOOLBAR[1] + 11)  # a dot of radius diameter / 4; the diameter starts at 4
        s.tap(*tool_button(2), until=lambda sc: sc.pixel(*pen_icon) == SELECTED, what="the pen chosen")
        self.assertNotEqual(s.screenshot().pixel(pen_icon[0] + 2, pen_icon[1]), SELECTED, "the pen grew too")

        s.move(*tool_button(2))
        # held: the diameter grows by 4 at once, then every 80 ms after 280 ms, up to 32 (radius 8)
        s.press(1, until=lambda sc: sc.pixel(pen_icon[0] + 8, pen_icon[1]) == SELECTED, what="the pen to grow")
        s.release(1)

        for x in (30, 100):
            s.click(*screen_of(x, 30), until=lambda sc: len(painted(sc, x - 20, 10, x + 20, 50)) > 100,
                    what="a stamp at (%d, 30)" % x)
        s.move_away()
        s.wait_screen(lambda sc: len(painted(sc, 0, 0, 140, 60)) > 200, what="two stamps")
        s.tap(*tool_button(7), until=lambda sc: not painted(sc, 80, 0, 140, 60), what="undo")
        self.assertTrue(painted(s.screenshot(), 0, 0, 60, 60), "one click undid both stamps")
        s.tap(*tool_button(7), button=3, until=lambda sc: painted(sc, 80, 0, 140, 60), what="redo")

        s.move(*tool_button(7))
        s.press(1, until=lambda sc: not painted(sc, 0, 0, 140, 60), what="repeated undo")  # both stamps
        s.release(1)

    def test_colour_picks_and_cell_recolouring(self):
        s = self.session

        def shows(expected):
            return lambda sc: painted(sc, 0, 0, 40, 40) == expected

        def swatch(number, colour):
            return lambda sc: sc.pixel(*SWATCHES[number - 1]) == colour

        s.click(*screen_of(20, 20), until=shows({(20, 20)}), what="a white pixel from the left button")

        # Shift + right click: drawing colour 2 becomes the colour under the pointer, white
        s.click(*screen_of(20, 20), button=3, modifiers=["shift"], until=swatch(2, WHITE),
                what="drawing colour 2 white")
        s.click(*screen_of(30, 20), button=3, until=shows({(20, 20), (30, 20)}), what="white from the right button")

        # Shift + left click on grey: drawing colour 1 becomes grey
        s.click(*screen_of(5, 5), modifiers=["shift"], until=swatch(1, GREY), what="drawing colour 1 grey")
        s.click(*screen_of(20, 20), until=shows({(30, 20)}), what="grey from the left button")

        # Ctrl + right click: in the cell under the pointer, its grey becomes drawing colour 2 (white).
        cell = {(x, y) for x in range(40, 48) for y in range(40, 48)}
        s.click(*screen_of(42, 42), button=3, modifiers=["ctrl"],
                until=lambda sc: painted(sc, 32, 32, 56, 56) == cell, what="the recoloured cell")
        self.assertEqual(painted(s.screenshot(), 0, 0, 40, 40), {(30, 20)})  # nothing outside the cell

        s.move(*screen_of(30, 20))  # Tab: drawing colour 1 becomes the colour under the pointer (white)
        s.key("Tab")
        s.wait_screen(swatch(1, WHITE), what="drawing colour 1 white after Tab")
        s.click(*screen_of(10, 10), until=lambda sc: (10, 10) in painted(sc, 0, 0, 40, 40),
                what="white from the left button again")

    def test_dither_patterns(self):
        s = self.session
        s.move_away()
        s.key("F2")  # pen of diameter 8: a plus of five pixels

        def icon(mode, mark=False):
            def shown(sc):
                return (harness.dither_mode(sc, TOOLBAR) == mode and
                        (sc.pixel(*DITHER_MARK) == SELECTED) == mark)
            return shown

        self.assertTrue(icon(0)(s.screenshot()), "the tool bar does not start without dither")
        # F9 cycles the patterns; each stamp paints only the pixels of its pattern.
        for mode, centre, dots in [(1, (51, 50), {(50, 50), (52, 50), (51, 49), (51, 51)}),  # x + y even
                                   (2, (71, 50), {(71, 50)}),                                # x + y odd
                                   (0, (91, 50), stamps([(91, 50)]))]:                        # no dither
            s.key("F9")
            s.wait_screen(icon(mode), what="the icon of dither pattern %d" % mode)
            x, y = centre
            s.click(*screen_of(x, y), until=lambda sc: painted(sc, x - 5, y - 5, x + 5, y + 5) == dots,
                    what="the stamp of dither pattern %d" % mode)

        s.key("F10")  # the second dither colour is marked behind the pattern
        s.wait_screen(icon(0, mark=True), what="the second-colour mark")
        s.key("F10")
        s.wait_screen(icon(0), what="the second-colour mark to go")

    def test_status_texts_follow_the_pointer(self):
        s = self.session

        def status(sc):
            return [sc.pixel(x, y) for y in range(STATUS[1] + 32, STATUS[1] + 50) for x in range(STATUS[0], STATUS[0] + 200)]

        s.move(*screen_of(5, 123))
        first = s.wait_screen(lambda sc: any(p == 0x80FFFF for p in status(sc)), what="the position text")
        s.move(*screen_of(300, 10))
        shown = status(s.wait_screen(lambda sc: status(sc) != status(first), what="the position text to change"))
        s.move(600, 1000)  # outside the view the texts stay
        s.keep_screen(lambda sc: status(sc) == shown, seconds=0.6, what="the position text outside the view")


if __name__ == "__main__":
    harness.run()
