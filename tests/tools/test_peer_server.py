"""Checks of the peer server with a plain socket client: framing, catalogue, roles,
scripted actions and misbehaviour, recording, and its own end."""

import json
import math
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER_DIR = os.path.join(SOURCE_DIR, "tools", "peer_server")
SERVER = os.path.join(SERVER_DIR, "peer_server.py")
sys.dont_write_bytecode = True   # no caches in the source tree
sys.path.insert(0, SERVER_DIR)

import packets  # noqa: E402
import peer_server  # noqa: E402
import roles  # noqa: E402

# Upper bound on any wait of these tests; reaching it fails the test, nothing is timed.
PATIENCE = 5.0

# Every message type and its exact size, written out again here so a slip in the
# catalogue's table shows up.
SIZES = {
    1: 4, 2: 68, 4: 304, 5: 114, 6: 68, 7: 68, 8: 4, 9: 40, 10: 40, 11: 48, 16: 68,
    17: 12, 18: 8, 20: 44, 21: 8, 22: 20, 51: 28, 52: 32, 71: 44, 72: 60, 73: 20,
    74: 8, 75: 8, 76: 8, 77: 20, 78: 24, 79: 20, 80: 44, 81: 36, 82: 20, 83: 8,
    100: 76, 101: 20, 102: 264, 103: 4, 105: 388, 106: 28, 501: 264, 502: 264,
    503: 264, 1001: 16, 5000: 276, 5001: 216, 5002: 4,
}


