"""Drives the real editor under Xvfb: start it, send mouse and keys, read screenshots and files."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

EDITOR = os.environ.get("PIXOLITH_BIN", "")
SEND_CLOSE = os.environ.get("SEND_CLOSE", "")
TITLE = "Pixolith 1.29 - Hires Bitmap Editor for C64 - Tolvane"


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


class EditorExited(AssertionError):
    """The editor ended before its window appeared."""


def start_xvfb(width, height):
    """Starts Xvfb on a display number it chooses itself; returns the process and the display name."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        process.kill()
        raise AssertionError("Xvfb did not start")
    return process, ":" + number


class Screen:
    """A screenshot of the whole X screen as 8-bit RGB."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return (self.data[i] << 16) | (self.data[i + 1] << 8) | self.data[i + 2]

    def count(self, x0, y0, x1, y1, colour):
        """Pixels of one colour in the rectangle [x0, x1) x [y0, y1)."""
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if self.pixel(x, y) == colour)


class Session:
    """An Xvfb server and one editor running in a private folder with its own configuration."""

    def __init__(self, width=1920, height=1080, args=(), folder=None):
        self.width, self.height = width, height
        self.xvfb, self.display = start_xvfb(width, height)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.editor = None
        self.folder = folder or tempfile.mkdtemp(prefix="pixolith-e2e-")
        try:
            wait_for(lambda: self.run_ok(["xdotool", "getmouselocation"]), what="Xvfb")
            self.start_editor(args)
        except BaseException:
            self.close()
            raise

    # ------------------------------------------------------------ processes

    def start_editor(self, args=()):
        executable = os.path.join(self.folder, "Pixolith")
        if not os.path.exists(executable):
            shutil.copy(EDITOR, executable)
            shutil.copytree(os.path.join(os.path.dirname(EDITOR), "palettes"),
                            os.path.join(self.folder, "palettes"), dirs_exist_ok=True)
        # On a loaded machine the library's first connection to a fresh X server has been seen to fail
        # now and then; a second start tells that apart from an editor that cannot start at all.
        for attempt in (1, 2):
            self.log = open(os.path.join(self.folder, "editor.log"), "w")
            self.editor = subprocess.Popen([executable] + list(args), cwd=self.folder, env=self.env,
                                           stdout=self.log, stderr=subprocess.STDOUT)
            try:
                self.window = wait_for(self.find_window, timeout=30, what="the editor's window")
                break
            except EditorExited:
                self.log.close()
                if attempt == 2:
                    raise
        self.focus()
        # the first full drawing is done once the status texts and the view stand
        time.sleep(0.3)

    def find_window(self):
        if self.exited():
            with open(os.path.join(self.folder, "editor.log")) as log:
                raise EditorExited("the editor exited at start with status %d: %s"
                                   % (self.editor.returncode, log.read()))
        out = self.run(["xdotool", "search", "--name", "Pixolith"]).split()
        for wid in out:
            if self.run(["xdotool", "getwindowname", wid]).strip() == TITLE:
                return wid
        return None

    def focus(self):
        self.run(["xdotool", "windowfocus", self.window])

    def exited(self):
        return self.editor.poll() is not None

    def wait_exit(self, timeout=10.0):
        wait_for(self.exited, timeout, what="the editor to exit")
        return self.editor.returncode

    def close(self):
        if self.editor:
            self.log.close()
        for process in (self.editor, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def run(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def run_ok(self, command):
        return subprocess.run(command, env=self.env, capture_output=True).returncode == 0

    # ------------------------------------------------------------ window

    def geometry(self):
        out = self.run(["xdotool", "getwindowgeometry", self.window])
        size = out.split("Geometry:")[1].split()[0]
        w, h = size.split("x")
        return int(w), int(h)

    def screenshot(self):
        data = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "rgb:-"],
                              env=self.env, capture_output=True).stdout
        return Screen(data, self.width, self.height)

    def save_screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], env=self.env)

    def wait_screen(self, predicate, timeout=10.0, what="the screen"):
        """Takes screenshots until predicate(screen) holds; returns that screenshot."""
        def check():
            screen = self.screenshot()
            return screen if predicate(screen) else None
        try:
            return wait_for(check, timeout, interval=0.1, what=what)
        except AssertionError:
            path = os.path.join(self.folder, "failed.png")
            self.save_screenshot(path)
            raise AssertionError("timed out waiting for %s (screen saved in %s)" % (what, path))

    def send_close_request(self):
        subprocess.run([SEND_CLOSE, self.window], env=self.env, check=True)

    # ------------------------------------------------------------ input

    def key(self, name, modifiers=()):
        """Presses a key, holding modifiers long enough for the editor to see them."""
        for modifier in modifiers:
            self.run(["xdotool", "keydown", modifier])
            time.sleep(0.08)
        self.run(["xdotool", "keydown", name])
        time.sleep(0.1)
        self.run(["xdotool", "keyup", name])
        for modifier in modifiers:
            time.sleep(0.08)
            self.run(["xdotool", "keyup", modifier])
        time.sleep(0.05)

    def move(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y)])
        time.sleep(0.06)

    def press(self, button):
        self.run(["xdotool", "mousedown", str(button)])
        time.sleep(0.1)

    def release(self, button):
        self.run(["xdotool", "mouseup", str(button)])
        time.sleep(0.1)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.press(button)
        self.release(button)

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

    def setUp(self):
        if not EDITOR or not os.path.exists(EDITOR):
            raise AssertionError("PIXOLITH_BIN does not name the built editor")
        self.session = Session(*self.desktop, args=self.args)
        self.addCleanup(self.session.close)

    def wait_alert(self):
        """Waits for an alert box in the middle of the window."""
        w, h = self.session.geometry()
        return self.session.wait_screen(lambda screen: alert_shown(screen, w, h), what="an alert box")

    def answer_quit(self, letter):
        """Waits for the quit question and answers it."""
        self.wait_alert()
        self.session.key(letter)


def alert_shown(screen, window_w, window_h):
    """Allegro's alert box stands in the middle of the window in the GUI background colour (palette 6)."""
    cx, cy = window_w // 2, window_h // 2
    return screen.count(cx - 50, cy - 12, cx + 50, cy + 12, 0x352879) > 300


def run():
    unittest.main(verbosity=2)
