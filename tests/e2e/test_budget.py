"""The colour budget on screen: the wash over the editing view (key v, kept in Pixolith.cfg) with its legend, the
cell inspector under the palette, and the jumps from clash to clash with the keys . and ,; the notices of the
keys u and m."""

import os

import harness
from harness import EditorTest
from test_panel import C64, GREY, TEXT, WHITE, read_text, screen_of

RED = C64[2]
WASH_ALPHA = 96
BROKEN_WASH, ROOM_ONE_WASH = 0xFF0000, 0xFFF060
INSPECTOR = (362, 891)         # the inspector's line at magnification 4
NOTICE = (362, 880)            # the notice line above it
LEGEND = (362, 902)            # the wash's legend below it
COMPACT_INSPECTOR = (338, 522)  # magnification 2: the inspector shares the notice line
CELL_LINE = 0xC0C0C0
PREVIEW = (10, 820, 330, 1020)


def washed(wash, colour):
    """A colour under a wash, as the library's translucency blender mixes them (32-bit unsigned arithmetic)."""
    weight = WASH_ALPHA + 1
    red_blue = ((((wash & 0xFF00FF) - (colour & 0xFF00FF)) * weight & 0xFFFFFFFF) >> 8) + colour
    green = ((((wash & 0xFF00) - (colour & 0xFF00)) * weight & 0xFFFFFFFF) >> 8) + (colour & 0xFF00)
    return (red_blue & 0xFF00FF) | (green & 0xFF00)


def zoomed(x, y, origin):
    """Screen position inside the square of picture pixel (x, y) at magnification 32 with the view's origin."""
    return 10 + 32 * (x - origin[0]) + 16, 10 + 32 * (y - origin[1]) + 16


def preview(screen):
    x0, y0, x1, y1 = PREVIEW
    return [screen.pixel(x, y) for y in range(y0, y1, 7) for x in range(x0, x1, 7)]


