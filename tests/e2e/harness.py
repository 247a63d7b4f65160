"""Drives the real editor under Xvfb: start it, send mouse and keys, read screenshots and files."""

import ctypes
import ctypes.util
import os
import resource
import select
import shutil
import subprocess
import tempfile
import time
import unittest

EDITOR = os.environ.get("PIXOLITH_BIN", "")
SEND_CLOSE = os.environ.get("SEND_CLOSE", "")
TITLE = "Pixolith 1.29 - Hires Bitmap Editor for C64 - Tolvane"
# Screenshots of failed waits are kept here; everything else a test makes goes with its folder.
FAILURE_DIR = os.environ.get("PIXOLITH_E2E_FAILURES", tempfile.gettempdir())

COMMAND_TIMEOUT = 20.0  # xdotool, import and the close request answer in well under a second
PROCESS_TIMEOUT = 5.0   # for Xvfb and the editor to end after terminate() or kill()
HOLD = 0.1              # a mouse button held without an observable effect: several 20 ms ticks

GUI_BG, GUI_MG, GUI_FG = 0x352879, 0x70A4B2, 0x6C5EB5  # colours 6, 3 and 14 of the editor's boxes
TOOLBAR_BACK, TOOLBAR_INK = 0xA0A0A0, 0x202020

# Tool-bar pixels, from its corner, that tell the dither patterns apart. The icon of pattern 0 is the square
# (30, 8)-(36, 14); pattern 1 the squares (30, 8)-(33, 11) and (34, 12)-(37, 15); pattern 2 the squares
# (34, 8)-(37, 11) and (30, 12)-(33, 15). Each tuple says which of the pixels show ink.
DITHER_PIXELS = [(31, 9), (35, 9), (31, 13), (35, 13), (37, 15)]
DITHER_ICONS = {(1, 1, 1, 1, 0): 0, (1, 0, 0, 1, 1): 1, (0, 1, 1, 0, 0): 2}


