"""The control panel's commands: the toggles both ways, colour choice by palette button and key, whole-picture
colour replacement, the sliders and their resets, Help, and cell recolouring by Ctrl-drag."""

import os

import harness
from harness import EditorTest, fill_colour

# The 8 x 8 font the editor writes its texts in, characters 32 to 126: eight rows of a glyph as two hex digits
# each, the leftmost pixel in the highest bit.
FONT = (
    "0000000000000000 183c3c1818001800 6c6c6c0000000000 6c6cfe6cfe6c6c00 187ec07c06fc1800 00c6cc183066c600 "
    "386c3876dccc7600 3030600000000000 1830606060301800 6030181818306000 00663cff3c660000 0018187e18180000 "
    "0000000000181830 0000007e00000000 0000000000181800 060c183060c08000 7ccedef6e6c67c00 307030303030fc00 "
    "78cc0c3860ccfc00 78cc0c380ccc7800 1c3c6cccfe0c1e00 fcc0f80c0ccc7800 3860c0f8cccc7800 fccc0c1830303000 "
    "78cccc78cccc7800 78cccc7c0c187000 0018180000181800 0018180000181830 183060c060301800 00007e007e000000 "
    "6030180c18306000 3c660c1818001800 7cc6dededcc07c00 3078ccccfccccc00 fc66667c6666fc00 3c66c0c0c0663c00 "
    "f86c6666666cf800 fe6268786862fe00 fe6268786860f000 3c66c0c0ce663a00 ccccccfccccccc00 7830303030307800 "
    "1e0c0c0ccccc7800 e6666c786c66e600 f06060606266fe00 c6eefefed6c6c600 c6e6f6decec6c600 386cc6c6c66c3800 "
    "fc66667c6060f000 7cc6c6c6d67c0e00 fc66667c6c66e600 7cc6e0780ec67c00 fcb4303030307800 ccccccccccccfc00 "
    "cccccccccc783000 c6c6c6c6d6fe6c00 c6c66c386cc6c600 cccccc7830307800 fec68c183266fe00 7860606060607800 "
    "c06030180c060200 7818181818187800 10386cc600000000 00000000000000ff 3030180000000000 0000780c7ccc7600 "
    "e060607c6666dc00 000078ccc0cc7800 1c0c0c7ccccc7600 000078ccfcc07800 386c64f06060f000 000076cccc7c0cf8 "
    "e0606c766666e600 3000703030307800 0c001c0c0ccccc78 e060666c786ce600 7030303030307800 0000ccfefed6d600 "
    "0000b8cccccccc00 000078cccccc7800 0000dc66667c60f0 000076cccc7c0c1e 0000dc766260f000 00007cc0701cf800 "
    "1030fc3030341800 0000cccccccc7600 0000cccccc783000 0000c6c6d6fe6c00 0000c66c386cc600 0000cccccc7c0cf8 "
    "0000fc983064fc00 1c3030e030301c00 1818180018181800 e030301c3030e000 76dc000000000000 ")
GLYPHS = {bytes.fromhex(glyph): chr(32 + i) for i, glyph in enumerate(FONT.split())}

C64 = [0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
       0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595]
WHITE, GREY = C64[1], C64[12]
TEXT = 0x80FFFF
CELL_LINE, AFLI_CELL_LINE = 0xC0C0C0, 0x909090  # horizontal cell lines; AFLI dims them to three quarters

# The panel at magnification 4 (window 1300 x 1030): x, y, width, height.
PALETTE_BUTTONS = [(338 + 60 * i, 824, 60, 50) for i in range(16)]
BRIGHTNESS_SLIDER, BLUR_SLIDER = (445, 956, 80, 12), (445, 976, 80, 12)
BRIGHTNESS_RESET, BLUR_RESET = (530, 956, 12, 12), (530, 976, 12, 12)
HELP_BUTTON = (1081, 998, 90, 20)
STATUS = (720, 904)
SWATCH_X = STATUS[0] + 165          # three 8 x 8 swatches: drawing colours 1 and 2, the border colour
STATE_TEXT_Y = 989                  # the toggles' state texts above their buttons
BORDER_FRAME = [(7, 500), (7, 900)]  # the frames around the view and the preview
PREVIEW = (10, 820)