class Budget(EditorTest):
    # " OFF ": a third colour goes into a cell as painted; no brightness compensation when zoomed in
    settings = {"clashtestmode": 0, "enablebrigrid": 0}

    def paint(self, colour_key, pixels):
        """Chooses drawing colour 1 by its key and clicks each picture pixel, waiting for it."""
        s = self.session
        s.key(colour_key)
        colour = C64[int(colour_key, 16)]
        for x, y in pixels:
            s.click(*screen_of(x, y), until=lambda sc: sc.pixel(*screen_of(x, y)) == colour,
                    what="pixel (%d, %d) painted" % (x, y))

    def test_v_washes_a_clash_red_and_a_one_colour_cell_light(self):
        s = self.session
        self.paint("1", [(41, 1)])
        self.paint("2", [(43, 3)])  # cell 5,0: grey, white and red
        s.move(*screen_of(100, 100))
        s.key("v")
        washed_screen = s.wait_screen(lambda sc: sc.pixel(*screen_of(2, 2)) == washed(ROOM_ONE_WASH, GREY),
                                      what="the light wash over a cell of one colour")
        self.assertEqual(washed_screen.pixel(*screen_of(44, 4)), washed(BROKEN_WASH, GREY))
        self.assertEqual(washed_screen.pixel(*screen_of(41, 1)), washed(BROKEN_WASH, WHITE))
        self.assertEqual(washed_screen.pixel(*screen_of(43, 3)), washed(BROKEN_WASH, RED))
        self.assertEqual(washed_screen.pixel(10 + 4 * 40, 10 + 4 * 4), CELL_LINE, "the grid lies over the wash")

        s.key("v")
        plain = s.wait_screen(lambda sc: sc.pixel(*screen_of(2, 2)) == GREY and sc.pixel(*screen_of(44, 4)) == GREY,
                              what="the wash gone")
        self.assertEqual(preview(washed_screen), preview(plain), "the preview is never washed")

        s.key("v")
        s.wait_screen(lambda sc: sc.pixel(*screen_of(2, 2)) == washed(ROOM_ONE_WASH, GREY), what="the wash again")
        self.paint("1", [(130, 90)])  # the wash follows a change at once: a second colour fills the cell
        s.move(*screen_of(100, 100))
        s.wait_screen(lambda sc: sc.pixel(*screen_of(131, 91)) == GREY, what="no wash over a full cell")

    def test_the_wash_is_kept_in_the_configuration(self):
        s = self.session
        s.move(*screen_of(100, 100))
        s.key("v")
        s.wait_screen(lambda sc: sc.pixel(*screen_of(2, 2)) == washed(ROOM_ONE_WASH, GREY), what="the wash on")
        s.key("Escape")
        self.answer_quit("y")
        s.wait_exit()
        with open(os.path.join(s.folder, "Pixolith.cfg")) as f:
            self.assertIn("budgetwash = 1", f.read())

        s.start_editor()
        s.wait_screen(lambda sc: sc.pixel(*screen_of(2, 2)) == washed(ROOM_ONE_WASH, GREY),
                      what="the wash on at the next start")

    def test_the_inspector_follows_the_pointer(self):
        s = self.session
        self.paint("1", [(41, 1)])
        s.move(*screen_of(44, 4))
        text = "Cell 5,0: 1 ink 1  12 paper 63"
        s.wait_screen(lambda sc: read_text(sc, *INSPECTOR, len(text)) == text, what="the inspector on cell 5,0")
        # a cell in the colour of the picture's top-left pixel is kept as 0-bits: paper
        text = "Cell 0,1: 12 paper 64"
        s.move(*screen_of(3, 12))
        s.wait_screen(lambda sc: read_text(sc, *INSPECTOR, len(text) + 2) == text + "  ",
                      what="the inspector on cell 0,1")
        s.move_away()
        s.wait_screen(lambda sc: sc.count(INSPECTOR[0], INSPECTOR[1], INSPECTOR[0] + 400, INSPECTOR[1] + 8,
                                          TEXT) == 0, what="the inspector gone off the view")

    def test_full_stop_and_comma_jump_from_clash_to_clash(self):
        s = self.session
        s.move(*screen_of(2, 2))
        s.key("period")
        s.wait_screen(lambda sc: read_text(sc, *NOTICE, 8) == "No clash", what="No clash")

        self.paint("1", [(41, 1), (201, 161)])
        self.paint("2", [(43, 3), (203, 163)])  # clashes in cells 5,0 and 25,20
        s.move(*screen_of(2, 2))
        s.key("space")
        # zoomed about picture pixel (2, 2): the origin is (2, 2), a cell line at column 8
        s.wait_screen(lambda sc: sc.pixel(10 + 32 * 6, 300) == CELL_LINE and sc.pixel(10 + 32 * 6 + 5, 300) == GREY,
                      what="magnification 32")

        first, second = (24, 0), (184, 152)  # the views centred on the two cells, within the picture
        steps = [("period", first, (41, 1), (43, 3), "Clash at 44, 4"),
                 ("period", second, (201, 161), (203, 163), "Clash at 204, 164"),
                 ("comma", first, (41, 1), (43, 3), "Clash at 44, 4")]
        for key, origin, white, red, notice in steps:
            s.key(key)
            s.wait_screen(lambda sc: sc.pixel(*zoomed(*white, origin)) == WHITE and
                          sc.pixel(*zoomed(*red, origin)) == RED and read_text(sc, *NOTICE, 17) == notice.ljust(17),
                          what="the view centred on the clash after %s, and %r" % (key, notice))


class Notices(EditorTest):
    def test_u_and_m_say_what_they_switched_and_the_wash_names_its_tints(self):
        s = self.session
        s.move_away()

        def line_reads(at, text, length):
            return lambda sc: read_text(sc, *at, length) == text.ljust(length)

        for key, text in [("u", "Transparent paste on"), ("u", "Transparent paste off"), ("m", "Multicolour mode"),
                          ("m", "Hires mode")]:
            s.key(key, until=line_reads(NOTICE, text, 24), what="the notice " + text)
        # A quick Alt+u, Alt up again before the editor reads the key, is Alt+u: the underlay's opacity.
        s.run(["xdotool", "keydown", "alt", "key", "u", "keyup", "alt"])
        s.wait_screen(line_reads(NOTICE, "No underlay", 24), what="the opacity's notice after a quick Alt+u")
        hires = "red clash, yellow +1, green +2"
        s.key("v", until=line_reads(LEGEND, hires, 44), what="the hires legend")
        s.key("m", until=line_reads(LEGEND, hires + ", blue +3", 44), what="the multicolour legend")
        s.key("v", until=line_reads(LEGEND, "", 44), what="the legend gone with the wash")


class CompactBudget(EditorTest):
    desktop = (800, 600)

    def test_the_inspector_fits_the_smallest_window(self):
        s = self.session
        self.assertEqual(s.geometry()[0], 660)
        s.move(10 + 2 * 250 + 1, 10 + 2 * 100 + 1)  # picture pixel (250, 100): cell 31,12
        text = "C31,12: Cp64"
        s.wait_screen(lambda sc: read_text(sc, *COMPACT_INSPECTOR, len(text)) == text,
                      what="the short inspector text")


if __name__ == "__main__":
    harness.run()