def u16(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def text(data, offset, width):
    field = data[offset:offset + width]
    return field[:field.index(b"\0")].decode("latin-1")


class Client:
    """A raw TCP client that reads whole packets by their header."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE)
        self.buffer = b""

    def send(self, data):
        self.sock.sendall(data)

    def read_exactly(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("the server closed the link")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def packet(self):
        head = self.read_exactly(4)
        size = max(u16(head, 0), 4)
        return head + self.read_exactly(size - 4)

    def packet_of_type(self, type_):
        """Skips other traffic (status, relays) until a packet of this type arrives."""
        while True:
            data = self.packet()
            if u16(data, 2) == type_:
                return data

    def end_of_stream(self):
        """True when the server closed gracefully, False on a reset."""
        try:
            return self.sock.recv(65536) == b"" and self.buffer == b""
        except ConnectionResetError:
            return False

    def close(self):
        self.sock.close()


class PeerProcess:
    """Starts the peer server with a script and reads its record file."""

    def __init__(self, role, script=None, extra=()):
        self.dir = tempfile.TemporaryDirectory()
        self.record = os.path.join(self.dir.name, "record.jsonl")
        script_path = os.path.join(self.dir.name, "script.json")
        with open(script_path, "w") as file:
            json.dump(script or {}, file)
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--role", role, "--script", script_path,
             "--record", self.record, "--lifetime", "30", *extra],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        line = self.process.stdout.readline().decode()
        if not line.startswith("PORT "):
            complaint = self.process.stderr.read().decode()
            self.stop()
            raise AssertionError("no PORT line: %r %s" % (line, complaint))
        self.port = int(line.split()[1])
        self.clients = []

    def connect(self):
        client = Client(self.port)
        self.clients.append(client)
        return client

    def events(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record) as file:
            return [json.loads(line) for line in file if line.endswith("\n")]

    def wait_for(self, predicate):
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            events = self.events()
            if predicate(events):
                return events
            time.sleep(0.01)
        raise AssertionError("record never matched; it holds %s" % self.events())

    def packets(self, count):
        events = self.wait_for(lambda e: sum(x["event"] == "packet" for x in e) >= count)
        return [x for x in events if x["event"] == "packet"]

    def stop(self):
        for client in getattr(self, "clients", []):
            client.close()
        self.process.stdin.close()   # end of file: the server stops by itself
        self.process.wait(PATIENCE)
        self.process.stdout.close()
        self.process.stderr.close()
        self.dir.cleanup()
        return self.process.returncode


class PeerTestCase(unittest.TestCase):
    def start(self, role, script=None, extra=()):
        peer = PeerProcess(role, script, extra)
        self.addCleanup(peer.stop)
        return peer


class CatalogueTest(unittest.TestCase):
    def test_every_type_has_its_exact_size_and_contiguous_fields(self):
        self.assertEqual({t: m.size for t, m in packets.CATALOGUE.items()}, SIZES)
        packets.check_catalogue()
        for type_, size in SIZES.items():
            with self.subTest(type=type_):
                data = packets.build(type_)
                self.assertEqual(len(data), size)
                self.assertEqual((u16(data, 0), u16(data, 2)), (size, type_))
                self.assertEqual(data[4:], bytes(size - 4))

    def test_field_offsets_that_are_easy_to_get_wrong(self):
        info = packets.build(5000, {"name": "Alpha", "port": 0xBEEF, "host": "10.0.0.1",
                                    "map": "desert", "game_mode": 1})
        self.assertEqual(text(info, 4, 128), "Alpha")
        self.assertEqual(u16(info, 208), 0xBEEF)
        self.assertEqual(info[210:212], b"\0\0")
        self.assertEqual(text(info, 212, 64), "10.0.0.1")
        self.assertEqual(text(info, 140, 64), "desert")
        self.assertEqual(u32(info, 204), 1)
        tank = packets.build(20, {"armor": 1, "platform": 2, "turret": 3, "primary": 4,
                                  "secondary": 5, "kit": 6, "camouflage": 7, "alive": 1})
        self.assertEqual(struct.unpack_from("<7I", tank, 8), (1, 2, 3, 4, 5, 6, 7))
        self.assertEqual(tank[40], 1)
        status = packets.build(102, {"map_md5": "ab" * 16, "game_mode": 1, "blue_score": 9})
        self.assertEqual(text(status, 196, 36), "ab" * 16)
        self.assertEqual((u32(status, 252), u32(status, 260)), (1, 9))
        state = packets.build(100, {"position": [1, 2, 3], "brake": 1,
                                    "barrel_rotation": [0, 0, 5]})
        self.assertEqual(struct.unpack_from("<3f", state, 16), (1.0, 2.0, 3.0))
        self.assertEqual((state[36], struct.unpack_from("<f", state, 72)[0]), (1, 5.0))

    def test_text_is_cut_to_end_inside_its_field(self):
        data = packets.build(2, {"message": "x" * 100})
        self.assertEqual(data[4:67], b"x" * 63)
        self.assertEqual(data[67], 0)
        self.assertEqual(packets.parse(data)["message"], "x" * 63)

    def test_reading_is_bounded_and_checks_the_size(self):
        unterminated = bytearray(packets.build(5000))
        unterminated[212:276] = b"h" * 64
        self.assertEqual(packets.parse(bytes(unterminated))["host"], "h" * 64)
        self.assertIsNone(packets.parse(packets.build(9)[:39]))
        self.assertIsNone(packets.parse(b"\x04\x00\x63\x00"))

    def test_bad_values_are_refused(self):
        for type_, fields in [(9, {"player_id": -1}), (9, {"nothing": 1}),
                              (5000, {"port": 70000}), (22, {"position": [1, 2]})]:
            with self.subTest(fields=fields):
                with self.assertRaises(packets.PacketError):
                    packets.build(type_, fields)
        with self.assertRaises(packets.PacketError):
            packets.build(4242)


class AuthRoleTest(PeerTestCase):
    def login(self, client, name="tester"):
        client.send(packets.build(5, {"username": name, "password": "0" * 32,
                                      "version": "1.2.1"}))

    def test_greeting_login_and_server_list(self):
        rows = [{"name": "Alpha", "host": "127.0.0.1", "port": 7777, "players": 1,
                 "max_players": 8, "map": "desert", "game_mode": 1},
                {"name": "", "host": "game.example", "port": 7778}]
        peer = self.start("auth", {"servers": rows, "account_flag": 1})
        client = peer.connect()
        self.assertEqual(client.packet(), b"\x04\x00\x01\x00")
        self.login(client, "tank_ace")
        success = client.packet()
        self.assertEqual((u16(success, 0), u16(success, 2)), (40, 9))
        self.assertEqual((u32(success, 4), text(success, 8, 30), success[38]),
                         (1, "tank_ace", 1))
        first, second = client.packet(), client.packet()
        self.assertEqual((u16(first, 0), u16(first, 2)), (276, 5000))
        self.assertEqual((text(first, 4, 128), u16(first, 208), text(first, 212, 64)),
                         ("Alpha", 7777, "127.0.0.1"))
        self.assertEqual((u32(first, 132), u32(first, 136), text(first, 140, 64)),
                         (1, 8, "desert"))
        self.assertEqual((text(second, 212, 64), u16(second, 208)), ("game.example", 7778))

    def test_refusals_carry_the_scripted_texts(self):
        peer = self.start("auth", {"login_result": "refuse", "login_error": "Wrong password",
                                   "register_result": "refuse", "register_error": "Taken"})
        client = peer.connect()
        client.packet()
        self.login(client)
        refused = client.packet()
        self.assertEqual((u16(refused, 2), text(refused, 4, 64)), (7, "Wrong password"))
        client.send(packets.build(4, {"username": "a", "password": "b", "email": "c@d.ef"}))
        refused = client.packet()
        self.assertEqual((u16(refused, 0), u16(refused, 2), text(refused, 4, 64)),
                         (68, 6, "Taken"))

    def test_registration_accepted(self):
        peer = self.start("auth")
        client = peer.connect()
        client.packet()
        client.send(packets.build(4, {"username": "a", "password": "b", "email": "c@d.ef"}))
        self.assertEqual(client.packet(), b"\x04\x00\x08\x00")

    def test_without_auto_only_scripted_actions_run(self):
        peer = self.start("auth", {"auto": False, "on_accept": [{"send": 8}]})
        client = peer.connect()
        self.assertEqual(client.packet(), b"\x04\x00\x08\x00")


class RecordingAndFramingTest(PeerTestCase):
    def test_every_packet_is_recorded_whole_however_it_arrives(self):
        peer = self.start("auth", {"auto": False})
        client = peer.connect()
        ping = packets.build(1001, {"data1": 7})
        # A header-only packet followed at once by the next, then one split in two writes.
        client.send(b"\x04\x00\x63\x00" + ping[:10])
        time.sleep(0.05)
        client.send(ping[10:] + b"\x02\x00\x05\x00")
        recorded = peer.packets(3)
        self.assertEqual([(p["conn"], p["size"], p["type"], p["hex"]) for p in recorded],
                         [(0, 4, 99, "04006300"), (0, 16, 1001, ping.hex()),
                          (0, 2, 5, "02000500")])
        client.close()
        events = peer.wait_for(lambda e: e[-1]["event"] == "closed")
        self.assertEqual(events[0], {"event": "accept", "conn": 0})
        self.assertEqual(events[-1], {"event": "closed", "conn": 0})

    def test_largest_packet_accepted_and_larger_header_closes_the_link(self):
        peer = self.start("auth", {"auto": False, "on_packet": {"77": [{"echo": True}]}})
        client = peer.connect()
        largest = struct.pack("<HH", 2048, 77) + bytes(range(256)) * 7 + bytes(2044 - 1792)
        client.send(largest + struct.pack("<HH", 2049, 78) + bytes(100))
        events = peer.wait_for(lambda e: any(x["event"] == "server_closed" for x in e))
        client.send(bytes(100))   # still read and dropped: the close stays a FIN
        packets_seen = [x for x in events if x["event"] == "packet"]
        self.assertEqual([(p["size"], p["hex"]) for p in packets_seen], [(2048, largest.hex())])
        self.assertIn({"event": "bad_header", "conn": 0, "size": 2049}, events)
        self.assertEqual(client.packet(), largest)   # answered before the close
        self.assertTrue(client.end_of_stream())

    def test_max_packet_size_is_scriptable(self):
        peer = self.start("auth", {"auto": False, "max_packet_size": 16})
        client = peer.connect()
        client.send(packets.build(1001) + packets.build(9))
        events = peer.wait_for(lambda e: any(x["event"] == "server_closed" for x in e))
        self.assertEqual([x["type"] for x in events if x["event"] == "packet"], [1001])
        self.assertIn({"event": "bad_header", "conn": 0, "size": 40}, events)


class ScriptedActionTest(PeerTestCase):
    def test_send_raw_and_wait_keep_their_order(self):
        script = {"auto": False, "on_accept": [
            {"send": 7, "fields": {"message": "first"}},
            {"wait_ms": 50},
            {"raw": "0500ff00aa"},
            {"send": 5002}]}
        client = self.start("auth", script).connect()
        first = client.packet()
        self.assertEqual((u16(first, 2), text(first, 4, 64)), (7, "first"))
        self.assertEqual(client.read_exactly(5), bytes.fromhex("0500ff00aa"))
        self.assertEqual(client.packet(), b"\x04\x00\x8a\x13")

    def test_echo_and_type_specific_actions_follow_each_packet(self):
        script = {"auto": False, "on_packet": {
            "1001": [{"echo": True}],
            "*": [{"send": 103}]}}
        client = self.start("game", script).connect()
        ping = packets.build(1001, {"data1": 1, "data2": 2, "ping": 3})
        client.send(ping + packets.build(18))
        self.assertEqual(client.packet(), ping)
        self.assertEqual(client.packet(), b"\x04\x00\x67\x00")
        self.assertEqual(client.packet(), b"\x04\x00\x67\x00")

    def test_half_packet_then_close_gives_end_of_stream(self):
        script = {"auto": False, "on_accept": [{"raw": "4400140001000000"}, {"close": True}]}
        peer = self.start("game", script)
        client = peer.connect()
        self.assertEqual(client.read_exactly(8), bytes.fromhex("4400140001000000"))
        self.assertTrue(client.end_of_stream())
        peer.wait_for(lambda e: {"event": "server_closed", "conn": 0} in e)

    def test_reset_is_an_abortive_close(self):
        script = {"auto": False, "on_packet": {"18": [{"reset": True}]}}
        peer = self.start("game", script)
        client = peer.connect()
        client.send(packets.build(18))
        self.assertFalse(client.end_of_stream())

    def test_send_to_all_reaches_every_connection(self):
        script = {"auto": False, "on_packet": {"501": [
            {"send_to_all": 503, "fields": {"player_id": 4, "text": "hello all"}}]}}
        peer = self.start("game", script)
        first, second = peer.connect(), peer.connect()
        peer.wait_for(lambda e: sum(x["event"] == "accept" for x in e) == 2)
        second.send(packets.build(501, {"text": "hi"}))
        for client in (first, second):
            message = client.packet()
            self.assertEqual((u16(message, 2), u32(message, 4), text(message, 8, 256)),
                             (503, 4, "hello all"))

    def test_auth_only_messages_can_be_sent_on_the_game_link(self):
        script = {"on_accept": [{"send": 9, "fields": {"player_id": 5, "name": "evil"}},
                                {"send": 5000, "fields": {"host": "1.2.3.4", "port": 1}}]}
        client = self.start("game", script).connect()
        self.assertEqual(u16(client.packet(), 2), 5001)
        self.assertEqual(u16(client.packet(), 2), 9)
        self.assertEqual(u16(client.packet(), 2), 5000)

    def test_a_broken_script_stops_the_start_with_a_message(self):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "s.json")
            for content in ['{"on_accept": [{"send": 9, "fields": {"nope": 1}}]}',
                            '{"on_accept": [{"echo": true}]}',
                            '{"on_packet": {"x": []}}', '[1]', '{',
                            '{"servers": [{"port": "x"}]}', '{"player_name": 7}',
                            '{"login_result": "maybe"}']:
                with self.subTest(script=content):
                    with open(script, "w") as file:
                        file.write(content)
                    done = subprocess.run(
                        [sys.executable, SERVER, "--role", "auth", "--script", script,
                         "--record", os.path.join(folder, "r.jsonl")],
                        input=b"", capture_output=True, timeout=PATIENCE)
                    self.assertEqual(done.returncode, 2)
                    self.assertIn(b"peer_server:", done.stderr)
                    self.assertEqual(done.stdout, b"")


class GameRoleCase(PeerTestCase):
    MD5 = "0123456789abcdef0123456789abcdef"

    def start_game(self, script=None, extra=()):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        index = os.path.join(folder.name, "index.txt")
        with open(index, "w") as file:
            file.write("first ./media/maps/first.zip %s\n" % ("f" * 32))
            file.write("dunes ./media/maps/dunes.zip %s\n" % self.MD5)
        return self.start("game", script, ["--map-index", index, *extra])

    def join(self, client, player_id, name):
        self.assertEqual(u16(client.packet(), 2), 5001)
        client.send(packets.build(10, {"player_id": player_id, "name": name}))
        return client.packet_of_type(102)


class GameRoleTest(GameRoleCase):
    def test_status_on_accept_and_map_status_on_join(self):
        peer = self.start_game({"map": "dunes", "map_status": {"server_name": "Arena",
                                                               "game_mode": 1}})
        client = peer.connect()
        status = client.packet()
        self.assertEqual((u16(status, 0), u16(status, 2)), (216, 5001))
        self.assertEqual((text(status, 4, 128), text(status, 140, 64), u32(status, 204)),
                         ("Arena", "dunes", 1))
        client.send(packets.build(10, {"player_id": 3, "name": "one"}))
        mapped = client.packet()
        self.assertEqual((u16(mapped, 0), u16(mapped, 2)), (264, 102))
        self.assertEqual((text(mapped, 4, 64), text(mapped, 68, 64), text(mapped, 132, 64)),
                         ("Arena", "dunes", "./media/maps/dunes.zip"))
        self.assertEqual((text(mapped, 196, 36), u32(mapped, 252)), (self.MD5, 1))

    def test_the_sender_hears_the_answers_to_its_own_requests(self):
        # A game client learns of its own shot, mine, team line and given-up tank only from
        # the server's answer; a team line stays inside the team.
        peer = self.start_game({"map_status": {"game_mode": 1}})
        one, two = peer.connect(), peer.connect()
        self.join(one, 11, "one")
        self.join(two, 22, "two")
        teams = []
        for sender, player_id in ((one, 11), (two, 22)):
            sender.send(packets.build(20, {"platform": 1}))
            tanks = [client.packet_of_type(20) for client in (one, two)]
            self.assertEqual([u32(tank, 4) for tank in tanks], [player_id] * 2)
            teams.append(u32(tanks[0], 36))
        self.assertEqual(teams, [1, 2], "team deathmatch puts them on two teams")

        one.send(packets.build(71, {"player_id": 11, "direction": [0, 0, 1]}))
        self.assertEqual(u32(one.packet_of_type(72), 4), 11)
        one.send(packets.build(77, {"player_id": 11, "position": [1, 2, 3]}))
        mine = one.packet_of_type(78)
        self.assertEqual((u32(mine, 4), f32s(mine, 12)), (11, [1.0, 2.0, 3.0]))

        one.send(packets.build(502, {"text": "team"}))
        one.send(packets.build(501, {"text": "all"}))
        self.assertEqual(u16(one.packet_of_type(502), 2), 502)
        first_chat = two.packet()
        while u16(first_chat, 2) not in (501, 502):
            first_chat = two.packet()
        self.assertEqual((u16(first_chat, 2), text(first_chat, 8, 256)), (501, "all"))

        one.send(packets.build(21, {"player_id": 11}))
        for client in (one, two):
            self.assertEqual(u32(client.packet_of_type(21), 4), 11)

    def test_join_error(self):
        client = self.start_game({"join_error": "Server is full"}).connect()
        client.packet()
        client.send(packets.build(10, {"player_id": 3, "name": "one"}))
        refused = client.packet()
        self.assertEqual((u16(refused, 0), u16(refused, 2), text(refused, 4, 64)),
                         (68, 2, "Server is full"))

    def test_players_tanks_and_relays(self):
        peer = self.start_game({"spawn": [1, 2, 3]})
        one, two = peer.connect(), peer.connect()
        self.join(one, 11, "one")
        self.join(two, 22, "two")
        news = one.packet_of_type(10)
        self.assertEqual((u32(news, 4), text(news, 8, 30)), (22, "two"))
        two.send(packets.build(18, {"player_id": 22}))
        in_game = two.packet_of_type(11)
        self.assertEqual((text(in_game, 4, 32), u32(in_game, 36)), ("one", 11))

        one.send(packets.build(20, {"armor": 1, "platform": 2, "turret": 3, "primary": 4,
                                    "secondary": 5, "kit": 6, "camouflage": 7}))
        for client in (one, two):
            tank = client.packet_of_type(20)
            self.assertEqual(struct.unpack_from("<8I", tank, 4), (11, 1, 2, 3, 4, 5, 6, 7))
            self.assertEqual(tank[40], 1)
            respawn = client.packet_of_type(22)
            self.assertEqual((u32(respawn, 4), struct.unpack_from("<3f", respawn, 8)),
                             (11, (1.0, 2.0, 3.0)))

        move = packets.build(51, {"position": [4, 5, 6], "left": 0.5, "right": -0.5})
        one.send(move)
        relayed = two.packet_of_type(51)
        self.assertEqual(u32(relayed, 4), 11)
        self.assertEqual(relayed[8:], move[8:])
        one.send(packets.build(100, {"position": [1, 1, 1], "brake": 1}))
        state = two.packet_of_type(100)
        self.assertEqual((u32(state, 4), u32(state, 12), state[36]), (11, 100, 1))

        two.send(packets.build(501, {"text": "gg"}))
        for client in (one, two):
            chat = client.packet_of_type(501)
            self.assertEqual((u32(chat, 4), text(chat, 8, 256)), (22, "gg"))

        two.send(packets.build(71, {"player_id": 22, "direction": [0, 0, 1]}))
        projectile = one.packet_of_type(72)
        self.assertEqual((u16(projectile, 0), u32(projectile, 4), u32(projectile, 8)),
                         (60, 22, 1))

        two.close()
        leave = one.packet_of_type(16)
        self.assertEqual(u32(leave, 4), 22)

    def test_pings_are_sent_and_the_echo_recorded(self):
        peer = self.start_game({"ping_interval_ms": 20})
        client = peer.connect()
        self.join(client, 5, "pinger")
        ping = client.packet_of_type(1001)
        self.assertEqual(u16(ping, 0), 16)
        client.send(ping)
        recorded = peer.wait_for(lambda e: any(x.get("type") == 1001 for x in e))
        self.assertIn(ping.hex(), [x.get("hex") for x in recorded])

    def test_unknown_map_and_bad_values_are_refused_at_start(self):
        with self.assertRaisesRegex(AssertionError, "'nowhere' is not in the map index"):
            self.start_game({"map": "nowhere"})
        for script in [{"spawn": 5}, {"spawn": [1, 2]}, {"map_status": {"bogus": 1}},
                       {"join_error": ["x"]}, {"ping_interval_ms": "often"}]:
            with self.subTest(script=script):
                with self.assertRaisesRegex(AssertionError, "no PORT line"):
                    self.start_game(script)


def f32s(data, offset, count=3):
    return list(struct.unpack_from("<%df" % count, data, offset))


STREAM_TYPES = (100, 51, 52)


class StreamRecordingTest(GameRoleCase):
    """--stream: what one link gets, as the replay tests read it (tests/replay)."""

    def test_the_joined_link_gets_its_stream_from_the_map_status_on(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "match.stream")
        peer = self.start_game({
            "map": "dunes", "map_status": {"server_name": "Dune Arena", "game_mode": 1},
            "bots": [{"id": 8, "name": "Bot", "team": 1, "path": [[5, 1.5, 5]], "stream": [100]}],
            "events": [{"at_ms": 300, "send": 503, "fields": {"text": "Round two"}}]},
            ["--stream", path])
        status_query = peer.connect()
        self.assertEqual(u16(status_query.packet(), 2), 5001)
        client = peer.connect()
        self.join(client, 3, "one")
        client.send(packets.build(18, {"player_id": 3}))
        client.packet_of_type(503)
        with open(path) as file:
            lines = file.read().splitlines()

        self.assertTrue(lines[0].startswith(
            '0 MAP_STATUS server_name="Dune Arena" map_name=dunes map_path=./media/maps/dunes.zip '
            "map_md5=%s " % self.MD5), lines[0])
        self.assertTrue(lines[0].endswith(" game_mode=1"), lines[0])
        words = [line.split(" ", 2) for line in lines]
        times = [int(w[0]) for w in words]
        self.assertEqual(times, sorted(times))
        bodies = [w[1] + " " + w[2] for w in words]
        for expected in ("PLAYER_IN_GAME name=Bot player_id=8",
                         "SET_TANK player_id=8 team_id=1 alive=1",
                         "TANK_RESPAWN player_id=8 position=5,1.5,5"):
            self.assertIn(expected, bodies)
        self.assertTrue(any(b.startswith("TANK_STATE player_id=8 ping=50 hit_points=100 "
                                         "position=5,1.5,5") for b in bodies), bodies)
        line = lines[bodies.index('SERVER_MESSAGE text="Round two"')]
        self.assertGreaterEqual(int(line.split()[0]), 300)

    def test_what_a_stream_line_cannot_hold_goes_as_hex(self):
        quoted = packets.build(503, {"text": 'say "hi"'})
        self.assertEqual(peer_server.stream_line(5, quoted), "5 503 " + quoted[4:].hex())
        self.assertEqual(peer_server.stream_line(7, packets.build(5002)), "7 SHOW_STATS")
        self.assertEqual(peer_server.stream_line(9, bytes.fromhex("0600ff00abcd")), "9 255 abcd")


class ScriptedMatchTest(GameRoleCase):
    """Bots, the joiner's own tank and timed events, seen by a raw client."""

    SQUARE = [[0, 0, 0], [10, 0, 0], [10, 0, 10], [0, 0, 10]]   # driven 0 -> +x -> +z -> -x -> -z
    BOTS = [
        {"id": 8, "name": "Bot", "kills": 5, "deaths": 2, "team": 1,
         "tank": [1, 2, 3, 4, 5, 6, 7], "path": SQUARE, "speed": 20, "drive": [3000, 3000],
         "aim": [[0, 15, 0], [-5, 0, 0]], "hit_points": 90, "ping": 42},
        {"id": 9, "name": "Rival", "kills": 1, "deaths": 4, "team": 2, "path": [[5, 1, 5]]},
    ]

    def start_match(self, **extra):
        script = {"map": "dunes", "map_status": {"game_mode": 1}, "bots": self.BOTS}
        script.update(extra)
        return self.start_game(script)

    @staticmethod
    def receive(client):
        """The next packet and when it arrived."""
        data = client.packet()
        return data, time.monotonic()

    def next_scripted(self, client, stream=None):
        """The next packet that is not a bot's tank message; those go into stream."""
        while True:
            data, when = self.receive(client)
            if u16(data, 2) not in STREAM_TYPES:
                return data, when
            if stream is not None:
                stream.append((data, when))

    def nothing_within(self, client, seconds):
        client.sock.settimeout(seconds)
        try:
            return self.assertRaises(socket.timeout, client.packet)
        finally:
            client.sock.settimeout(PATIENCE)

    def square_leg(self, position):
        """The heading of the square's leg the point lies on; None at a corner."""
        x, y, z = position
        self.assertAlmostEqual(y, 0.0, places=4)
        corner = min(math.dist((x, z), (cx, cz)) for cx, _, cz in self.SQUARE)
        if corner < 0.01:
            return None
        if abs(z) < 1e-3:
            return 90.0
        if abs(x - 10) < 1e-3:
            return 0.0
        if abs(z - 10) < 1e-3:
            return 270.0
        self.assertLess(abs(x), 1e-3, "the point %s is off the path" % position)
        return 180.0

    def test_bots_in_the_match_then_their_tanks_then_their_drive_at_ten_hertz(self):
        peer = self.start_match()
        client = peer.connect()
        status = client.packet()
        self.assertEqual(u32(status, 132), 2, "the bots count as players")
        client.send(packets.build(10, {"player_id": 3, "name": "tanker"}))
        client.packet_of_type(102)
        client.send(packets.build(18, {"player_id": 3}))

        first = [client.packet() for _ in range(6)]
        self.assertEqual([(u16(p, 0), u16(p, 2)) for p in first],
                         [(48, 11), (48, 11), (44, 20), (20, 22), (44, 20), (20, 22)])
        self.assertEqual([(text(p, 4, 32), u32(p, 36), u32(p, 40), u32(p, 44)) for p in first[:2]],
                         [("Bot", 8, 5, 2), ("Rival", 9, 1, 4)])
        self.assertEqual(struct.unpack_from("<9I", first[2], 4), (8, 1, 2, 3, 4, 5, 6, 7, 1))
        self.assertEqual(first[2][40], 1, "alive")
        self.assertEqual(struct.unpack_from("<9I", first[4], 4), (9, 0, 0, 0, 0, 0, 0, 0, 2))
        self.assertEqual(u32(first[3], 4), 8)
        self.square_leg(f32s(first[3], 8))   # the respawn is on the path
        self.assertEqual((u32(first[5], 4), f32s(first[5], 8)), (9, [5.0, 1.0, 5.0]))

        # Each interval brings the 100, 51 and 52 of each bot, in that order.
        states = []
        while len(states) < 21:
            tick = [self.receive(client) for _ in range(6)]
            self.assertEqual([(u16(p, 2), u32(p, 4)) for p, _ in tick],
                             [(100, 8), (51, 8), (52, 8), (100, 9), (51, 9), (52, 9)])
            (state, when), (move, _), (aim, _) = tick[:3]
            self.assertEqual((u16(state, 0), u16(move, 0), u16(aim, 0)), (76, 28, 32))
            self.assertEqual((u32(state, 8), u32(state, 12), state[36]), (42, 90, 0))
            position = f32s(state, 16)
            self.assertEqual(f32s(state, 28, 2), [3000.0, 3000.0], "moving: the scripted drive")
            heading = self.square_leg(position)
            rotation = f32s(state, 40)
            self.assertEqual((rotation[0], rotation[2]), (0.0, 0.0))
            if heading is not None:
                self.assertAlmostEqual(rotation[1], heading, places=3)
            self.assertEqual((f32s(state, 52), f32s(state, 64)), ([0, 15, 0], [-5, 0, 0]))
            self.assertEqual((f32s(move, 8), f32s(move, 20, 2)), (position, [3000.0, 3000.0]))
            self.assertEqual((f32s(aim, 8), f32s(aim, 20)), ([0, 15, 0], [-5, 0, 0]))
            standing = tick[3][0]
            self.assertEqual((f32s(standing, 16), f32s(standing, 28, 2), u32(standing, 12)),
                             ([5.0, 1.0, 5.0], [0.0, 0.0], 100))
            states.append((position, when))

        span = states[20][1] - states[0][1]
        self.assertGreater(span, 1.7, "twenty intervals of 100 ms")
        self.assertLess(span, 2.4)
        perimeter = lambda p: (p[0] if abs(p[2]) < 1e-3 else 10 + p[2] if abs(p[0] - 10) < 1e-3
                               else 30 - p[0] if abs(p[2] - 10) < 1e-3 else 40 - p[2])
        for (before, _), (after, _) in zip(states, states[1:]):
            step = (perimeter(after) - perimeter(before)) % 40
            self.assertAlmostEqual(step, 2.0, delta=0.01, msg="20 units/s, 100 ms apart")

    def test_own_tank_and_timed_events_after_the_join_and_each_map_loaded(self):
        peer = self.start_match(
            local_tank={"after_ms": 250, "tank": [2, 1, 0, 3, 1, 0, 4], "spawn": [7, 8, 9]},
            events=[
                {"after": "join", "at_ms": 50, "send": 106,
                 "fields": {"elapsed": 30, "respawn_delay": 3}},
                {"at_ms": 100, "send": "PACKET_PLAYER_JOIN",
                 "fields": {"player_id": 12, "name": "Newcomer"}},
                {"at_ms": 150, "send": 17, "fields": {"player_id": 9}},
                {"at_ms": 200, "send": 16, "fields": {"player_id": 9, "reason": "Kicked"}},
                {"at_ms": 400, "send": 5002},
                {"at_ms": 500, "send": 102, "map": "first"}])
        client = peer.connect()
        client.packet()
        joined = time.monotonic()   # taken first: the peer's clock starts later
        client.send(packets.build(10, {"player_id": 3, "name": "tanker"}))
        client.packet_of_type(102)
        status, when = self.next_scripted(client)
        self.assertEqual((u16(status, 0), u16(status, 2)), (28, 106))
        self.assertGreaterEqual(when - joined, 0.05)
        self.assertEqual(struct.unpack_from("<4I", status, 8), (600, 30, 3, 0))
        self.assertEqual(u32(status, 24), 1, "the game mode of the map status")

        loaded = time.monotonic()
        client.send(packets.build(18, {"player_id": 3}))
        stream = []
        seen = [self.next_scripted(client, stream) for _ in range(13)]
        self.assertEqual([u16(p, 2) for p, _ in seen],
                         [11, 11, 20, 22, 20, 22, 10, 17, 16, 20, 22, 5002, 102])
        delays = {10: 0.1, 17: 0.15, 16: 0.2, 5002: 0.4, 102: 0.5}
        for data, when in seen[6:]:
            self.assertGreaterEqual(when - loaded, delays.get(u16(data, 2), 0.25))
        join, switch, leave, tank, respawn, _, next_map = [p for p, _ in seen[6:]]
        self.assertEqual((u32(join, 4), text(join, 8, 30)), (12, "Newcomer"))
        self.assertEqual((u32(switch, 4), switch[8]), (9, 0), "0: an automatic balance")
        self.assertEqual((u32(leave, 4), text(leave, 8, 60)), (9, "Kicked"))
        self.assertEqual(struct.unpack_from("<9I", tank, 4), (3, 2, 1, 0, 3, 1, 0, 4, 1),
                         "the smaller team of the bots' two")
        self.assertEqual((u32(respawn, 4), f32s(respawn, 8)), (3, [7.0, 8.0, 9.0]))
        self.assertEqual((text(next_map, 132, 64), text(next_map, 196, 36)),
                         ("./media/maps/first.zip", "f" * 32))
        left_at = seen[8][1]
        self.assertFalse([p for p, when in stream if u32(p, 4) == 9 and when > left_at])
        self.nothing_within(client, 0.4)   # the match is over: the tanks stand

        client.send(packets.build(18, {"player_id": 3}))
        again = [self.next_scripted(client, stream)[0] for _ in range(3)]
        self.assertEqual([(u16(p, 2), u32(p, 4)) for p in again], [(20, 8), (22, 8), (10, 12)],
                         "no 11 twice, no tank for the bot that left; the events start over")
        self.assertEqual({u32(p, 4) for p, _ in stream[-3:]}, {8})

    def test_a_tank_the_player_built_is_kept_across_maps_instead_of_the_scripted_one(self):
        peer = self.start_match(
            local_tank={"after_ms": 0, "tank": [2, 1, 0, 3, 1, 0, 4], "spawn": [7, 8, 9]},
            events=[{"after": "cue", "at_ms": 0, "send": 102, "map": "first"}])
        client = peer.connect()
        self.join(client, 3, "tanker")

        def own_tank_after_map_loaded():
            client.send(packets.build(18, {"player_id": 3}))
            while True:
                tank, _ = self.next_scripted(client)
                if u16(tank, 2) == 20 and u32(tank, 4) == 3:
                    return struct.unpack_from("<7I", tank, 8)

        self.assertEqual(own_tank_after_map_loaded(), (2, 1, 0, 3, 1, 0, 4), "the scripted tank")
        client.send(packets.build(20, {"armor": 1, "platform": 2, "turret": 0, "primary": 1,
                                       "secondary": 2, "kit": 3, "camouflage": 5}))
        built = (1, 2, 0, 1, 2, 3, 5)
        self.assertEqual(struct.unpack_from("<7I", client.packet_of_type(20), 8), built)
        peer.process.stdin.write(b"cue\n")
        peer.process.stdin.flush()
        client.packet_of_type(102)
        self.assertEqual(own_tank_after_map_loaded(), built, "the next map keeps the built tank")

    def test_a_scripted_hit_point_change_reaches_that_bot_s_states_until_the_next_map(self):
        peer = self.start_match(events=[{"at_ms": 300, "bot": 8, "hit_points": 15}])
        client = peer.connect()
        self.join(client, 3, "tanker")

        def hit_points_after_map_loaded():
            """The hit points of each bot's 100s for 0.6 s after an 18, with their delays."""
            loaded = time.monotonic()
            client.send(packets.build(18, {"player_id": 3}))
            seen = {8: [], 9: []}
            while time.monotonic() - loaded < 0.6:
                data, when = self.receive(client)
                if u16(data, 2) == 100:
                    seen[u32(data, 4)].append((u32(data, 12), when - loaded))
            return seen

        for round_ in ("first map", "next map"):
            with self.subTest(round_):
                seen = hit_points_after_map_loaded()
                self.assertEqual({hp for hp, _ in seen[9]}, {100}, "the other bot keeps its own")
                values = [hp for hp, _ in seen[8]]
                self.assertEqual(values[0], 90, "the scripted hit points first")
                self.assertEqual(values[-1], 15)
                drop = values.index(15)
                self.assertEqual(set(values[:drop]), {90})
                self.assertEqual(set(values[drop:]), {15}, "the change stays")
                self.assertGreaterEqual(seen[8][drop][1], 0.3)

    def test_events_after_a_cue_wait_for_each_line_on_stdin(self):
        peer = self.start_match(events=[{"after": "cue", "at_ms": 100, "send": 17,
                                         "fields": {"player_id": 9}}])
        client = peer.connect()
        self.join(client, 3, "tanker")
        client.send(packets.build(18, {"player_id": 3}))
        self.assertEqual([u16(self.next_scripted(client)[0], 2) for _ in range(6)],
                         [11, 11, 20, 22, 20, 22])
        for _ in range(2):
            time.sleep(0.2)   # without a cue nothing comes; the 17 arriving late shows it
            cued = time.monotonic()
            peer.process.stdin.write(b"cue\n")
            peer.process.stdin.flush()
            switch, when = self.next_scripted(client)
            self.assertEqual((u16(switch, 2), u32(switch, 4)), (17, 9))
            self.assertGreaterEqual(when - cued, 0.1)

    def test_a_flood_at_each_cue_sends_new_crates_and_shells_then_the_next_map(self):
        peer = self.start_match(flood={"crates": 3, "shells": 2, "shooter": 8, "next_map": True})
        client = peer.connect()
        self.join(client, 3, "tanker")
        client.send(packets.build(18, {"player_id": 3}))
        crates, shells = [], []
        for _ in range(2):
            peer.process.stdin.write(b"cue\n")
            peer.process.stdin.flush()
            while True:
                data = self.next_scripted(client)[0]
                if u16(data, 2) == 102:
                    self.assertEqual(text(data, 68, 64), "dunes", "the map announced again")
                    break
                if u16(data, 2) == 81:
                    crates.append(u32(data, 4))
                if u16(data, 2) == 72:
                    self.assertEqual(u32(data, 4), 8, "the bot's shell")
                    shells.append(u32(data, 8))
            self.assertEqual(peer.process.stdout.readline(), b"FLOODED 3 2\n")
        self.assertEqual(crates, [1, 2, 3, 4, 5, 6], "new ids at every cue")
        self.assertEqual(len(set(shells)), 4)

    def test_digest_in_capitals(self):
        client = self.start_match(map_md5_capitals=True).connect()
        status = self.join(client, 3, "tanker")
        self.assertEqual(text(status, 196, 36), self.MD5.upper())

    def test_scripts_that_cannot_be_played_are_refused_at_start(self):
        # The role is made as the server makes it at start; its refusal stops the start
        # with one line (checked above for other keys).
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        index = os.path.join(folder.name, "index.txt")
        with open(index, "w") as file:
            file.write("first ./media/maps/first.zip %s\n" % ("f" * 32))
        roles.GameRole({"bots": self.BOTS, "events": [{"send": 102, "map": "first"}]}, index)
        bot = {"id": 8, "path": [[0, 0, 0]]}
        for script in [{"bots": [{"id": 8}]}, {"bots": [dict(bot, path=[])]},
                       {"bots": [dict(bot, path=[[0, 0]])]}, {"bots": [dict(bot, speed=-1)]},
                       {"bots": [dict(bot, colour=1)]}, {"bots": [bot, bot]},
                       {"bots": [dict(bot, tank=[1, 2])]}, {"bots": [dict(bot, stream=[72])]},
                       {"events": [{"at_ms": 5}]}, {"events": [{"send": 5002, "after": "now"}]},
                       {"events": [{"send": 5002, "at_ms": -1}]}, {"events": [{"send": 4242}]},
                       {"events": [{"send": 102, "map": "nowhere"}]},
                       {"events": [{"send": 16, "map": "first"}]},
                       {"events": [{"send": 16, "fields": {"reason": 5}}]},
                       {"local_tank": {"spawn": [1]}}, {"bot_interval_ms": 0},
                       {"bots": [bot], "events": [{"bot": 9, "hit_points": 15}]},
                       {"bots": [bot], "events": [{"bot": 8}]},
                       {"bots": [bot], "events": [{"bot": 8, "hit_points": -1}]},
                       {"bots": [bot], "events": [{"bot": 8, "hit_points": 15, "send": 5002}]},
                       {"flood": {"crates": -1}}, {"flood": {"shells": True}},
                       {"flood": {"crates": 1, "colour": 2}}, {"flood": {"next_map": 3}},
                       {"flood": {"next_map": "nowhere"}}, {"flood": []}]:
            with self.subTest(script=script):
                with self.assertRaises(ValueError):
                    roles.GameRole(script, index)


def valley_spawn_points():
    """Team -> the spawn points the valley's scene names, read here on their own."""
    import re
    import zipfile
    with zipfile.ZipFile(os.path.join("media", "maps", "valley.map")) as archive:
        scene = archive.read("valley/valley.irr").decode()
    points = {}
    for team, _, value in re.findall(
            r'name="SpawnPositionTeam(\d+)_(\d+)" value="([^"]+)"', scene):
        points.setdefault(int(team), []).append([float(v) for v in value.split(",")])
    return points


class MapAndFightTest(GameRoleCase):
    """A game server on a generated map (the run folder's index): tanks respawn on the
    map's spawn points, and a "fight" ends every shell where it lands."""

    BOT_PLACE = [300.0, 17.6, 126.0]

    def own_tank(self, client, player_id):
        """Joins, loads the map and sends a tank; returns where it respawned."""
        self.join(client, player_id, "own")
        client.send(packets.build(18, {"player_id": player_id}))
        client.send(packets.build(20, {"primary": 1}))
        respawn = client.packet_of_type(22)
        while u32(respawn, 4) != player_id:   # the bots' come first
            respawn = client.packet_of_type(22)
        return f32s(respawn, 8)

    def test_a_tank_without_a_scripted_spawn_respawns_on_a_spawn_point_of_its_team(self):
        points = valley_spawn_points()
        self.assertEqual(sorted(points), [1, 2])
        peer = self.start("game", {"map": "valley", "map_status": {"game_mode": 1},
                                   "local_tank": {"after_ms": 0}})
        client = peer.connect()
        self.join(client, 5, "own")
        client.send(packets.build(18, {"player_id": 5}))
        given = [f32s(client.packet_of_type(22), 8)]   # the scripted own tank
        for _ in range(2):                              # and two tanks from the workshop
            client.send(packets.build(20, {"primary": 1}))
            given.append(f32s(client.packet_of_type(22), 8))
        for position in given:
            self.assertTrue(any(math.dist(position, p) < 1e-3 for p in points[1]),
                            "%s is no spawn point of team 1" % position)
            self.assertGreater(position[1], 1.5, "above the ground, not at the origin")
        self.assertNotEqual(given[1], given[2], "the next tank takes the next point")

    def test_shells_end_where_they_land_and_hit_tanks_the_bots_fire_back(self):
        peer = self.start("game", {"map": "valley", "fight": True, "bots": [
            {"id": 8, "name": "Bot", "path": [self.BOT_PLACE], "speed": 0}]})
        client = peer.connect()
        spawn = self.own_tank(client, 5)
        muzzle = [spawn[0], spawn[1] + 2.5, spawn[2]]
        target = [self.BOT_PLACE[0], self.BOT_PLACE[1] + 1.0, self.BOT_PLACE[2]]
        way = [b - a for a, b in zip(muzzle, target)]
        length = math.sqrt(sum(w * w for w in way))
        client.send(packets.build(71, {"position": muzzle,
                                       "direction": [w / length for w in way]}))
        shell = client.packet_of_type(72)
        self.assertEqual((u32(shell, 4), u32(shell, 8)), (5, 1))
        hit = client.packet_of_type(80)
        self.assertEqual((u32(hit, 4), u32(hit, 8), u32(hit, 12), u32(hit, 28), u32(hit, 40)),
                         (8, 5, 1, 20, 1))
        end = client.packet_of_type(73)
        self.assertEqual(u32(end, 4), 1)
        self.assertLess(math.dist(f32s(end, 8), target), 3.5)
        state = client.packet_of_type(100)
        self.assertEqual((u32(state, 4), u32(state, 12)), (8, 80), "the bot lost hit points")

        # Straight down: the shell ends on the ground under the tank, hitting nobody.
        client.send(packets.build(71, {"position": muzzle, "direction": [0, -1, 0]}))
        self.assertEqual(u32(client.packet_of_type(72), 8), 2)
        end = client.packet_of_type(73)
        self.assertEqual(u32(end, 4), 2)
        self.assertAlmostEqual(f32s(end, 8)[1], spawn[1] - 1.5, delta=0.5)

        # The shooter's own game hears its secondary weapon start.
        client.send(packets.build(74, {}))
        self.assertEqual(u32(client.packet_of_type(74), 4), 5)

        # The bot fires at the own tank within its interval.
        shell = client.packet_of_type(72)
        self.assertEqual((u32(shell, 4), u32(shell, 8)), (8, 3))
        hit = client.packet_of_type(80)
        self.assertEqual((u32(hit, 4), u32(hit, 8), u32(hit, 12)), (5, 8, 3))
        self.assertEqual(u32(client.packet_of_type(73), 4), 3)


    def test_a_tank_out_of_hit_points_is_destroyed_and_respawns_after_the_delay(self):
        peer = self.start("game", {"map": "valley", "fight": True,
                                   "map_status": {"respawn_delay": 1}})
        victim, shooter = peer.connect(), peer.connect()
        place = self.own_tank(victim, 5)
        muzzle = self.own_tank(shooter, 6)
        muzzle[1] += 2.5
        target = [place[0], place[1] + 1.0, place[2]]
        way = [b - a for a, b in zip(muzzle, target)]
        direction = [w / math.sqrt(sum(v * v for v in way)) for w in way]
        for shot in range(1, 6):   # 20 hit points each
            shooter.send(packets.build(71, {"position": muzzle, "direction": direction}))
            hit = victim.packet_of_type(80)
            self.assertEqual((u32(hit, 4), u32(hit, 8), u32(hit, 12)), (5, 6, shot))
        score = victim.packet_of_type(101)
        self.assertEqual((u32(score, 4), u32(score, 8), u32(score, 16)), (6, 5, 1))
        sent_at = time.monotonic()
        respawn = victim.packet_of_type(22)
        self.assertEqual(u32(respawn, 4), 5)
        self.assertGreater(time.monotonic() - sent_at, 0.5, "after the respawn delay")
        shooter.send(packets.build(71, {"position": muzzle, "direction": direction}))
        self.assertEqual(u32(victim.packet_of_type(73), 4), 6)


class LifetimeTest(unittest.TestCase):
    def run_peer(self, lifetime, close_stdin):
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "s.json")
            with open(script, "w") as file:
                file.write("{}")
            process = subprocess.Popen(
                [sys.executable, SERVER, "--role", "game", "--script", script,
                 "--record", os.path.join(folder, "r.jsonl"), "--lifetime", str(lifetime)],
                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            line = process.stdout.readline()
            self.assertRegex(line.decode(), r"^PORT \d+\n$")
            if close_stdin:
                process.stdin.close()
            try:
                return process.wait(PATIENCE * 2)
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
                process.stdout.close()
                if not process.stdin.closed:
                    process.stdin.close()

    def test_stops_after_its_lifetime(self):
        self.assertEqual(self.run_peer(0.2, close_stdin=False), 0)

    def test_stops_when_stdin_ends(self):
        self.assertEqual(self.run_peer(3600, close_stdin=True), 0)

    def test_a_taken_port_gives_one_clear_line_and_status_2(self):
        with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as holder, \
                tempfile.TemporaryDirectory() as folder:
            holder.bind(("127.0.0.1", 0))
            holder.listen(1)
            port = holder.getsockname()[1]
            script = os.path.join(folder, "s.json")
            with open(script, "w") as file:
                file.write("{}")
            for role in ("auth", "game"):
                with self.subTest(role=role):
                    done = subprocess.run(
                        [sys.executable, SERVER, "--role", role, "--script", script,
                         "--record", os.path.join(folder, "r.jsonl"), "--port", str(port)],
                        input=b"", capture_output=True, timeout=PATIENCE)
                    self.assertEqual(done.returncode, 2)
                    self.assertEqual(done.stderr.decode(), "peer_server: cannot listen on "
                                     "127.0.0.1:%d: address in use\n" % port)
                    self.assertEqual(done.stdout, b"")

    def test_listens_on_loopback_only(self):
        peer = PeerProcess("auth")
        try:
            listeners = []
            for table in ("/proc/net/tcp", "/proc/net/tcp6"):
                if not os.path.exists(table):
                    continue
                with open(table) as file:
                    for row in file.read().splitlines()[1:]:
                        local, state = row.split()[1], row.split()[3]
                        address, port = local.split(":")
                        if state == "0A" and int(port, 16) == peer.port:   # 0A: listening
                            listeners.append(address)
            self.assertEqual(listeners, ["0100007F"])   # 127.0.0.1, nothing else
        finally:
            peer.stop()


if __name__ == "__main__":
    unittest.main()