class Toggle:
    def __init__(self, name, rect, letter, texts=None, text_x=None):
        self.name, self.rect, self.letter, self.texts, self.text_x = name, rect, letter, texts, text_x

    def __repr__(self):
        return self.name


CRT = Toggle("CRT emul.", (661, 999, 85, 20), "r", [" OFF ", "PREV.", "BOTH ", "GRID "], 685)
GRID = Toggle("Grid", (761, 999, 45, 20), "g", [" OFF ", " ALL ", "BLOCK"], 785)
AFLI_GRID_TEXTS = ["OFF-A", "ALL-A", "SLICE"]
CLASH = Toggle("TestClash", (861, 999, 85, 20), "t", [" OFF ", "TEST ", "DENY ", "REUSE", " SET "], 885)
BRIGHT_GRID = Toggle("BrightGrid", (961, 999, 85, 20), None, ["OFF", "ON "], 995)  # indexed by the setting
AFLI = Toggle("AFLI", (338, 999, 52, 20), None)
TOGGLES = [CRT, GRID, CLASH, BRIGHT_GRID, AFLI]
DEFAULTS = {CRT: 1, GRID: 1, CLASH: 4, BRIGHT_GRID: 1, AFLI: 0}
AFLI_LOOK = {0: (0x404040, 0x000000), 1: (0xF0F0F0, 0x808080)}  # frame and inside of the AFLI button
CELL_LINE_PIXEL = (10 + 4 * 64 + 2, 10 + 4 * 24)
LOWEST_SQUARE_LINE = (10 + 4 * 25 + 1, 10 + 4 * 22 + 3)
BESIDE_WHITE = (PREVIEW[0] + 101, PREVIEW[1] + 50)  # in the preview, right of the pixel painted at (100, 50)


def read_text(screen, x, y, length, colour=TEXT):
    """The characters of the editor's font written in one colour from (x, y); '?' for any other pattern."""
    text = ""
    for i in range(length):
        rows = bytes(sum((screen.pixel(x + 8 * i + c, y + r) == colour) << (7 - c) for c in range(8))
                     for r in range(8))
        text += GLYPHS.get(rows, "?")
    return text


def screen_of(x, y):
    """Screen position inside the square of picture pixel (x, y) at magnification 4."""
    return 10 + 4 * x + 1, 10 + 4 * y + 1


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def region(screen, x0, y0, x1, y1):
    """The raw pixels of [x0, x1) x [y0, y1), for exact comparisons of two screenshots."""
    return b"".join(screen.data[3 * (y * screen.width + x0):3 * (y * screen.width + x1)] for y in range(y0, y1))


def channels(colour):
    return colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF


def near(colour, expected, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(channels(colour), channels(expected)))


class PanelTest(EditorTest):

    def click_button(self, rect, button=1, modifiers=()):
        """Clicks a panel button, held until it is drawn pressed; its command runs at the release."""
        x, y, w, h = rect
        s = self.session
        s.move(*centre(rect))
        up = fill_colour(s.screenshot(), x, y, w, h)
        s.click(*centre(rect), button=button, modifiers=modifiers,
                until=lambda sc: fill_colour(sc, x, y, w, h) != up, what="the button at %d, %d pressed" % (x, y))

    def park(self):
        """The pointer off the view and the sliders: a slider under it would take the arrow keys."""
        self.session.move(600, 1010)

    def paint(self, points, colour=WHITE):
        """Pixels of drawing colour 1 (white unless chosen otherwise) from the left button and the pen."""
        s = self.session
        for x, y in points:
            s.click(*screen_of(x, y), until=lambda sc: sc.pixel(*screen_of(x, y)) == colour,
                    what="a pixel of %06X at %d, %d" % (colour, x, y))
        self.park()


# ---------------------------------------------------------------- toggles

