"""scripts/run-game.sh's last step (--run-dir: a run folder as it is, nothing built): the
script ends with the game's status, and when the game did not run, its last line says why.

Takes the built game as its argument; runs in the run folder (the working directory), whose
media the game reads. Each case runs in a folder of its own, where the game writes its
settings file."""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "run-game.sh")
GAME = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None

# Upper bound on any wait; reaching it fails the test, nothing is timed.
PATIENCE = 60.0
NO_DISPLAY = ("run-game: the game could not open its window: no display (DISPLAY is not set); "
              "run it in a desktop session or under xvfb-run (xvfb-run -a bash scripts/run-game.sh)")


def unused_display():
    """A display number no X server holds: neither its lock file nor its socket exists."""
    number = 4000
    while (os.path.exists("/tmp/.X%d-lock" % number)
           or os.path.exists("/tmp/.X11-unix/X%d" % number)):
        number += 1
    return ":%d" % number


class RunGameTest(unittest.TestCase):
    def run_script(self, game, display):
        """The script started on a run folder whose game is `game` (a path or a stand-in's
        shell text); its status, output and last line on standard error."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        target = os.path.join(folder.name, "brakmor")
        if os.path.isabs(game):
            os.symlink(game, target)
            os.symlink(os.path.join(os.getcwd(), "media"), os.path.join(folder.name, "media"))
        else:
            with open(target, "w") as stand_in:
                stand_in.write("#!/bin/sh\n" + game + "\n")
            os.chmod(target, stat.S_IRWXU)
        env = {name: value for name, value in os.environ.items() if name != "DISPLAY"}
        if display is not None:
            env["DISPLAY"] = display
        done = subprocess.run(["bash", SCRIPT, "--run-dir", folder.name], env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=PATIENCE)
        errors = done.stderr.decode(errors="replace").splitlines()
        return done.returncode, done.stdout.decode(errors="replace"), errors[-1] if errors else ""

    def test_the_last_line_says_why_the_game_did_not_run(self):
        somewhere = unused_display()
        cases = [
            ("exit 0", ":0", 0, None),
            ("exit 2", None, 2, NO_DISPLAY),
            ("exit 2", "", 2, NO_DISPLAY),
            ("exit 2", somewhere, 2,
             "run-game: the game could not open its window on the display '%s' (no X server answers there, "
             "or it has no OpenGL); run it in a desktop session or under xvfb-run" % somewhere),
            ("exit 1", ":0", 1, "run-game: the game ended with status 1; its log above says why"),
            ("kill -SEGV $$", ":0", 139, "run-game: the game ended with status 139; its log above says why"),
        ]
        for game, display, status, line in cases:
            with self.subTest(game=game, display=display):
                code, _, last = self.run_script(game, display)
                self.assertEqual(code, status)
                if line is None:
                    self.assertEqual(last, "")
                else:
                    self.assertEqual(last, line)

    @unittest.skipIf(GAME is None, "no game given")
    def test_the_game_without_a_display_ends_the_script_with_the_reason(self):
        for display in (None, unused_display()):
            with self.subTest(display=display):
                code, output, last = self.run_script(GAME, display)
                self.assertEqual(code, 2, output)
                self.assertIn("] Could not create device\n", output)
                self.assertTrue(last.startswith("run-game: the game could not open its window"), last)


if __name__ == "__main__":
    unittest.main()
