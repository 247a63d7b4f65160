"""Files through the real file selector, overwrite question, caption editor and alerts: saving and reopening
the native picture file, a C64 data file given on the command line, the two C64 exports in both modes (the
program also in multicolour mode; the hires and multicolour programs then run on an emulated C64, which must
show the picture, its colours and the caption, and the multicolour one loads back), and files too short to
load."""

import os
import random
import shutil
import sys
import tempfile

import harness
from harness import EditorTest, Session, run_command, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "vice"))
import vice  # noqa: E402

WINDOW = (1300, 1030)  # the window at magnification 4 on the 1920 x 1080 desktop
PALETTE = [0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
           0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595]
WHITE, BLUE, LIGHT_GREY, GREY, DARK_GREY = 1, 6, 15, 12, 11  # colour numbers
W, H = 320, 200
STRIP = 24  # columns of the FLI strip in AFLI mode

# Buttons of the panel at magnification 4: x, y, width, height.
MENU_X, MENU_Y = 1085, 899
EXPORT_BMP = (MENU_X - 12 + 112, MENU_Y + 33, 107, 20)
EXPORT_EXE = (MENU_X - 12 + 112, MENU_Y + 66, 107, 20)
AFLI_BUTTON = (338, 999, 52, 20)  # the first of the picture-mode buttons, below the preview's right edge
AFLI_ON = 0x808080  # the AFLI button's face while AFLI mode is on
MC_BUTTON = (394, 999, 52, 20)  # "MC", right of "AFLI"
B_SWATCH = (985, 905)  # the swatch of B right of "Backgr.: n", beside the three swatches, in multicolour mode

# Points of the border frame around the view and the preview.
FRAME = [(7, 500), (1292, 500), (600, 7), (600, 812), (7, 900), (332, 900)]

# The file selector (400 x 400 in the middle of the window) and its path field.
SELECTOR_TOP = (460, 320, 840, 330)
PATH_FIELD = (465, 361, 840, 369)  # text rows; the text starts at x = 471, 8 pixels a character
# The caption editor over the menu, and its edit field of white text on black.
CAPTION_BOX = (1060, 972, 1280, 985)
CAPTION_FIELD = (1070, 960, 1270, 968)  # the text starts at x = 1070

HIRES_PRG, AFLI_PRG, HIRES_EXE, AFLI_EXE, MC_EXE = 9003, 16366, 9514, 17133, 10515
EXE_START = bytes([0x01, 0x08, 0x0B, 0x08, 0xDC, 0x07, 0x9E]) + b"2064"
PXB_SIZE = 64004


# ------------------------------------------------------------------ pictures and files

def screen_of(x, y):
    """Screen position inside the square of picture pixel (x, y) at magnification 4, clear of grid lines."""
    return 10 + 4 * x + 1, 10 + 4 * y + 1


def view_picture(screen):
    """The colours the whole editing view shows, row by row (index y * 320 + x)."""
    data, width = screen.data, screen.width
    picture = []
    for y in range(H):
        row = 3 * ((10 + 4 * y + 1) * width + 11)
        for x in range(W):
            i = row + 12 * x
            picture.append(data[i] << 16 | data[i + 1] << 8 | data[i + 2])
    return picture


def in_colours(numbers):
    return [PALETTE[n] for n in numbers]


