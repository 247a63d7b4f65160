"""The command-line converter as a process: a photograph converted to a .pxb is the very picture file the
editor saves after importing the same photograph through its file selector; and what the shell sees of it
without a display: exit statuses, which output a message goes to, and no file but the one asked for."""

import os
import shutil
import tempfile
import unittest

import harness
from harness import run_command, wait_for
from test_files import DARK_GREY, PXB_SIZE, FileTest, no_box, pack, pxb_picture, read_bytes, unpack

CONVERT = os.environ.get("PIXOLITH_CONVERT", "")
USAGE = "usage: pixolith-convert [options] INPUT OUTPUT"


def require_converter():
    if not CONVERT or not os.path.exists(CONVERT):
        raise AssertionError("PIXOLITH_CONVERT does not name the built converter")


def convert(arguments, env):
    """Runs the converter to its end (or fails the test after harness.COMMAND_TIMEOUT seconds)."""
    return run_command([CONVERT] + list(arguments), env, capture_output=True, text=True)


class SameAsTheEditor(FileTest):

    def setUp(self):
        require_converter()
        super().setUp()

    def test_photograph_to_pxb_is_the_file_the_editor_saves(self):
        s = self.start()
        photograph = self.path("rose.png")
        made = run_command(["convert", "rose:", "-resize", "320x200!", photograph], s.env, capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)

        converted = convert([photograph, self.path("command.pxb")], s.env)
        self.assertEqual((converted.returncode, converted.stdout, converted.stderr), (0, "", ""))
        stream = unpack(read_bytes(self.path("command.pxb")))
        self.assertEqual(len(stream), PXB_SIZE)
        border, picture, _ = pxb_picture(stream)
        self.assertEqual(border, DARK_GREY, "an imported image gets a dark grey border")

        # The editor at its defaults (clash mode SET, the built-in colours) imports the same photograph ...
        s.key("l")
        self.enter_path("rose.png")
        self.wait_view(picture, "the imported photograph as the converter converted it")
        # ... and saves it.
        s.key("s")
        self.enter_path("editor")
        saved = self.path("editor.pxb")
        wait_for(lambda: os.path.exists(saved), what="editor.pxb to be written")
        s.wait_screen(no_box, what="the selector to close after saving")
        self.assertEqual(unpack(read_bytes(saved)), stream, "the two picture files differ")
        self.quit()


class WithoutADisplay(unittest.TestCase):
    """The converter alone, with DISPLAY unset: it needs no X server."""

    def setUp(self):
        require_converter()
        self.folder = tempfile.mkdtemp(prefix="pixolith-e2e-convert-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        self.picture = self.path("pic.pxb")
        with open(self.picture, "wb") as f:  # a border and 64000 pixels of colour 6, no strip colours
            f.write(pack(bytes([11]) + bytes([6]) * 64000 + bytes(3)))

    def path(self, name):
        return os.path.join(self.folder, name)

    def test_exit_statuses_and_where_the_messages_go(self):
        missing, out = self.path("missing.pxb"), self.path("out.prg")
        # arguments, exit status, the start of the output, the start of the error output, its lines
        cases = [
            (["--help"], 0, USAGE, "", 0),
            (["--version"], 0, "pixolith-convert 1.29\n", "", 0),
            (["--bogus", self.picture, out], 2, "", 'pixolith-convert: unknown option "--bogus"\n' + USAGE, 2),
            (["--clash", "9", self.picture, out], 2, "", "pixolith-convert: --clash takes a whole number", 2),
            ([self.picture], 2, "", "pixolith-convert: give one INPUT and one OUTPUT file\n" + USAGE, 2),
            ([missing, out], 1, "", 'pixolith-convert: cannot read "%s": ' % missing, 1),
            ([self.picture, self.path("gone/out.prg")], 1, "", "pixolith-convert: cannot write", 1),
        ]
        for arguments, status, said, complaint, lines in cases:
            with self.subTest(arguments=arguments):
                result = convert(arguments, self.env)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertTrue(result.stdout.startswith(said), result.stdout)
                self.assertTrue(result.stderr.startswith(complaint), result.stderr)
                self.assertEqual(result.stderr.count("\n"), lines, result.stderr)
                self.assertEqual(sorted(os.listdir(self.folder)), ["pic.pxb"], "a file was left behind")

    def test_only_the_output_is_written_and_an_existing_one_only_with_force(self):
        out = self.path("out.prg")
        result = convert([self.picture, out], self.env)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        written = read_bytes(out)
        self.assertEqual((len(written), written[:2]), (9003, bytes([0x00, 0x20])))
        self.assertEqual(written[2 + 8000:2 + 9000], bytes([0x66]) * 1000, "every cell is blue alone")
        self.assertEqual(sorted(os.listdir(self.folder)), ["out.prg", "pic.pxb"], "no settings file, no leftovers")

        with open(out, "wb") as f:
            f.write(b"kept")
        result = convert(["--afli", self.picture, out], self.env)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, 'pixolith-convert: cannot write "%s": it exists; use --force\n' % out)
        self.assertEqual(read_bytes(out), b"kept")
        result = convert(["--afli", "--force", self.picture, out], self.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_bytes(out)[:2], bytes([0x00, 0x40]), "the AFLI data file loads at $4000")

    def test_hostile_inputs_names_of_any_characters_and_multicolour_files(self):
        fifo = self.path("pipe.pxb")
        os.mkfifo(fifo)
        result = convert([fifo, self.path("never.prg")], self.env)  # must not wait for a writer
        self.assertEqual((result.returncode, result.stderr),
                         (1, 'pixolith-convert: cannot read "%s": It is not a regular file.\n' % fifo))
        os.remove(fifo)

        folder = self.path("Ordner-ß-图")
        os.mkdir(folder)
        wide = os.path.join(folder, "Straße-🎨.koa")
        result = convert(["--multicolour", "--background", "9", "--", self.picture, wide], self.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.listdir(folder), ["Straße-🎨.koa"], "written under its own name")
        koala = read_bytes(wide)
        self.assertEqual((len(koala), koala[:2], koala[10002]), (10003, bytes([0x00, 0x60]), 9))
        result = convert([wide, self.path("back.pxb")], self.env)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(unpack(read_bytes(self.path("back.pxb")))[PXB_SIZE:], b"PXMC" + bytes([1, 9]))


if __name__ == "__main__":
    harness.run()
