"""scripts/play-local.sh without the game (--peers-only): its peers start on the fixed
authentication ports and on two free game ports, log any user in, list the two game
servers, answer their status queries, hold a match with driving bots for a joiner (whose
tanks stand on the map and whose shells land), and stop when the script's input ends.

Runs in the run folder (the working directory), whose media/maps/index.txt names the maps."""

import os
import selectors
import shlex
import shutil
import socket
import struct
import subprocess
import sys
import time
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE_DIR, "scripts", "play-local.sh")
sys.dont_write_bytecode = True   # no caches in the source tree
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools", "peer_server"))

import packets  # noqa: E402

# Upper bound on any wait; reaching it fails the test, nothing is timed.
PATIENCE = 20.0


def text(data, offset, width):
    field = data[offset:offset + width]
    return field[:field.index(b"\0")].decode("latin-1")


class Link:
    """A client link that cuts whole packets off what arrives, by their size field."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE)
        self.buffer = b""

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.sock.close()

    def send(self, data):
        self.sock.sendall(data)

    def packet(self):
        while len(self.buffer) < 4 or len(self.buffer) < struct.unpack_from("<H", self.buffer, 0)[0]:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise EOFError("the peer closed the link")
            self.buffer += chunk
        size = max(struct.unpack_from("<H", self.buffer, 0)[0], 4)
        data, self.buffer = self.buffer[:size], self.buffer[size:]
        return data


class PlayLocalPeersTest(unittest.TestCase):
    def setUp(self):
        self.addCleanup(self.stop)
        self.start()

    def start(self, *options):
        self.stderr = ""
        self.script = subprocess.Popen(
            ["bash", SCRIPT, "--peers-only", "--run-dir", os.getcwd()] + list(options),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = self.read_lines(4)

    def read_lines(self, count):
        """The first count lines of the script's output, read without Python's buffer so
        the wait below sees every byte."""
        output = b""
        fd = self.script.stdout.fileno()
        selector = selectors.DefaultSelector()
        selector.register(fd, selectors.EVENT_READ)
        deadline = time.monotonic() + PATIENCE
        while output.count(b"\n") < count and time.monotonic() < deadline:
            if selector.select(deadline - time.monotonic()):
                chunk = os.read(fd, 4096)
                if not chunk:
                    break
                output += chunk
        selector.close()
        lines = output.decode().splitlines()
        if len(lines) < count:
            self.stop()
            self.fail("the script printed %r; stderr: %s" % (lines, self.stderr))
        return lines[:count]

    def stop(self):
        if self.script.poll() is None:
            self.script.stdin.close()
            try:
                self.script.wait(PATIENCE)
            except subprocess.TimeoutExpired:
                self.script.kill()
                self.script.wait()
        if not self.script.stderr.closed:
            self.stderr = self.script.stderr.read().decode(errors="replace")
        for stream in (self.script.stdin, self.script.stdout, self.script.stderr):
            if not stream.closed:
                stream.close()

    def game_servers(self):
        rows = [line.split(" ", 3) for line in self.lines if line.startswith("game ")]
        return [(int(port), map_name, name) for _, port, map_name, name in rows]

    def test_login_lists_two_game_servers_that_answer_their_status(self):
        self.assertEqual(self.lines[:2], ["auth 19999", "auth 20001"])
        games = self.game_servers()
        self.assertEqual([(m, n) for _, m, n in games],
                         [("proving_ground", "Local Deathmatch"), ("valley", "Local Team Match")])
        for auth_port in (19999, 20001):
            with self.subTest(auth_port=auth_port), Link(auth_port) as auth:
                self.assertEqual(auth.packet(), b"\x04\x00\x01\x00")
                auth.send(packets.build(5, {"username": "newcomer", "password": "f" * 32,
                                               "version": "1.2.1"}))
                success = auth.packet()
                self.assertEqual((struct.unpack_from("<H", success, 2)[0], text(success, 8, 30)),
                                 (9, "newcomer"))
                for port, map_name, name in games:
                    row = auth.packet()
                    self.assertEqual(struct.unpack_from("<H", row, 2)[0], 5000)
                    self.assertEqual((text(row, 4, 128), text(row, 140, 64), text(row, 212, 64),
                                      struct.unpack_from("<H", row, 208)[0]),
                                     (name, map_name, "127.0.0.1", port))
        for mode, (port, map_name, name) in enumerate(games):
            with self.subTest(game=name), Link(port) as game:
                status = game.packet()
                self.assertEqual(struct.unpack_from("<HH", status, 0), (216, 5001))
                self.assertEqual((text(status, 4, 128), text(status, 140, 64),
                                  struct.unpack_from("<I", status, 204)[0]), (name, map_name, mode))

    def test_a_newcomer_joins_a_match_with_driving_bots_and_gets_a_tank(self):
        port, map_name, _ = self.game_servers()[0]
        with Link(port) as game:
            self.assertEqual(struct.unpack_from("<H", game.packet(), 2)[0], 5001)
            game.send(packets.build(10, {"player_id": 5, "name": "newcomer"}))
            status = packets.parse(game.packet())
            self.assertEqual((status["map_name"], status["time_limit"]), (map_name, 300))
            game.send(packets.build(18, {"player_id": 5}))
            names = [packets.parse(game.packet())["name"] for _ in range(2)]
            self.assertEqual(names, ["Alpha Bot", "Bravo Bot"])
            tanks = [packets.parse(game.packet()) for _ in range(4)]
            self.assertEqual([(t["player_id"], "position" in t) for t in tanks],
                             [(1001, False), (1001, True), (1002, False), (1002, True)])
            moves = {}
            own = None
            while own is None:
                data = game.packet()
                fields = packets.parse(data)
                type_ = struct.unpack_from("<H", data, 2)[0]
                if type_ == 100:
                    moves.setdefault(fields["player_id"], []).append(fields["position"])
                elif type_ == 20:
                    own = fields
            self.assertEqual((own["player_id"], own["alive"]), (5, 1))
            self.assertEqual(packets.parse(game.packet())["position"], [256.0, 11.5, 70.0])
            for bot in (1001, 1002):
                with self.subTest(bot=bot):
                    self.assertGreaterEqual(len(moves[bot]), 20, "10 a second for the 3 s wait")
                    self.assertNotEqual(moves[bot][0], moves[bot][-1], "it drives")

            # A tank from the workshop respawns on the ground of the map, and a shell fired
            # at the ground lands there.
            game.send(packets.build(20, {"primary": 1}))
            respawn = self.next_of(game, 22, lambda f: f["player_id"] == 5)
            self.assertGreater(respawn["position"][1], 1.0, "not at the origin, under the map")
            game.send(packets.build(71, {"position": respawn["position"], "direction": [0, -1, 0]}))
            shell = self.next_of(game, 72, lambda f: f["player_id"] == 5)
            end = self.next_of(game, 73, lambda f: f["projectile_id"] == shell["projectile_id"])
            self.assertAlmostEqual(end["position"][1], respawn["position"][1] - 1.5, delta=0.5)

    def test_shorter_matches_end_and_announce_the_map_again(self):
        self.stop()
        self.start("--match-seconds", "1")
        port, map_name, _ = self.game_servers()[1]
        with Link(port) as game:
            game.packet()
            game.send(packets.build(10, {"player_id": 5, "name": "newcomer"}))
            status = packets.parse(game.packet())
            self.assertEqual((status["map_name"], status["time_limit"]), (map_name, 1))
            game.send(packets.build(18, {"player_id": 5}))
            self.next_of(game, 5002, lambda f: True)
            self.assertEqual(self.next_of(game, 102, lambda f: True)["map_name"], map_name)

    @staticmethod
    def next_of(link, type_, wanted):
        """The fields of the next packet of that type that are wanted."""
        while True:
            data = link.packet()
            if struct.unpack_from("<H", data, 2)[0] == type_ and wanted(packets.parse(data)):
                return packets.parse(data)

    def test_the_peers_stop_with_the_script(self):
        ports = [19999, 20001] + [port for port, _, _ in self.game_servers()]
        self.script.stdin.close()
        self.assertEqual(self.script.wait(PATIENCE), 0)
        deadline = time.monotonic() + PATIENCE
        listening = ports
        while listening and time.monotonic() < deadline:
            listening = [port for port in ports if self.accepts(port)]
            time.sleep(0.05)
        self.assertEqual(listening, [])

    @staticmethod
    def accepts(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False


def in_private_network():
    """Runs these checks again in a network namespace of their own, with only loopback up,
    where the machine allows it: the fixed ports then meet no other test run. Returns the
    exit status of that run, or None where it cannot be made."""
    if os.environ.get("PLAY_LOCAL_PRIVATE_NETWORK") or not shutil.which("unshare") \
            or not shutil.which("ip"):
        return None
    probe = subprocess.run(["unshare", "-rn", "ip", "link", "set", "lo", "up"],
                           capture_output=True)
    if probe.returncode != 0:
        return None
    command = "ip link set lo up && exec %s -B %s" % (shlex.quote(sys.executable),
                                                      shlex.quote(os.path.abspath(__file__)))
    environment = dict(os.environ, PLAY_LOCAL_PRIVATE_NETWORK="1")
    return subprocess.run(["unshare", "-rn", "sh", "-c", command], env=environment).returncode


if __name__ == "__main__":
    status = in_private_network()
    if status is not None:
        sys.exit(status)
    unittest.main()
