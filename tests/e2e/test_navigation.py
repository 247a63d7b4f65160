"""Zoom, scrolling, panning and the preview, checked on one white pixel painted at picture (100, 50)."""

import harness
from harness import EditorTest

WHITE = 0xFFFFFF
GREY = 0x6C6C6C
VIEW = 10           # the editing view starts at (10, 10)
PREVIEW = (10, 820)  # the preview at magnification 4
STATUS = (720, 904)  # the status area at magnification 4
TEXT = 0x80FFFF


def screen_of(picture_x, picture_y, magnification, origin=(0, 0)):
    """Screen position inside the square of a picture pixel (one pixel right of and below its corner)."""
    return (VIEW + (picture_x - origin[0]) * magnification + 1, VIEW + (picture_y - origin[1]) * magnification + 1)


def white_square(screen, x, y, size):
    """True when a white square of the given size has its top-left inner pixel at (x, y)."""
    return all(screen.pixel(x + d, y + d) == WHITE for d in range(size - 1))


def find_white(screen, x0, y0, x1, y1):
    for y in range(y0, y1):
        for x in range(x0, x1):
            if screen.pixel(x, y) == WHITE:
                return x, y
    return None


class Navigation(EditorTest):

    def setUp(self):
        super().setUp()
        s = self.session
        s.click(*screen_of(100, 50, 4), until=lambda sc: sc.pixel(*screen_of(100, 50, 4)) == WHITE,
                what="the painted pixel")

    def zoom_text_shown(self, screen):
        return screen.count(STATUS[0], STATUS[1] + 52, STATUS[0] + 72, STATUS[1] + 60, TEXT) > 20

    def test_wheel_zooms_about_the_pointer(self):
        s = self.session
        self.assertFalse(self.zoom_text_shown(s.screenshot()))
        s.wheel(*screen_of(100, 50, 4), 1)
        # Magnification 5 keeps picture (100, 50) under the pointer: the origin moves to (20, 10).
        screen = s.wait_screen(lambda sc: sc.pixel(*screen_of(99, 50, 5, (20, 10))) == 0x878787,
                               what="magnification 5 with brightened grey")
        self.assertTrue(white_square(screen, *screen_of(100, 50, 5, (20, 10)), 4))
        self.assertEqual(screen.pixel(VIEW + 80 * 5, 300), 0x202020)  # a line between pixels
        self.assertTrue(self.zoom_text_shown(screen))

        s.wheel(*screen_of(100, 50, 5, (20, 10)), -3)  # back down, clamped at the smallest zoom
        s.wait_screen(lambda sc: sc.pixel(*screen_of(101, 50, 4)) == GREY and
                      sc.pixel(*screen_of(100, 50, 4)) == WHITE, what="the whole picture again")

    def test_space_switches_to_the_largest_zoom_and_back(self):
        s = self.session
        s.move(*screen_of(100, 50, 4))
        s.key("space")
        screen = s.wait_screen(lambda sc: sc.count(300, 100, 700, 400, WHITE) > 28 * 28,
                               what="a white square of 32 screen pixels")
        self.assertTrue(find_white(screen, 10, 10, 1290, 810))
        s.key("space")
        s.wait_screen(lambda sc: sc.pixel(*screen_of(100, 50, 4)) == WHITE and
                      sc.count(300, 100, 700, 400, WHITE) < 20, what="the whole picture again")

    def test_middle_button_drags_the_view_and_arrows_scroll(self):
        s = self.session
        s.wheel(*screen_of(100, 50, 4), 4)  # magnification 8
        start = s.wait_screen(lambda sc: sc.count(380, 180, 460, 260, WHITE) >= 49, what="magnification 8")
        corner = find_white(start, 300, 100, 600, 400)
        self.assertIsNotNone(corner)

        s.drag(2, [(corner[0] + 2, corner[1] + 2), (corner[0] + 60, corner[1] + 30),
                   (corner[0] + 122, corner[1] + 82)])
        moved = s.wait_screen(lambda sc: find_white(sc, 300, 100, 700, 500) not in (None, corner),
                              what="the view to follow the middle button")
        after_drag = find_white(moved, 300, 100, 700, 500)
        self.assertLessEqual(abs(after_drag[0] - (corner[0] + 120)), 8)
        self.assertLessEqual(abs(after_drag[1] - (corner[1] + 80)), 8)

        s.move(600, 700)
        s.key("Right")  # the view moves one cell (8 picture pixels = 64 screen pixels) to the right
        scrolled = s.wait_screen(lambda sc: find_white(sc, 200, 100, 700, 500) != after_drag,
                                 what="the view to scroll")
        self.assertEqual(find_white(scrolled, 200, 100, 700, 500), (after_drag[0] - 64, after_drag[1]))
        s.key("Down")
        down = s.wait_screen(lambda sc: find_white(sc, 200, 50, 700, 500) != find_white(scrolled, 200, 100, 700, 500),
                             what="the view to scroll down")
        self.assertEqual(find_white(down, 200, 50, 700, 500), (after_drag[0] - 64, after_drag[1] - 64))

    def test_preview_wheel_click_and_zoom_rectangle(self):
        s = self.session
        in_preview = (PREVIEW[0] + 200, PREVIEW[1] + 150)
        s.wheel(*screen_of(100, 50, 4), 1)  # zoom the view to 5: the preview marks the zoomed area

        def rectangle_drawn(sc):
            # the rectangle's top edge runs from picture column 20 at row 10 of the preview, in one grey
            y = PREVIEW[1] + 10
            row = [sc.pixel(PREVIEW[0] + x, y) for x in range(25, 200)]
            grey = row[0]
            return grey != GREY and all(p == grey for p in row) and grey % 0x010101 == 0

        s.wait_screen(rectangle_drawn, what="the zoom rectangle on the preview")

        # A left click on the preview centres the view on the clicked point, within the picture:
        # (40, 30) - (128, 80) is pulled back to the origin (0, 0).
        s.click(PREVIEW[0] + 40, PREVIEW[1] + 30, until=lambda sc: white_square(sc, *screen_of(100, 50, 5), 4),
                what="the view to move to (0, 0)")

        # The wheel over the preview magnifies the preview, not the view.
        before = s.screenshot()
        s.wheel(*in_preview, 1)
        after = s.wait_screen(lambda sc: sc.count(PREVIEW[0], PREVIEW[1], PREVIEW[0] + 320, PREVIEW[1] + 200,
                                                  GREY) < before.count(PREVIEW[0], PREVIEW[1], PREVIEW[0] + 320,
                                                                       PREVIEW[1] + 200, GREY) - 1000,
                              what="scan lines of the magnified preview")
        self.assertEqual(after.pixel(VIEW + 3, 300), before.pixel(VIEW + 3, 300))


if __name__ == "__main__":
    harness.run()