def state_shown(screen, state):
    """Whether the panel's texts, the AFLI button, the view and the preview all show the given toggle state.
    A white pixel must stand at picture (100, 50): the preview's television look smears it sideways."""
    try:
        if shown_state(screen) != state:
            return False
    except AssertionError:
        return False
    # a horizontal cell line (picture row 24) away from the AFLI strip
    line = screen.pixel(*CELL_LINE_PIXEL)
    if state[GRID] == 0:
        if line in (CELL_LINE, AFLI_CELL_LINE):
            return False
    elif line != (AFLI_CELL_LINE if state[AFLI] else CELL_LINE):
        return False
    # BOTH and GRID give the view the television look: the lowest line of each square is darker
    if (screen.pixel(*LOWEST_SQUARE_LINE) == GREY) == (state[CRT] in (2, 3)):
        return False
    # PREV. and BOTH smear the preview: the white pixel tints its neighbour
    return (screen.pixel(*BESIDE_WHITE) != GREY) == (state[CRT] in (1, 2))


def count_of(toggle):
    return len(toggle.texts) if toggle.texts else 2


def shown_state(screen):
    """The toggle state the panel's texts and the AFLI button show; fails on a text or look of no state."""
    x, y, w, h = AFLI.rect
    looks = {look: value for value, look in AFLI_LOOK.items()}
    afli = looks.get((screen.pixel(x, y + h // 2), screen.pixel(x + 4, y + 3)))
    if afli is None:
        raise AssertionError("the AFLI button shows neither state")
    state = {AFLI: afli}
    for toggle, choices in [(CRT, CRT.texts), (GRID, AFLI_GRID_TEXTS if afli else GRID.texts),
                            (CLASH, CLASH.texts), (BRIGHT_GRID, BRIGHT_GRID.texts)]:
        text = read_text(screen, toggle.text_x, STATE_TEXT_Y, len(choices[0]))
        if text not in choices:
            raise AssertionError("the %s text reads %r" % (toggle.name, text))
        state[toggle] = choices.index(text)
    return state


def look_of(screen):
    """What state_shown() looks at, for failure messages."""
    texts = [read_text(screen, toggle.text_x, STATE_TEXT_Y, len(toggle.texts[0])) for toggle in TOGGLES[:4]]
    x, y, w, h = AFLI.rect
    pixels = [screen.pixel(x, y + h // 2), screen.pixel(x + 4, y + 3)] + \
        [screen.pixel(*p) for p in (CELL_LINE_PIXEL, LOWEST_SQUARE_LINE, BESIDE_WHITE)]
    return ("texts %r, AFLI button frame %06X inside %06X, cell line %06X, lowest square line %06X, "
            "preview beside the white pixel %06X" % tuple([texts] + pixels))


def describe(state):
    return ", ".join("%s %d" % (toggle.name, value) for toggle, value in state.items())


class Toggles(PanelTest):
    """One toggle a test: a toggle whose command leaves the view or the preview stale must not fail the others."""

    def setUp(self):
        super().setUp()
        self.paint([(100, 50)])
        self.state = dict(DEFAULTS)
        self.wait_state("start")

    def wait_state(self, after):
        s = self.session
        try:
            s.wait_screen(lambda sc: state_shown(sc, self.state), what="%s after %s" % (describe(self.state), after))
        except AssertionError as failure:
            raise AssertionError("%s; the screen shows %s" % (failure, look_of(s.screenshot()))) from None

    def step(self, toggle, forwards, how, act):
        """Acts on a toggle and waits for the state one step on; the other toggles must stay as they were."""
        self.state[toggle] = (self.state[toggle] + (1 if forwards else -1)) % count_of(toggle)
        act()
        self.wait_state("%s on %s" % (how, toggle.name))

    def cycle(self, toggle):
        """Takes the toggle round its values forwards with the left button, backwards with the right button,
        then one step forwards with its letter and round backwards with Shift+letter."""
        s = self.session
        count = count_of(toggle)
        for _ in range(count):
            self.step(toggle, True, "a left click", lambda: self.click_button(toggle.rect))
        for _ in range(count):
            self.step(toggle, False, "a right click", lambda: self.click_button(toggle.rect, button=3))
        if toggle.letter:
            self.park()
            self.step(toggle, True, "the key " + toggle.letter, lambda: s.key(toggle.letter))
            for _ in range(count):
                self.step(toggle, False, "Shift+" + toggle.letter, lambda: s.key(toggle.letter, ["shift"]))

    def test_crt_emulation(self):
        self.cycle(CRT)
        self.step(CRT, True, "a middle click", lambda: self.click_button(CRT.rect, button=2))

    def test_grid(self):
        self.cycle(GRID)

    def test_clash_test(self):
        self.cycle(CLASH)

    def test_bright_grid(self):
        self.cycle(BRIGHT_GRID)

    def test_afli_and_the_grid_under_it(self):
        self.cycle(AFLI)
        self.step(AFLI, True, "a left click", lambda: self.click_button(AFLI.rect))
        for _ in range(3):
            self.step(GRID, True, "a left click", lambda: self.click_button(GRID.rect))
        self.step(GRID, False, "a right click", lambda: self.click_button(GRID.rect, button=3))


class ConfiguredToggles(PanelTest):
    """Starts with settings of its own in the configuration file and reads them back after quitting."""

    settings = {"gridmode": 0, "AFLImode": 1, "clashtestmode": 2, "enablebrigrid": 0, "CRTmode": 3}

    def test_start_state_comes_from_the_configuration_and_goes_back_to_it(self):
        s = self.session
        state = {CRT: 3, GRID: 0, CLASH: 2, BRIGHT_GRID: 0, AFLI: 1}
        self.assertEqual(shown_state(s.screenshot()), state, "the panel does not show the configured state")
        # the view has the television look here, the preview shows the white pixel as it is
        s.click(*screen_of(100, 50), until=lambda sc: sc.pixel(PREVIEW[0] + 100, PREVIEW[1] + 50) == WHITE,
                what="a white pixel at 100, 50 in the preview")
        s.wait_screen(lambda sc: state_shown(sc, state), what="the configured state: " + describe(state))
        for toggle in (CRT, GRID, CLASH, BRIGHT_GRID, AFLI):
            self.click_button(toggle.rect)
        state = {CRT: 0, GRID: 1, CLASH: 3, BRIGHT_GRID: 1, AFLI: 0}
        s.wait_screen(lambda sc: state_shown(sc, state), what="one step on: " + describe(state))
        self.park()
        s.key("Escape")
        self.answer_quit("y")
        self.assertEqual(s.wait_exit(), 0)
        with open(os.path.join(s.folder, "Pixolith.cfg")) as config:
            text = config.read()
        for key, value in {"gridmode": 1, "AFLImode": 0, "clashtestmode": 3, "enablebrigrid": 1,
                           "CRTmode": 0}.items():
            self.assertIn("%s = %d\n" % (key, value), text)


# ---------------------------------------------------------------- colour choice

class Colours:
    """Drawing colours 1 and 2 and the border colour, as the editor should show them."""

    NAMES = ("first", "second", "border")

    def __init__(self, first=1, second=12, border=11):
        self.values = {"first": first, "second": second, "border": border}

    @classmethod
    def read(cls, screen):
        """The colours the status texts name."""
        digits = [read_text(screen, STATUS[0] + 8 * 19, STATUS[1] + 10 * i, 1) for i in range(3)]
        if not all(d in "0123456789ABCDEF" for d in digits):
            raise AssertionError("the colour texts show %r" % digits)
        return cls(*(int(d, 16) for d in digits))

    def shown(self, screen):
        for i, name in enumerate(self.NAMES):
            colour = self.values[name]
            if screen.pixel(SWATCH_X + 4, STATUS[1] + 10 * i + 4) != C64[colour]:
                return False
            if read_text(screen, STATUS[0] + 8 * 19, STATUS[1] + 10 * i, 1) != "%X" % colour:
                return False
        return all(screen.pixel(x, y) == C64[self.values["border"]] for x, y in BORDER_FRAME)

    def __str__(self):
        return "drawing colours %(first)d and %(second)d, border %(border)d" % self.values


class ColourChoice(PanelTest):

    def expect(self, target, colour, after):
        """Waits for one of the three colours to change to the given one and the other two to stay."""
        s = self.session
        colours = Colours.read(s.screenshot())
        colours.values[target] = colour
        return lambda: s.wait_screen(colours.shown, what="%s after %s" % (colours, after))

    def test_palette_buttons_by_mouse_button_and_modifier(self):
        s = self.session
        self.park()
        start = s.wait_screen(Colours().shown, what="the start colours")
        cases = [(5, 1, [], "first"), (10, 3, [], "second"), (2, 2, [], "border"), (7, 1, ["alt"], "border"),
                 (13, 1, ["shift"], "second"), (0, 1, [], "first"), (15, 3, ["shift"], "second")]
        for index, button, modifiers, target in cases:
            how = "button %d%s on palette button %X" % (button, "".join(" +" + m for m in modifiers), index)
            with self.subTest(how):
                wait = self.expect(target, index, how)
                self.click_button(PALETTE_BUTTONS[index], button=button, modifiers=modifiers)
                wait()
        self.park()
        view = (11, 11, 1290, 810)
        self.assertTrue(region(s.screenshot(), *view) == region(start, *view), "a colour choice changed the view")

    def test_colour_keys_with_and_without_modifiers(self):
        s = self.session
        self.park()
        s.wait_screen(Colours().shown, what="the start colours")
        cases = [("5", [], "first", 5), ("a", ["shift"], "second", 10), ("2", ["alt"], "border", 2),
                 ("e", [], "first", 14), ("0", ["shift"], "second", 0), ("d", ["alt"], "border", 13),
                 ("9", [], "first", 9), ("f", ["shift"], "second", 15), ("b", [], "first", 11)]
        for key, modifiers, target, colour in cases:
            how = "+".join(modifiers + [key])
            with self.subTest(how):
                wait = self.expect(target, colour, how)
                s.key(key, modifiers)
                wait()
        with self.subTest("Ctrl+c"):
            # Ctrl+C is kept for copying: it chooses no colour. The key after it shows it has been handled.
            wait = self.expect("second", 7, "Ctrl+c and Shift+7")
            s.key("c", ["ctrl"])
            s.key("7", ["shift"])
            wait()

    def test_ctrl_replaces_drawing_colour_1_in_the_whole_picture(self):
        s = self.session
        whites = [(20, 20), (21, 20), (100, 60), (250, 150)]
        red = (50, 50)
        self.park()
        s.key("2")  # a red pixel, which no replacement below may touch
        s.wait_screen(Colours(first=2).shown, what="drawing colour 1 red")
        self.paint([red], C64[2])
        s.key("1")
        s.wait_screen(Colours(first=1).shown, what="drawing colour 1 white")
        self.paint(whites)

        def picture(colour):
            def shown(sc):
                return (all(sc.pixel(*screen_of(*p)) == colour for p in whites) and
                        sc.pixel(*screen_of(*red)) == C64[2] and sc.pixel(*screen_of(60, 60)) == GREY)
            return shown

        replacements = [("Ctrl+3", 3, lambda: s.key("3", ["ctrl"])),
                        ("Ctrl + a click on palette button 7", 7,
                         lambda: self.click_button(PALETTE_BUTTONS[7], modifiers=["ctrl"]))]
        for how, colour, act in replacements:
            with self.subTest(how):
                self.park()
                s.key("1")
                s.wait_screen(Colours(first=1).shown, what="drawing colour 1 white")
                act()
                self.park()
                s.wait_screen(picture(C64[colour]), what="white replaced by colour %d after %s" % (colour, how))
                s.wait_screen(Colours(first=colour).shown, what="drawing colour 1 is %d after %s" % (colour, how))
                s.key("z", ["ctrl"])
                s.wait_screen(picture(WHITE), what="the white pixels back after Ctrl+Z")


# ---------------------------------------------------------------- sliders

class Sliders(PanelTest):

    def drag_slider(self, slider, to_x):
        s = self.session
        y = centre(slider)[1]
        s.drag(1, [centre(slider), ((centre(slider)[0] + to_x) // 2, y), (to_x, y)])
        self.park()

    def test_brightness_slider_and_its_reset(self):
        s = self.session
        self.park()
        view, preview = screen_of(72, 72), (PREVIEW[0] + 150, PREVIEW[1] + 100)
        before = s.wait_screen(lambda sc: sc.pixel(*view) == GREY, what="the empty picture")
        self.assertEqual(before.pixel(*preview), GREY)
        # At either end the slider blends the view and the preview halfway to black or to white.
        for end, x, expected in [("left", BRIGHTNESS_SLIDER[0] - 20, 0x363636),
                                 ("right", BRIGHTNESS_SLIDER[0] + BRIGHTNESS_SLIDER[2] + 20, 0xB5B5B5)]:
            with self.subTest(end=end):
                self.drag_slider(BRIGHTNESS_SLIDER, x)
                s.wait_screen(lambda sc: near(sc.pixel(*view), expected) and near(sc.pixel(*preview), expected),
                              what="view and preview at %06X with the slider at its %s end" % (expected, end))
        self.click_button(BRIGHTNESS_RESET)
        self.park()
        after = s.wait_screen(lambda sc: sc.pixel(*view) == GREY, what="the view's colours back after R")
        for name, box in [("view", (11, 11, 1290, 810)), ("preview", (10, 820, 330, 1020)),
                          ("slider", BRIGHTNESS_SLIDER[:2] + (BRIGHTNESS_SLIDER[0] + BRIGHTNESS_SLIDER[2],
                                                              BRIGHTNESS_SLIDER[1] + BRIGHTNESS_SLIDER[3]))]:
            self.assertTrue(region(after, *box) == region(before, *box), "the %s differs after R" % name)

    def test_blur_slider_and_its_reset(self):
        s = self.session
        self.paint([(100, 50)])
        box = (PREVIEW[0] + 95, PREVIEW[1] + 45, PREVIEW[0] + 106, PREVIEW[1] + 56)
        before = s.wait_screen(lambda sc: sc.pixel(*BESIDE_WHITE) != GREY, what="the smeared white pixel")
        # With no blur the preview shows the pixel sharp; the view keeps its look.
        self.drag_slider(BLUR_SLIDER, BLUR_SLIDER[0] - 20)
        unblurred = s.wait_screen(lambda sc: sc.pixel(*BESIDE_WHITE) == GREY, what="the white pixel sharp")
        self.assertEqual(unblurred.pixel(PREVIEW[0] + 100, PREVIEW[1] + 50), WHITE)
        self.assertTrue(region(unblurred, 11, 11, 1290, 810) == region(before, 11, 11, 1290, 810))
        self.click_button(BLUR_RESET)
        self.park()
        after = s.wait_screen(lambda sc: sc.pixel(*BESIDE_WHITE) != GREY, what="the smear back after R")
        self.assertTrue(region(after, *box) == region(before, *box), "the preview differs after R")


# ---------------------------------------------------------------- help

HELP_LINES = ["mouse->left:colour 1, right:colour 2, middle:move, scroll:zoom",
              "0..9 A..F - select drawcolour, with SHIFT - drawcolour 2",
              "SPACE-zoomswitch, F1..F4-pendiameter, F5..F8-drawingmode",
              "M - multicolour mode; its background: SHIFT+ALT+colour",
              "J - swap with the spare page, SHIFT+J - copy onto it",
              "V - colour budget wash, . and , - next and previous clash",
              "I - how Load Picture imports BMP and PNG images: EDIT the",
              "editor's own import under the clash mode, BEST the best",
              "colours of each cell (and B in multicolour), ORDER, DIFF.",
              "them dithered. Dither photographs; EDIT, BEST pixel art",
              "F12 - brush: the clipboard is the pen (F1..F4: round pens)",
              "K - flip the clipboard (SHIFT: upside down), O - turn it",
              "clockwise (SHIFT: anticlockwise), U - transparent paste:",
              "pastes and the brush leave out the clipboard's drawcolour 2",
              "SHIFT+U - a BMP or PNG image as a tracing underlay over the",
              "view, never saved; ALT+U - its opacity: 0, 25, 50, 75%",
              "= - fit: the clashing cells under the mouse (selection tool:",
              "in the selection) take the best colours of their own pixels",
              "+ - the underlay converted into them by the import method",
              "W - symmetry: off, left-right, top-bottom, four-way (SHIFT:",
              "back); ALT+W - its axes after the pixel under the mouse"]


HELP_FG, HELP_BG = 0xFFFFFF, harness.GUI_BG  # white on the boxes' background
HELP_PITCH = 12  # four pixels between the lines


def help_top(screen):
    """The top of the help text's first line, centred in the window, or None."""
    first = HELP_LINES[0]
    for y in range(300, 600):  # the box grows upwards and downwards with its lines
        if read_text(screen, 650 - 4 * len(first), y, 4, HELP_FG) == first[:4]:
            return y
    return None


class Help(PanelTest):

    def test_help_by_button_and_key(self):
        s = self.session
        self.park()
        before = s.screenshot()
        openers = [("the Help button", lambda: self.click_button(HELP_BUTTON)), ("the key h", lambda: s.key("h"))]
        for how, open_help in openers:
            with self.subTest(how):
                open_help()
                screen = s.wait_screen(help_top, what="the help text after " + how)
                top = help_top(screen)
                for i, line in enumerate(HELP_LINES):
                    y = top + HELP_PITCH * i
                    self.assertEqual(read_text(screen, 650 - 4 * len(line), y, len(line), HELP_FG), line)
                    # the rows between two lines are the box's own colour
                    self.assertEqual(screen.count(650 - 4 * len(line), y + 8, 650 + 4 * len(line), y + 12, HELP_BG),
                                     8 * len(line) * 4)
                # wider than a plain alert: the box reaches past both ends of the longest line
                self.assertEqual(screen.pixel(650 - 250, top), HELP_BG)
                self.assertEqual(screen.pixel(650 + 250, top), HELP_BG)
                self.park()
                s.key("Return")
                middle = (400, 400, 900, 650)
                s.wait_screen(lambda sc: region(sc, *middle) == region(before, *middle),
                              what="the view as it was after the help closed")
                self.settle("the help opened by " + how)
        # The dispatcher runs again: the pen still paints. The two settle() calls have moved the dither
        # pattern on to 2, which paints the pixels with x + y odd.
        self.paint([(31, 30)])


# ---------------------------------------------------------------- cell recolouring

class CellRecolouring(PanelTest):

    def test_ctrl_drag_recolours_each_cell_passed_in_one_undo_step(self):
        s = self.session
        row = 12
        line = [(x, row) for x in range(8, 40)]  # through cells 1 to 4 of the second cell row

        def line_shows(colours):
            return lambda sc: [sc.pixel(*screen_of(*p)) for p in line] == colours

        s.drag(1, [screen_of(x, row) for x in (8, 16, 24, 32, 39)])  # one pen stroke
        self.park()
        s.wait_screen(lambda sc: line_shows([WHITE] * 32)(sc) and sc.pixel(*screen_of(7, row)) == GREY,
                      what="the white line")
        # With Ctrl held, in each cell the pointer passes the colour under it becomes drawing colour 1. A drag
        # that starts on a pixel of drawing colour 1 changes nothing there, but is still one undo step.
        drags = [("a drag from white", "2", [10, 14, 18, 22, 26, 29], [C64[2]] * 24 + [WHITE] * 8),
                 ("a drag from grey", "c", [4, 7, 12, 16, 20], [GREY] * 16 + [WHITE] * 16)]
        for how, key, xs, recoloured in drags:
            with self.subTest(how):
                s.key(key)
                s.wait_screen(lambda sc: Colours.read(sc).values["first"] == int(key, 16),
                              what="drawing colour 1 chosen by " + key)
                s.run(["xdotool", "keydown", "ctrl"])
                try:
                    s.drag(1, [screen_of(x, row) for x in xs])
                finally:
                    s.run(["xdotool", "keyup", "ctrl"])
                self.park()
                s.wait_screen(line_shows(recoloured), what="the cells passed recoloured after " + how)
                screen = s.screenshot()
                for x, y in [(9, row - 1), (20, row + 1), (6, row), (33, row + 2)]:  # the grey around stays
                    self.assertEqual(screen.pixel(*screen_of(x, y)), GREY, (x, y))
                s.key("z", ["ctrl"])
                s.wait_screen(line_shows([WHITE] * 32), what="one Ctrl+Z undoing the whole of " + how)


if __name__ == "__main__":
    harness.run()