def differences(shown, expected, limit=5):
    """The first few pixels where two pictures differ, for a failure message."""
    found = [(i % W, i // W, "%06X" % a, "%06X" % b) for i, (a, b) in enumerate(zip(shown, expected)) if a != b]
    return "%d pixels differ, first (x, y, shown, expected): %s" % (len(found), found[:limit])


def picture_with(marks, background=GREY):
    """Colour numbers of the empty picture with white at the marks."""
    picture = [background] * (W * H)
    for x, y in marks:
        picture[y * W + x] = WHITE
    return picture


def as_afli(picture):
    """The picture an AFLI file keeps: in the FLI strip light grey stays and all else takes the strip colour
    (black in these tests)."""
    return [colour if i % W >= STRIP or colour == LIGHT_GREY else 0 for i, colour in enumerate(picture)]


def decode_cells(block, colour_byte):
    """Colour numbers of a C64 bitmap: cells in screen order, 8 bytes each, bit 7 the leftmost pixel; a 1-bit
    takes the high nybble of its colour byte, a 0-bit the low one."""
    picture = [0] * (W * H)
    for c in range(1000):
        x0, y0 = c % 40 * 8, c // 40 * 8
        for r in range(8):
            bits, colours = block[8 * c + r], block[colour_byte(c, r)]
            for b in range(8):
                picture[(y0 + r) * W + x0 + b] = colours >> 4 if bits & 0x80 >> b else colours & 15
    return picture


def decode_hires(block):
    """The picture and [border colour] of a hires data block: the bitmap, a colour byte per cell, the border."""
    return decode_cells(block, lambda c, r: 8000 + c), [block[9000] & 15]


def decode_multicolour(block):
    """The picture and [B, border colour] of the multicolour program's data block: the bitmap, the screen at
    8000 (the colours of bit pairs 01 and 10), the colour RAM at 9000 (11), B at 10000 (00), the border at
    10001; a row's wide pixel 0 in bits 7-6."""
    picture = [0] * (W * H)
    for c in range(1000):
        x0, y0 = c % 40 * 8, c // 40 * 8
        colours = [block[10000] & 15, block[8000 + c] >> 4, block[8000 + c] & 15, block[9000 + c] & 15]
        for r in range(8):
            bits = block[8 * c + r]
            for k in range(4):
                i = (y0 + r) * W + x0 + 2 * k
                picture[i] = picture[i + 1] = colours[bits >> (6 - 2 * k) & 3]
    return picture, [block[10000], block[10001]]


def as_wide(picture):
    """The picture a multicolour file keeps: each pair of pixels in the colour of its left one."""
    return [picture[i - i % 2] for i in range(W * H)]


def decode_afli(block):
    """The picture and [border, FLI strip colours] of an AFLI data block, C64 memory from $4000: the screen of
    pixel row r at $6000 + $400 r, the border and strip colours at $7FE8."""
    return decode_cells(block, lambda c, r: 0x2000 + 0x400 * r + c), list(block[0x3FE8:0x3FEC])


def unpack(data):
    """The stream of an Allegro packed file: the magic "slh!", then LZSS with a 4096-byte window."""
    if data[:4] != b"slh!":
        raise AssertionError("not a packed file: it starts with %r" % data[:4])
    window, r, out, i, flags = bytearray(4096), 4096 - 18, bytearray(), 4, 0
    while i < len(data):
        flags >>= 1
        if not flags & 0x100:
            flags = data[i] | 0xFF00
            i += 1
        if flags & 1:
            if i >= len(data):
                break
            out.append(data[i])
            window[r] = data[i]
            r, i = (r + 1) & 4095, i + 1
        else:
            if i + 1 >= len(data):
                break
            start, length = data[i] | (data[i + 1] & 0xF0) << 4, (data[i + 1] & 0x0F) + 3
            for k in range(length):
                c = window[(start + k) & 4095]
                out.append(c)
                window[r] = c
                r = (r + 1) & 4095
            i += 2
    return bytes(out)


def pack(stream):
    """An Allegro packed file holding the stream, every byte stored as a literal."""
    out = bytearray(b"slh!")
    for i in range(0, len(stream), 8):
        chunk = stream[i:i + 8]
        out.append(0xFF >> (8 - len(chunk)))
        out += chunk
    return bytes(out)


def pxb_picture(stream):
    """Border, picture (row by row) and FLI strip colours of an unpacked picture stream (column by column)."""
    picture = [0] * (W * H)
    for x in range(W):
        column = stream[1 + x * H:1 + (x + 1) * H]
        for y in range(H):
            picture[y * W + x] = column[y]
    return stream[0], picture, list(stream[1 + W * H:])


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def stamps(centres):
    """Pixels the pen of diameter 8 (a plus of five) paints at the centres."""
    return {(cx + dx, cy + dy) for cx, cy in centres for dx, dy in [(0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)]}


# ------------------------------------------------------------------ boxes

def rect_count(screen, rect, colour):
    return screen.count(*rect, colour)


def selector_shown(screen):
    return rect_count(screen, SELECTOR_TOP, harness.GUI_BG) > 3000


def alert_only(screen):
    """An alert, not the file selector (whose middle looks like one)."""
    return harness.alert_shown(screen, *WINDOW) and not selector_shown(screen)


def caption_editor_shown(screen):
    return rect_count(screen, CAPTION_BOX, harness.GUI_BG) > 2000


def no_box(screen):
    return not harness.box_shown(screen, *WINDOW) and not caption_editor_shown(screen)


def text_end(screen, rect, background):
    """The rightmost pixel in the rectangle that is not the background, or None."""
    x0, y0, x1, y1 = rect
    for x in range(x1 - 1, x0 - 1, -1):
        if any(screen.pixel(x, y) != background for y in range(y0, y1)):
            return x
    return None


def field_holds(count, start, rect, background):
    """A text field holds count characters when its text and the cursor block after it end at the right
    place: start + 8 (count + 1) - 1."""
    return lambda screen: text_end(screen, rect, background) in range(start + 8 * (count + 1) - 3,
                                                                         start + 8 * (count + 1) + 1)


def face(screen, button):
    """The colour most of a button's inside shows."""
    x, y, w, h = button
    counts = {}
    for py in range(y + 3, y + h - 3):
        for px in range(x + 3, x + w - 3):
            colour = screen.pixel(px, py)
            counts[colour] = counts.get(colour, 0) + 1
    return max(counts, key=counts.get)


class FileTest(EditorTest):
    """Each test starts its own editors, some with a command line or in a folder it prepared."""

    def setUp(self):
        if not harness.EDITOR or not os.path.exists(harness.EDITOR):
            raise AssertionError("PIXOLITH_BIN does not name the built editor")
        self.session = None

    def start(self, args=(), folder=None, drawn=True):
        self.session = Session(*self.desktop, args=args, folder=folder, drawn=drawn)
        self.addCleanup(self.session.close)
        # On a busy machine the window may be found before the editor has given it its size.
        wait_for(lambda: self.session.geometry() == WINDOW, what="the window at %d x %d" % WINDOW)
        self.session.move_away()
        return self.session

    def private_folder(self):
        folder = tempfile.mkdtemp(prefix="pixolith-e2e-files-")
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def path(self, name):
        return os.path.join(self.session.folder, name)

    # -------------------------------------------------------------- input

    def xdotool(self, *arguments):
        self.session.run(["xdotool"] + list(arguments))

    def clear_field(self, rect, start, background, presses):
        """BackSpace from the end of a text field until it is empty."""
        s = self.session
        s.key("End")
        self.xdotool("key", "--delay", "8", "--repeat", str(presses), "BackSpace")
        s.wait_screen(field_holds(0, start, rect, background), what="the text field to be empty")

    def type_into(self, rect, start, background, text, holds):
        """Types text into a field, which then holds its first holds characters."""
        s = self.session
        if text:
            self.xdotool("type", "--delay", "25", text)
        s.wait_screen(field_holds(holds, start, rect, background), what="%r in the text field" % text[:holds])

    def enter_path(self, name):
        """Replaces the selector's proposed path with name (relative to the editor's folder) and confirms."""
        s = self.session
        s.wait_screen(selector_shown, what="the file selector")
        self.clear_field(PATH_FIELD, 471, harness.GUI_BG, len(s.folder) + 40)
        self.type_into(PATH_FIELD, 471, harness.GUI_BG, name, len(name))
        s.key("Return")

    def edit_caption(self, text):
        """Answers the caption editor: None keeps the proposed caption, else the text replaces it."""
        s = self.session
        s.wait_screen(caption_editor_shown, what="the caption editor")
        if text is not None:
            self.clear_field(CAPTION_FIELD, 1070, 0x000000, 40)
            self.type_into(CAPTION_FIELD, 1070, 0x000000, text, min(len(text), 24))
        s.key("Return")

    def export_program(self, name, typed, size):
        """Export C64exe through the caption editor (typed: as edit_caption takes it) and the file selector;
        returns the path of the program once it holds size bytes, ready for a C64 to load and RUN."""
        self.press_button(EXPORT_EXE, "Export C64exe")
        self.edit_caption(typed)
        self.enter_path(name)
        self.wait_file(name + ".prg", size, "the program " + name)
        return self.path(name + ".prg")

    def press_button(self, button, what):
        """Clicks a panel button, held until it is drawn pressed so that the click cannot be missed."""
        s = self.session
        x, y, w, h = button
        s.move(x + w // 2, y + h // 2)
        up = face(s.screenshot(), button)
        s.click(x + w // 2, y + h // 2, until=lambda sc: face(sc, button) != up, what="the %s button pressed" % what)
        s.move_away()

    def answer_alert(self, letter, what):
        s = self.session
        s.wait_screen(alert_only, what=what)
        s.key(letter)

    def save_as(self, name):
        """Save Picture as name.pxb, a new file; returns its pixels, row by row."""
        s = self.session
        s.key("s")
        self.enter_path(name)
        path = self.path(name + ".pxb")
        wait_for(lambda: os.path.exists(path), what=name + ".pxb to be written")
        s.wait_screen(no_box, what="the selector to close after saving")
        return pxb_picture(unpack(read_bytes(path)))[1]

    def answer_load_anyway(self, letter):
        """Answers the question Load Picture asks over a picture not saved."""
        from test_palette_png import alert_says  # it imports this module
        s = self.session
        screen = s.wait_screen(alert_only, what="the question before an unsaved picture is replaced")
        for text in ("The picture is not saved.", "Load anyway?"):
            if not alert_says(screen, text):
                self.fail("the question does not say %r (screen saved in %s)" % (text, s.save_failure_screenshot()))
        s.key(letter)

    def load_refused(self, name, painted, dismiss="Return", check=None):
        """Load Picture of a file that must be refused over the painted, unsaved picture: the question
        answered Yes, the alert (passing check(screen) when given) dismissed, the painted picture stays and the
        editor runs on."""
        s = self.session
        s.key("l")
        self.enter_path(name)
        self.answer_load_anyway("y")
        screen = s.wait_screen(alert_only, what="the alert about " + name)
        if check:
            check(screen)
        s.key(dismiss)
        s.wait_screen(no_box, what="the alert to close")
        self.wait_view(painted, "the picture unchanged after " + name)
        s.assert_running("the alert about " + name)

    def wait_file(self, name, size, what):
        path = self.path(name)
        wait_for(lambda: os.path.exists(path) and os.path.getsize(path) == size, timeout=10,
                 what="%s: %s of %d bytes" % (what, name, size))
        self.session.wait_screen(no_box, what="the boxes to close after " + what)
        return read_bytes(path)

    def assert_no_temporary_files(self):
        left = [name for name in os.listdir(self.session.folder) if ".tmp-" in name]
        self.assertEqual(left, [], "temporary files left behind")

    def paint_stroke(self, row, x0, x1):
        """A pen stroke of diameter 8 from (x0, row) to (x1, row) in steps of 2; returns the pixels it paints."""
        s = self.session
        s.drag(1, [screen_of(x, row) for x in range(x0, x1 + 1, 2)])
        s.move_away()
        return stamps([(x, row) for x in range(x0, x1 + 1)])

    def wait_view(self, expected, what):
        """Waits for the view to show the picture given as colour numbers."""
        colours = in_colours(expected)
        try:
            return self.session.wait_screen(lambda sc: view_picture(sc) == colours, what=what)
        except AssertionError as error:
            shown = view_picture(self.session.screenshot())
            raise AssertionError("%s; %s" % (error, differences(shown, colours))) from None

    def quit(self):
        s = self.session
        s.move_away()
        s.key("Escape")
        self.answer_alert("y", "the quit question")
        self.assertEqual(s.wait_exit(), 0)


class SaveAndReopen(FileTest):

    def test_save_overwrite_question_and_reopen_at_start(self):
        s = self.start()
        s.key("F2")  # pen of diameter 8
        first = self.paint_stroke(50, 40, 60)
        self.wait_view(picture_with(first), "the first stroke")

        s.key("s")
        self.enter_path("pic")  # the extension is added
        path = self.path("pic.pxb")
        wait_for(lambda: os.path.exists(path), what="pic.pxb to be written")
        s.wait_screen(no_box, what="the selector to close after saving")
        saved = read_bytes(path)
        stream = unpack(saved)
        self.assertEqual(len(stream), PXB_SIZE)
        border, picture, strip = pxb_picture(stream)
        self.assertEqual((border, strip), (DARK_GREY, [0, 0, 0]))
        self.assertEqual(picture, picture_with(first), differences(picture, picture_with(first)))
        self.assert_no_temporary_files()

        second = self.paint_stroke(80, 100, 120)
        self.wait_view(picture_with(first | second), "the second stroke")

        # Saving to the same name asks first; No leaves the file alone and opens the selector again.
        s.key("s")
        self.enter_path("pic")
        self.answer_alert("n", "the overwrite question")
        s.wait_screen(selector_shown, what="the selector again after No")
        self.assertEqual(read_bytes(path), saved, "No to the overwrite question changed the file")
        s.key("Return")  # the proposed path is the same file
        self.answer_alert("y", "the overwrite question asked again")
        wait_for(lambda: read_bytes(path) != saved, what="pic.pxb to be rewritten")
        s.wait_screen(no_box, what="the boxes to close after overwriting")
        border, picture, strip = pxb_picture(unpack(read_bytes(path)))
        expected = picture_with(first | second)
        self.assertEqual(picture, expected, differences(picture, expected))
        self.assert_no_temporary_files()
        self.quit()
        with open(os.path.join(s.folder, "Pixolith.cfg")) as f:
            self.assertIn("savepath = " + path + "\n", f.read())

        # The next start in the same folder opens the picture saved last.
        s = self.start(folder=s.folder)
        self.wait_view(expected, "the saved picture at the next start")
        self.quit()


class CommandLine(FileTest):

    def test_hires_data_file_given_on_the_command_line(self):
        # A bitmap of random bits and random colour pairs: a cell, a row or a bit taken from the wrong place
        # shows up somewhere. The border byte has a high nybble the border must ignore.
        chance = random.Random(64)
        bitmap = bytes(chance.randrange(256) for _ in range(8000))
        colours = bytes(chance.randrange(256) for _ in range(1000))
        block = bitmap + colours + bytes([0xF2])
        folder = self.private_folder()
        with open(os.path.join(folder, "given.prg"), "wb") as f:
            f.write(bytes([0x00, 0x20]) + block)

        s = self.start(args=[os.path.join(folder, "given.prg")])
        expected, [border] = decode_hires(block)
        self.assertEqual(border, 2)
        screen = self.wait_view(expected, "the picture of the data file")
        self.assertEqual({p: "%06X" % screen.pixel(*p) for p in FRAME}, {p: "%06X" % PALETTE[2] for p in FRAME},
                         "the border frame is not in the file's border colour")
        self.quit()


class ExportData(FileTest):

    def test_hires_and_afli_data_files(self):
        s = self.start()
        marks = {(100, 60), (101, 61), (107, 60), (300, 190)}  # one pixel each with the pen of diameter 1
        for x, y in sorted(marks):
            s.click(*screen_of(x, y), until=lambda sc: sc.pixel(*screen_of(x, y)) == PALETTE[WHITE],
                    what="a white pixel at (%d, %d)" % (x, y))
        s.move_away()
        picture = picture_with(marks)
        self.wait_view(picture, "the painted pixels")

        # A name typed without an extension gets ".prg"; one with another extension gets it added.
        for mode, typed, name, size, address, decode, expected, colours in [
                ("hires", "hires", "hires.prg", HIRES_PRG, 0x20, decode_hires, picture, [DARK_GREY]),
                ("AFLI", "afli.data", "afli.data.prg", AFLI_PRG, 0x40, decode_afli, as_afli(picture),
                 [DARK_GREY, 0, 0, 0])]:
            with self.subTest(mode=mode):
                if mode == "AFLI":
                    self.press_button(AFLI_BUTTON, "AFLI")
                    s.wait_screen(lambda sc: face(sc, AFLI_BUTTON) == AFLI_ON, what="the AFLI button on")
                self.press_button(EXPORT_BMP, "Export C64bmp")
                self.enter_path(typed)
                data = self.wait_file(name, size, "the %s export" % mode)
                self.assertEqual(data[:2], bytes([0x00, address]))
                shown, border_and_strip = decode(data[2:])
                self.assertEqual(border_and_strip, colours)
                self.assertEqual(shown, expected, differences(in_colours(shown), in_colours(expected)))
        self.assert_no_temporary_files()
        self.quit()


def caption_block(text):
    """The 40-byte caption block: blanks centring the text in 24 columns, the text upper-cased, zeros."""
    block = b" " * ((24 - len(text)) // 2) + text.upper().encode() if text else b""
    return block + bytes(40 - len(block))


class ExportExecutable(vice.ShownOnVice, FileTest):

    def test_captions_in_every_mode(self):
        s = self.start()
        s.click(*screen_of(200, 100), until=lambda sc: sc.pixel(*screen_of(200, 100)) == PALETTE[WHITE],
                what="a white pixel")
        s.move_away()
        picture = picture_with({(200, 100)})
        # Each mode's program: its size, where its caption block starts (its data block follows), how the
        # data block reads, the picture it holds.
        modes = {"hires": (HIRES_EXE, 473, decode_hires, picture),
                 "multicolour": (MC_EXE, 473, decode_multicolour, as_wide(picture)),
                 "afli": (AFLI_EXE, 729, decode_afli, as_afli(picture))}
        # The caption editor proposes the file name the selector will propose; what it holds when it closes
        # is the caption, kept for the next export. The field takes 24 characters.
        shown_on_vice = []
        for name, typed, caption, mode in [
                ("kept", None, "untitled.prg", "hires"),
                ("hello", "hello c64", "hello c64", "hires"),
                ("long", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx", "hires"),
                ("empty", "", "", "hires"),
                ("wide", "wide pic", "wide pic", "multicolour"),
                ("afli", "afli pic", "afli pic", "afli")]:
            with self.subTest(file=name):
                if mode == "multicolour":  # B blue: the program shows it where bit pairs are 00
                    s.key("m")
                    s.wait_screen(lambda sc: face(sc, MC_BUTTON) == AFLI_ON, what="the MC button on")
                    s.key("6", ["shift", "alt"], until=lambda sc: sc.pixel(*B_SWATCH) == PALETTE[BLUE],
                          what="B blue")
                if mode == "afli":  # AFLI mode leaves multicolour mode
                    self.press_button(AFLI_BUTTON, "AFLI")
                    s.wait_screen(lambda sc: face(sc, AFLI_BUTTON) == AFLI_ON, what="the AFLI button on")
                size, at, decode, expected = modes[mode]
                data = read_bytes(self.export_program(name, typed, size))
                self.assertEqual(data[:len(EXE_START)], EXE_START)
                self.assertEqual(data[at:at + 40], caption_block(caption))
                shown, colours = decode(data[at + 40:])
                self.assertEqual(shown, expected, differences(in_colours(shown), in_colours(expected)))
                if mode == "multicolour":
                    self.assertEqual(colours, [BLUE, DARK_GREY], "B and the border")
                shown_on_vice.append((name, mode == "afli", expected, caption))
        self.check_on_vice(shown_on_vice)
        # The multicolour program reads back by its viewer, in AFLI mode too: multicolour mode, B and the picture.
        s.key("l")
        self.enter_path("wide.prg")
        s.wait_screen(lambda sc: face(sc, MC_BUTTON) == AFLI_ON and sc.pixel(*B_SWATCH) == PALETTE[BLUE],
                      what="multicolour mode and B back from the program")
        self.wait_view(as_wide(picture), "the multicolour program's picture")
        self.quit()

    def test_imported_photograph_on_vice(self):
        s = self.start()
        photograph = self.path("wizard.png")
        made = run_command(["convert", "wizard:", "-resize", "320x200!", photograph], s.env, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        # The converter's picture of the photograph, in the editor's colours.
        converted = run_command([os.environ["PIXOLITH_CONVERT"], photograph, self.path("converted.png")], s.env,
                                capture_output=True, text=True)
        self.assertEqual(converted.returncode, 0, converted.stderr)
        picture = [PALETTE.index(rgb) for row in vice.read_png(self.path("converted.png")) for rgb in row]

        s.key("l")
        self.enter_path("wizard.png")
        self.wait_view(picture, "the imported photograph")
        # Its colours in the middle of the view would pass for a box: the boxes have gone when it shows whole.
        self.press_button(EXPORT_EXE, "Export C64exe")
        self.edit_caption("The wizard")
        self.enter_path("wizard")
        wait_for(lambda: os.path.exists(self.path("wizard.prg")) and os.path.getsize(self.path("wizard.prg")) ==
                 HIRES_EXE, timeout=10, what="the program wizard.prg")
        self.wait_view(picture, "the photograph after the export")
        self.check_on_vice([("wizard", False, picture, "The wizard")])
        self.quit()

    def check_on_vice(self, programs):
        """Runs the programs on VICE's C64, all at once: each frame must show the picture, the border dark
        grey and the caption."""
        frames = [(self.path(name + ".prg"), self.path(name + "-frame.png")) for name, _, _, _ in programs]
        chargen = self.path("chargen.bin")
        vice.run_programs(frames, chargen=chargen)
        with open(chargen, "rb") as f:
            glyphs = f.read()
        for (name, afli, expected, caption), (_, frame) in zip(programs, frames):
            with self.subTest(program=name):
                self.assert_shows(frame, expected, DARK_GREY, caption, afli, glyphs)


class LoadFailures(FileTest):

    def test_files_too_short_leave_the_picture_alone(self):
        s = self.start()
        # One byte short of each layout, and files that are no picture at all.
        cases = [("three.prg", bytes([0x00, 0x20, 0x00]), "o"),
                 ("cut.prg", bytes([0x00, 0x20]) + bytes(HIRES_PRG - 3), "Return"),
                 ("cutexe.prg", EXE_START + bytes(HIRES_EXE - 1 - len(EXE_START)), "o"),
                 ("junk.pxb", b"no picture", "Return"),
                 ("cut.pxb", pack(bytes([DARK_GREY]) + bytes([WHITE]) * (PXB_SIZE - 2)), "o")]
        for name, content, _ in cases:
            with open(self.path(name), "wb") as f:
                f.write(content)
        self.assertEqual(len(unpack(read_bytes(self.path("cut.pxb")))), PXB_SIZE - 1)

        s.key("F2")
        painted = picture_with(self.paint_stroke(70, 30, 50))
        self.wait_view(painted, "the stroke")
        for name, _, dismiss in cases:
            with self.subTest(file=name):
                self.load_refused(name, painted, dismiss)
        # A load that failed left no undo step behind: the first undo takes the stroke away.
        s.key("z", ["ctrl"])
        self.wait_view(picture_with(()), "the stroke undone")
        self.quit()
        # Nor did the file become the current one, which the next start would try to open again.
        with open(os.path.join(s.folder, "Pixolith.cfg")) as f:
            saved = [line for line in f if line.startswith("savepath = ")]
        self.assertEqual(len(saved), 1)
        for name, _, _ in cases:
            self.assertNotIn(name, saved[0])


if __name__ == "__main__":
    harness.run()