def wait_for(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls until predicate() returns something true; returns it, or fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


def run_command(command, env, **options):
    """subprocess.run with a time limit: a command that hangs fails the test instead of stopping it."""
    try:
        return subprocess.run(command, env=env, timeout=COMMAND_TIMEOUT, **options)
    except subprocess.TimeoutExpired:
        raise AssertionError("%s did not finish within %g s" % (" ".join(command), COMMAND_TIMEOUT)) from None


def stop(process):
    """Ends a process this harness started, by its own handle: terminate, then kill."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(PROCESS_TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(PROCESS_TIMEOUT)


class EditorExited(AssertionError):
    """The editor ended before its window appeared."""


def start_xvfb(width, height, timeout=30.0):
    """Starts Xvfb on a display number it chooses itself; returns the process and the display name."""
    read_end, write_end = os.pipe()
    try:
        process = subprocess.Popen(
            # -noreset: without it the server resets when its last client leaves, and an editor started
            # during the reset cannot open the display
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        os.close(write_end)
    try:
        number = read_line(read_end, timeout)
    finally:
        os.close(read_end)
    if not number.isdigit():
        stop(process)
        raise AssertionError("Xvfb did not start (it wrote %r as its display number)" % number)
    return process, ":" + number


def read_line(fd, timeout):
    """Reads from a pipe up to the first newline or its end, for at most timeout seconds."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([fd], [], [], remaining)[0]:
            break
        chunk = os.read(fd, 64)
        if not chunk:
            break
        data += chunk
    return data.split(b"\n")[0].decode(errors="replace").strip()


class _XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as a screenshot reads it."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XConnection:
    """A connection of our own to the X server: screenshots in a few milliseconds, without a subprocess,
    so that a wait polls fast enough to release a held button before the editor repeats its action."""

    ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2

    def __init__(self, display):
        self.xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(_XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.connection = self.xlib.XOpenDisplay(display.encode())
        if not self.connection:
            raise AssertionError("cannot connect to the X display " + display)
        self.root = self.xlib.XDefaultRootWindow(self.connection)

    def capture(self, width, height):
        """The screen as 8-bit RGB bytes, row by row."""
        image = self.xlib.XGetImage(self.connection, self.root, 0, 0, width, height, self.ALL_PLANES,
                                    self.Z_PIXMAP)
        if not image:
            raise AssertionError("the X server gave no screenshot")
        try:
            head = image.contents
            if head.bits_per_pixel != 32:
                raise AssertionError("a screenshot of %d bits a pixel" % head.bits_per_pixel)
            raw = ctypes.string_at(head.data, head.bytes_per_line * height)
        finally:
            self.xlib.XDestroyImage(image)
        if head.bytes_per_line != 4 * width:
            raw = b"".join(raw[y * head.bytes_per_line:y * head.bytes_per_line + 4 * width] for y in range(height))
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = raw[2::4], raw[1::4], raw[0::4]  # pixels are B, G, R, unused
        return bytes(rgb)

    def close(self):
        if self.connection:
            self.xlib.XCloseDisplay(self.connection)
            self.connection = None


class Screen:
    """A screenshot of the whole X screen as 8-bit RGB."""

    def __init__(self, data, width, height):
        if len(data) != 3 * width * height:
            raise AssertionError("a screenshot of %d bytes, not %d" % (len(data), 3 * width * height))
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return (self.data[i] << 16) | (self.data[i + 1] << 8) | self.data[i + 2]

    def count(self, x0, y0, x1, y1, colour):
        """Pixels of one colour in the rectangle [x0, x1) x [y0, y1)."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.pixel(x, y) == colour)


def magnification(window_w):
    """The editing view is 320 picture pixels wide plus a border of 10 on each side."""
    return (window_w - 20) // 320


def toolbar_position(window_w):
    """Where the tool bar stands; magnification 2 has a compact layout."""
    m = magnification(window_w)
    palette_y = 20 + 201 * m                # below the view and the preview's border
    palette_h = 200 * m // 16
    if m < 3:
        return 340, palette_y + palette_h + 10
    return 330 + 8 * m, palette_y + palette_h + 10 * m


def dither_mode(screen, toolbar):
    """The dither pattern the tool bar at toolbar = (x, y) shows: 0, 1, 2, or None for no known icon."""
    inked = tuple(int(screen.pixel(toolbar[0] + x, toolbar[1] + y) == TOOLBAR_INK) for x, y in DITHER_PIXELS)
    return DITHER_ICONS.get(inked)


class Session:
    """An Xvfb server and one editor running in a private folder with its own configuration.

    The folder is made here and removed at close(), unless the caller passed its own. With address_space
    the editor may map no more than that many bytes."""

    def __init__(self, width=1920, height=1080, args=(), folder=None, drawn=True, address_space=None):
        self.width, self.height = width, height
        self.address_space = address_space
        self.editor = self.xvfb = self.log = self.x = None
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="pixolith-e2e-")
        try:
            self.xvfb, self.display = start_xvfb(width, height)
            self.env = dict(os.environ, DISPLAY=self.display)
            wait_for(lambda: self.run_ok(["xdotool", "getmouselocation"]), what="Xvfb")
            self.start_editor(args, drawn)
        except BaseException:
            self.close()
            raise

    # ------------------------------------------------------------ processes

    def start_editor(self, args=(), drawn=True):
        """Starts the editor and waits for its window; drawn=False for a start that asks something before the
        panel is drawn."""
        executable = os.path.join(self.folder, "Pixolith")
        if not os.path.exists(executable):
            shutil.copy(EDITOR, executable)
            shutil.copytree(os.path.join(os.path.dirname(EDITOR), "palettes"),
                            os.path.join(self.folder, "palettes"), dirs_exist_ok=True)
        # On a loaded machine the library's first connection to a fresh X server has been seen to fail
        # now and then; a second start tells that apart from an editor that cannot start at all.
        for attempt in (1, 2):
            if self.log:
                self.log.close()
            self.log = open(os.path.join(self.folder, "editor.log"), "w")
            self.editor = subprocess.Popen([executable] + list(args), cwd=self.folder, env=self.env,
                                           stdout=self.log, stderr=subprocess.STDOUT,
                                           preexec_fn=self.limit_address_space if self.address_space else None)
            try:
                self.window = wait_for(self.find_window, timeout=30, what="the editor's window")
                break
            except EditorExited:
                if attempt == 2:
                    raise
        self.focus()
        if drawn:
            self.wait_drawn()

    def limit_address_space(self):
        """Runs in the editor's process before the editor starts."""
        resource.setrlimit(resource.RLIMIT_AS, (self.address_space, self.address_space))

    def wait_drawn(self):
        """Waits for the tool bar, which start-up draws after the view, the preview and the panel."""
        def drawn(screen):
            # the window can show up before it has its final size: its layout is read anew each time
            tx, ty = toolbar_position(self.geometry()[0])
            return screen.count(tx, ty, tx + 22, ty + 22, TOOLBAR_BACK) > 100
        self.wait_screen(drawn, timeout=30, what="the first drawing of the window")

    def find_window(self):
        if self.exited():
            raise EditorExited("the editor exited at start with status %d: %s"
                               % (self.editor.returncode, self.log_text()))
        out = self.run(["xdotool", "search", "--name", "Pixolith"]).split()
        for wid in out:
            if self.run(["xdotool", "getwindowname", wid]).strip() == TITLE:
                return wid
        return None

    def log_text(self):
        self.log.flush()
        with open(os.path.join(self.folder, "editor.log")) as log:
            return log.read()

    def focus(self):
        self.run(["xdotool", "windowfocus", self.window])

    def exited(self):
        return self.editor.poll() is not None

    def wait_exit(self, timeout=10.0):
        wait_for(self.exited, timeout, what="the editor to exit")
        return self.editor.returncode

    def assert_running(self, after):
        """Fails when the editor has ended or its window is gone."""
        if self.exited():
            raise AssertionError("the editor exited with status %d after %s; its output: %r"
                                 % (self.editor.returncode, after, self.log_text()))
        name = self.run(["xdotool", "getwindowname", self.window]).strip()
        if name != TITLE:
            raise AssertionError("the editor's window is gone after %s" % after)

    def close(self):
        try:
            if self.x:
                self.x.close()  # before the server goes
            stop(self.editor)
            stop(self.xvfb)
        finally:
            if self.log:
                self.log.close()
            if self.own_folder:
                shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, command):
        return run_command(command, self.env, capture_output=True, text=True).stdout

    def run_ok(self, command):
        return run_command(command, self.env, capture_output=True).returncode == 0

    # ------------------------------------------------------------ window

    def geometry(self):
        out = self.run(["xdotool", "getwindowgeometry", self.window])
        if "Geometry:" not in out:
            raise AssertionError("the editor's window has no geometry (exited: %s)" % self.exited())
        size = out.split("Geometry:")[1].split()[0]
        w, h = size.split("x")
        return int(w), int(h)

    def screenshot(self):
        if self.x is None:
            self.x = XConnection(self.display)
        return Screen(self.x.capture(self.width, self.height), self.width, self.height)

    def save_failure_screenshot(self):
        """Keeps the screen of a failed wait outside the test's folder, which is removed; returns the path."""
        handle, path = tempfile.mkstemp(prefix="pixolith-e2e-failed-", suffix=".png", dir=FAILURE_DIR)
        os.close(handle)
        run_command(["import", "-display", self.display, "-window", "root", path], self.env)
        return path

    def wait_screen(self, predicate, timeout=10.0, what="the screen", interval=0.1):
        """Takes screenshots until predicate(screen) holds; returns that screenshot."""
        def check():
            screen = self.screenshot()
            return screen if predicate(screen) else None
        try:
            return wait_for(check, timeout, interval=interval, what=what)
        except AssertionError:
            path = self.save_failure_screenshot()
            raise AssertionError("timed out waiting for %s (screen saved in %s)" % (what, path)) from None

    def keep_screen(self, predicate, seconds=1.0, what="the screen"):
        """Takes screenshots for the given time and fails at the first on which predicate(screen) is false."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            screen = self.screenshot()
            if not predicate(screen):
                path = self.save_failure_screenshot()
                raise AssertionError("%s did not last (screen saved in %s)" % (what, path))
            time.sleep(0.05)

    def send_close_request(self):
        run_command([SEND_CLOSE, self.window], self.env, check=True)

    # ------------------------------------------------------------ input

    def key(self, name, modifiers=(), until=None, what="the effect of the key"):
        """Presses a key, holding modifiers long enough for the editor to see them. One xdotool run presses
        and releases the key, so that on a busy machine a slow start of a second process cannot hold it
        into the server's auto-repeat. The editor reads the modifiers when it handles the key: with until,
        they stay down until the editor shows the effect (the screenshot is returned)."""
        if until is not None and modifiers:
            self.run(["xdotool"] + [word for m in modifiers for word in ("keydown", m, "sleep", "0.05")])
            try:
                self.run(["xdotool", "keydown", name, "sleep", "0.1", "keyup", name])
                return self.wait_screen(until, what=what)
            finally:
                self.run(["xdotool"] + [word for m in reversed(modifiers) for word in ("keyup", m)])
                time.sleep(0.05)
        command = ["xdotool"]
        for modifier in modifiers:
            command += ["keydown", modifier, "sleep", "0.08"]
        command += ["keydown", name, "sleep", "0.1", "keyup", name]
        if modifiers:
            command += ["sleep", "0.5"]  # held on after the key (modifiers do not repeat) for a busy editor
        for modifier in reversed(modifiers):
            command += ["keyup", modifier]
        self.run(command)
        time.sleep(0.05)
        return self.wait_screen(until, what=what) if until is not None else None

    def move(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)])
        time.sleep(0.06)

    def press(self, button, until=None, what="the effect of the press"):
        """Presses a mouse button and keeps it down: until predicate(screen) holds when one is given
        (the screenshot is returned), else for a few ticks of the editor."""
        self.run(["xdotool", "mousedown", str(button)])
        if until is None:
            time.sleep(HOLD)
            return None
        # Short polls: a tool-bar button held beyond 280 ms repeats its action.
        return self.wait_screen(until, what=what, interval=0.01)

    def release(self, button):
        self.run(["xdotool", "mouseup", str(button)])
        time.sleep(0.06)

    def click(self, x, y, button=1, until=None, what="the effect of the click", modifiers=()):
        """Clicks at (x, y). With until, the button stays down until the editor shows the effect, so the
        click can be neither missed between two ticks nor held into a repeat; returns that screenshot."""
        for modifier in modifiers:
            self.run(["xdotool", "keydown", modifier])
            time.sleep(0.08)
        self.move(x, y)
        try:
            return self.press(button, until, what)
        finally:
            self.release(button)
            for modifier in modifiers:
                self.run(["xdotool", "keyup", modifier])
            if modifiers:
                time.sleep(0.05)

    def tap(self, x, y, until, what="the effect of the tap", button=1, attempts=3):
        """Clicks a button that repeats when held (the tool bar's pen and undo columns): press and release
        in one xdotool run, so the hold (120 ms, under the 280 ms before a repeat) does not depend on how
        fast screenshots come on a busy machine. A tap that fell between two ticks shows no effect within
        three seconds and is tapped again."""
        self.move(x, y)
        for attempt in range(attempts):
            self.run(["xdotool", "mousedown", str(button), "sleep", "0.12", "mouseup", str(button)])
            try:
                return self.wait_screen(until, timeout=3.0, what=what)
            except AssertionError:
                if attempt == attempts - 1:
                    raise

    def wheel(self, x, y, notches):
        """Turns the wheel: positive notches away from the user (button 4), negative toward (button 5)."""
        self.move(x, y)
        button = "4" if notches > 0 else "5"
        for _ in range(abs(notches)):
            self.run(["xdotool", "click", button])
            time.sleep(0.06)

    def drag(self, button, points, step_pause=0.06):
        """Presses at the first point, moves through the others, releases at the last."""
        self.move(*points[0])
        self.press(button)
        for point in points[1:]:
            self.move(*point)
            time.sleep(step_pause)
        self.release(button)

    def move_away(self):
        """Moves the pointer off the editing view, which takes the pen outline off it."""
        self.move(600, self.geometry()[1] - 20)


class EditorTest(unittest.TestCase):
    """A test with one Xvfb and editor per test, stopped by their own process ids afterwards."""

    desktop = (1920, 1080)
    args = ()
    settings = {}  # "settings" keys of a configuration file written before the editor starts

    def setUp(self):
        if not EDITOR or not os.path.exists(EDITOR):
            raise AssertionError("PIXOLITH_BIN does not name the built editor")
        folder = None
        if self.settings:
            folder = tempfile.mkdtemp(prefix="pixolith-e2e-")
            self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
            with open(os.path.join(folder, "Pixolith.cfg"), "w") as config:
                config.write("[settings]\n" + "".join("%s = %d\n" % item for item in self.settings.items()))
        self.session = Session(*self.desktop, args=self.args, folder=folder)
        self.addCleanup(self.session.close)

    def wait_alert(self):
        """Waits for an alert box in the middle of the window."""
        w, h = self.session.geometry()
        return self.session.wait_screen(lambda screen: alert_shown(screen, w, h), what="an alert box")

    def wait_no_box(self, what="the box to close"):
        w, h = self.session.geometry()
        return self.session.wait_screen(lambda screen: not box_shown(screen, w, h), what=what)

    def answer_quit(self, letter):
        """Waits for the quit question and answers it."""
        self.wait_alert()
        self.session.key(letter)

    def settle(self, after, attempts=3):
        """Proves the control panel still takes keys after an action: F9 must move the tool bar's dither
        icon on. An alert or a file selector the action opened takes F9 itself; it is closed with Esc first."""
        s = self.session
        s.assert_running(after)
        w, h = s.geometry()
        toolbar = toolbar_position(w)
        for _ in range(attempts):
            s.assert_running(after)
            shown = dither_mode(s.screenshot(), toolbar)
            self.assertIsNotNone(shown, "no dither icon on the tool bar after " + after)
            s.key("F9")
            screen = s.wait_screen(lambda sc: s.exited() or box_shown(sc, w, h) or
                                   dither_mode(sc, toolbar) == (shown + 1) % 3,
                                   what="the panel to take F9 after " + after)
            s.assert_running(after)
            if not box_shown(screen, w, h):
                return
            # the caption editor closes onto the file selector, which the next pass closes in turn
            shown_now = caption_editor_shown if caption_editor_shown(screen, w, h) else box_shown
            s.key("Escape")
            s.wait_screen(lambda sc: not shown_now(sc, w, h),
                          what="the box opened by %s to close on Esc" % after)
        self.fail("a box keeps coming back after " + after)


def fill_colour(screen, x, y, w, h):
    """The colour most of a button's inside shows: its background, or its text colour while pressed."""
    counts = {}
    for py in range(y + 3, y + h - 3):
        for px in range(x + 3, x + w - 3):
            colour = screen.pixel(px, py)
            counts[colour] = counts.get(colour, 0) + 1
    return max(counts, key=counts.get)


def alert_shown(screen, window_w, window_h):
    """Allegro's alert box stands in the middle of the window in the GUI background colour (palette 6)."""
    cx, cy = window_w // 2, window_h // 2
    return screen.count(cx - 50, cy - 12, cx + 50, cy + 12, GUI_BG) > 300


def box_shown(screen, window_w, window_h):
    """An alert or a file selector: the middle of the window shows the colours of the editor's boxes,
    which an empty picture in the view does not have; or the caption editor near the lower right corner."""
    cx, cy = window_w // 2, window_h // 2
    middle = sum(screen.count(cx - 60, cy - 20, cx + 60, cy + 20, c) for c in (GUI_BG, GUI_MG, GUI_FG))
    return middle > 400 or caption_editor_shown(screen, window_w, window_h)


def caption_editor_shown(screen, window_w, window_h):
    """The caption editor of the program export: a box of 230 x 60 at (w - 245, h - 100)."""
    x, y = window_w - 245, window_h - 100
    return screen.count(x + 5, y + 5, x + 225, y + 55, GUI_BG) > 2000


def run():
    unittest.main(verbosity=2)
