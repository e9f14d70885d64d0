#!/usr/bin/env python3
"""Peer server for the network tests: stands in for the authentication server or a
game server on 127.0.0.1.

    peer_server.py --role auth|game --script SCRIPT.json --record RECORD.jsonl
                   [--port N] [--lifetime SECONDS] [--map-index PATH] [--stream STREAM]

After listening it prints one line "PORT <n>" and flushes. It stops by itself after
--lifetime seconds and when its stdin reaches end of file, with exit code 0. Each line on
its stdin is a cue: the game role arms the scripted events that wait for one (roles.py),
so a test starts them when it has seen what it needs, not at a guessed time. A script it
cannot run, or a port it cannot listen on ("cannot listen on 127.0.0.1:N: address in
use"), gives one line on stderr and exit code 2.

Every received packet is written to the record file (JSON lines, flushed per line):
    {"event":"accept","conn":K}
    {"event":"packet","conn":K,"size":S,"type":T,"hex":"<whole packet>"}
    {"event":"closed","conn":K}            the client closed or reset the link
    {"event":"bad_header","conn":K,"size":S}
    {"event":"server_closed","conn":K}     this server closed the link (script, bad header);
                                           after a graceful one, "closed" follows once the
                                           client closes its end too

With --stream, what this server sends to the first link that gets a map status (102) is
also written as a stream of the replay tests (tests/replay/streams), from that map status
on: "AT_MS NAME field=value ..." a line (fields that are zero left out, vectors as x,y,z,
texts in double quotes), or "AT_MS TYPE HEX" for a message the catalogue cannot name or a
text a stream line cannot hold; AT_MS counts from the map status.

The script (JSON object, every key optional):
    "auto": true                the role's built-in behaviour (roles.py)
    "on_accept": [ACTION...]    run after the built-in greeting of a new connection
    "on_packet": {"<type>"|"*": [ACTION...]}  run after the built-in answer
    "max_packet_size": 2048     larger announced sizes close the link
plus the role keys documented in roles.py. An ACTION is one of
    {"send": T, "fields": {...}}        a catalogue message of its exact size
    {"raw": "hex"}                      bytes as given
    {"echo": true}                      the received packet, unchanged
    {"wait_ms": N}
    {"close": true}                     graceful close once everything queued is written
    {"reset": true}                     abortive close (RST)
    {"send_to_all": T, "fields": {...}} to every open connection
T is a type number or a catalogue name ("PACKET_PING"); field names are those of
packets.py. Actions of one connection run in order; a wait delays only that connection.
"""

import argparse
import collections
import errno
import json
import os
import selectors
import socket
import struct
import sys
import time

# Tests run this from the source tree: leave no bytecode caches there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import packets  # noqa: E402
import roles  # noqa: E402

ACTION_KEYS = ("send", "raw", "echo", "wait_ms", "close", "reset", "send_to_all")


class ScriptError(ValueError):
    """A script that cannot be run as written."""


class Recorder:
    """The JSON-lines record file; every line is flushed at once so tests can poll it."""

    def __init__(self, path):
        self.file = open(path, "a", encoding="ascii")

    def write(self, **event):
        self.file.write(json.dumps(event, separators=(",", ":")) + "\n")
        self.file.flush()

    def close(self):
        self.file.close()


def _stream_value(field, value):
    """A field's value as a stream line writes it; None when it is zero, False when a
    stream line cannot hold it."""
    if field.kind in ("u8", "u16", "u32"):
        return str(value) if value else None
    if field.kind == "f32":
        return "%.9g" % value if value else None
    if field.kind == "vec3":
        return ",".join("%.9g" % v for v in value) if any(value) else None
    if field.kind == "text":
        if not value:
            return None
        if any(c in value for c in '"#') or not value.isprintable():
            return False
        return '"%s"' % value if " " in value else value
    return value if value.strip("0") else None


def stream_line(at_ms, packet):
    """One line of a replay stream for the packet sent at_ms after the stream began."""
    size, type_ = packets.header(packet)
    fields = packets.parse(packet)
    if fields is not None:
        msg = packets.CATALOGUE[type_]
        words = [str(at_ms), msg.name[len("PACKET_"):]]
        for field in msg.fields:
            value = _stream_value(field, fields[field.name])
            if value is False:
                break
            if value is not None:
                words.append("%s=%s" % (field.name, value))
        else:
            return " ".join(words)
    return "%d %d %s" % (at_ms, type_, packet[packets.HEADER_SIZE:].hex())


class StreamRecorder:
    """--stream: what the server sends to one game link, as a replay stream."""

    def __init__(self, path):
        self.file = open(path, "w", encoding="ascii", errors="backslashreplace")
        self.conn_id = None
        self.start = None

    def sent(self, conn, data, now):
        """Data appended to the link's output: one or more whole packets."""
        offset = 0
        while offset + packets.HEADER_SIZE <= len(data):
            size, type_ = packets.header(data[offset:])
            packet = data[offset:offset + max(size, packets.HEADER_SIZE)]
            offset += len(packet)
            if self.conn_id is None and type_ == 102:
                self.conn_id, self.start = conn.id, now
            if conn.id == self.conn_id:
                self.file.write(stream_line(round((now - self.start) * 1000), packet) + "\n")
                self.file.flush()

    def close(self):
        self.file.close()


class Connection:
    """One accepted link: bytes in, bytes out, and the ordered actions still to run."""

    def __init__(self, sock, conn_id):
        self.sock = sock
        self.id = conn_id
        self.inbuf = bytearray()
        self.outbuf = bytearray()
        self.actions = collections.deque()
        self.resume_at = 0.0          # a wait_ms holds the actions until then
        self.ending = None            # "close" or "reset" once asked for; "fin_sent" after
        self.open = True
        self.refused = False          # a bad header was seen: nothing more is read
        self.state = {}               # role data (player id, name, tank, ...)


def check_action(action, on_packet):
    """Fails with ScriptError unless the action is one the script format allows."""
    if not isinstance(action, dict):
        raise ScriptError("an action is a JSON object: %r" % (action,))
    keys = [k for k in ACTION_KEYS if k in action]
    if len(keys) != 1:
        raise ScriptError("an action has exactly one of %s: %r" % (ACTION_KEYS, action))
    kind = keys[0]
    try:
        if kind in ("send", "send_to_all"):
            packets.build(action[kind], action.get("fields"))
        elif kind == "raw":
            bytes.fromhex(action["raw"])
        elif kind == "wait_ms":
            if float(action["wait_ms"]) < 0:
                raise ScriptError("wait_ms is not negative")
    except (packets.PacketError, ValueError, TypeError) as error:
        raise ScriptError("%s: %s" % (json.dumps(action), error))
    if kind == "echo" and not on_packet:
        raise ScriptError("echo belongs to on_packet")


def check_script(script):
    """Reads the whole script once, so a mistake fails at start-up and not mid-test."""
    if not isinstance(script, dict):
        raise ScriptError("the script is a JSON object")
    for action in script.get("on_accept", []):
        check_action(action, on_packet=False)
    for key, actions in script.get("on_packet", {}).items():
        if key != "*" and not key.isdigit():
            raise ScriptError("on_packet keys are type numbers or \"*\": %r" % key)
        for action in actions:
            check_action(action, on_packet=True)
    max_size = script.get("max_packet_size", packets.MAX_PACKET_SIZE)
    if not isinstance(max_size, int) or max_size < packets.HEADER_SIZE:
        raise ScriptError("max_packet_size is a whole number of at least 4")


class PeerServer:
    """The select loop: accepts, frames, records, runs the role and the script."""

    def __init__(self, listener, script, recorder, role, lifetime, stream=None):
        self.stream = stream
        self.listener = listener
        self.script = script
        self.recorder = recorder
        self.role = role
        self.deadline = time.monotonic() + lifetime
        self.max_packet_size = script.get("max_packet_size", packets.MAX_PACKET_SIZE)
        self.connections = {}
        self.next_id = 0
        self.stopping = False
        self.selector = selectors.DefaultSelector()
        self.selector.register(listener, selectors.EVENT_READ, "listen")
        try:
            self.selector.register(sys.stdin.fileno(), selectors.EVENT_READ, "stdin")
        except (ValueError, OSError, PermissionError):
            pass  # stdin is not something to watch (a regular file); lifetime still ends us

    # ----- what roles and actions use -----

    def open_connections(self):
        return [c for c in self.connections.values() if c.open and c.ending is None]

    def queue(self, conn, actions):
        """Appends actions (dicts, or packet bytes) to the connection's ordered queue."""
        if conn.open and conn.ending is None:
            conn.actions.extend(actions)

    def queue_packet(self, conn, data):
        self.queue(conn, [bytes(data)])

    # ----- main loop -----

    def run(self):
        while not self.stopping:
            now = time.monotonic()
            if now >= self.deadline:
                break
            timeout = self.run_due_work(now) - now
            for key, events in self.selector.select(max(timeout, 0.0)):
                self.on_event(key, events)
        for conn in list(self.connections.values()):
            self.drop(conn)
        self.selector.close()
        self.listener.close()

    def run_due_work(self, now):
        """Runs every action that is due and writes; returns when work is due next."""
        wake = self.deadline
        if self.script.get("auto", True):
            ticked = self.role.tick(self, now)
            wake = min(wake, ticked) if ticked is not None else wake
        # An action of one link can queue work on another (send_to_all, relays).
        progress = True
        while progress:
            progress = False
            for conn in list(self.connections.values()):
                if conn.open and conn.ending is None and conn.actions \
                        and conn.resume_at <= now:
                    self.run_actions(conn, now)
                    progress = True
        for conn in list(self.connections.values()):
            self.flush(conn)
        # A link that ended while flushing may have queued news for the others.
        for conn in self.connections.values():
            if conn.actions:
                wake = min(wake, conn.resume_at)
        return wake

    def on_event(self, key, events):
        if key.data == "listen":
            self.accept()
        elif key.data == "stdin":
            data = os.read(key.fd, 4096)
            if not data:
                self.stopping = True
            on_cue = getattr(self.role, "on_cue", None)
            for _ in range(data.count(b"\n") if on_cue else 0):
                on_cue(self, time.monotonic())
        else:
            conn = key.data
            if conn.open and events & selectors.EVENT_READ:
                self.receive(conn)
            if conn.open and events & selectors.EVENT_WRITE:
                self.flush(conn)

    def accept(self):
        try:
            sock, _ = self.listener.accept()
        except BlockingIOError:
            return
        sock.setblocking(False)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn = Connection(sock, self.next_id)
        self.next_id += 1
        self.connections[conn.id] = conn
        self.selector.register(sock, selectors.EVENT_READ, conn)
        self.recorder.write(event="accept", conn=conn.id)
        if self.script.get("auto", True):
            self.role.on_accept(self, conn)
        self.queue(conn, self.script.get("on_accept", []))

    # ----- receiving -----

    def receive(self, conn):
        try:
            data = conn.sock.recv(65536)
        except BlockingIOError:
            return
        except OSError:
            data = b""   # reset by the client
        if not data:
            self.client_closed(conn)
            return
        if conn.ending == "fin_sent" or conn.refused:
            return   # read and dropped: the link is on its way out
        conn.inbuf += data
        self.take_packets(conn)

    def take_packets(self, conn):
        """Cuts whole packets off the input: a packet ends where its size says."""
        while conn.open and conn.ending is None and len(conn.inbuf) >= packets.HEADER_SIZE:
            size, type_ = struct.unpack_from("<HH", conn.inbuf, 0)
            if size > self.max_packet_size:
                # The answers to the packets before it still go out, then the link closes.
                self.recorder.write(event="bad_header", conn=conn.id, size=size)
                conn.refused = True
                conn.inbuf.clear()
                conn.actions.append({"close": True})
                return
            # A size below the header still occupies the header: nothing more to read.
            length = max(size, packets.HEADER_SIZE)
            if len(conn.inbuf) < length:
                return
            packet = bytes(conn.inbuf[:length])
            del conn.inbuf[:length]
            self.recorder.write(event="packet", conn=conn.id, size=size, type=type_,
                                hex=packet.hex())
            self.on_packet(conn, type_, packet)

    def on_packet(self, conn, type_, packet):
        if self.script.get("auto", True):
            self.role.on_packet(self, conn, type_, packet)
        scripted = self.script.get("on_packet", {})
        for action in scripted.get(str(type_), []) + scripted.get("*", []):
            # The echo is resolved now: it returns this packet, not a later one.
            self.queue(conn, [packet if "echo" in action else action])

    def client_closed(self, conn):
        self.recorder.write(event="closed", conn=conn.id)
        told = conn.ending == "fin_sent"   # the role heard of it when we closed
        self.drop(conn)
        if self.script.get("auto", True) and not told:
            self.role.on_closed(self, conn)

    # ----- sending and actions -----

    def run_actions(self, conn, now):
        while conn.open and conn.ending is None and conn.actions and conn.resume_at <= now:
            action = conn.actions.popleft()
            if isinstance(action, bytes):
                self.write(conn, action, now)
            elif "send" in action:
                self.write(conn, packets.build(action["send"], action.get("fields")), now)
            elif "raw" in action:
                self.write(conn, bytes.fromhex(action["raw"]), now)
            elif "send_to_all" in action:
                data = packets.build(action["send_to_all"], action.get("fields"))
                for other in self.open_connections():
                    self.queue_packet(other, data)
            elif "wait_ms" in action:
                conn.resume_at = now + float(action["wait_ms"]) / 1000.0
            elif "close" in action or "reset" in action:
                conn.ending = "close" if "close" in action else "reset"
                conn.actions.clear()

    def write(self, conn, data, now):
        conn.outbuf += data
        if self.stream:
            self.stream.sent(conn, data, now)

    def flush(self, conn):
        """Writes what the socket takes; ends the link once a requested close is due."""
        if not conn.open:
            return
        if conn.outbuf:
            try:
                sent = conn.sock.send(conn.outbuf)
                del conn.outbuf[:sent]
            except BlockingIOError:
                pass
            except OSError:
                self.client_closed(conn)
                return
        if conn.ending in ("close", "reset") and not conn.outbuf:
            self.end(conn)
            return
        wanted = selectors.EVENT_READ | (selectors.EVENT_WRITE if conn.outbuf else 0)
        self.selector.modify(conn.sock, wanted, conn)

    def end(self, conn):
        """Closes a link as the script or a bad header asked."""
        self.recorder.write(event="server_closed", conn=conn.id)
        if conn.ending == "reset":
            # Linger with a zero timeout turns close() into a RST.
            conn.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.drop(conn)
        else:
            # Only our direction ends: close() with unread input would send a RST
            # instead of the FIN, so the link is read until the client closes too.
            conn.ending = "fin_sent"
            try:
                conn.sock.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            self.selector.modify(conn.sock, selectors.EVENT_READ, conn)
        if self.script.get("auto", True):
            self.role.on_closed(self, conn)

    def drop(self, conn):
        if not conn.open:
            return
        conn.open = False
        self.selector.unregister(conn.sock)
        conn.sock.close()
        del self.connections[conn.id]


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description="Peer server for the network tests.")
    parser.add_argument("--role", choices=sorted(roles.ROLES), required=True)
    parser.add_argument("--script", required=True, help="JSON script file")
    parser.add_argument("--record", required=True, help="JSON-lines record file")
    parser.add_argument("--port", type=int, default=0, help="0: any free port")
    parser.add_argument("--lifetime", type=float, default=60.0, help="seconds")
    parser.add_argument("--map-index", default=None,
                        help="media/maps/index.txt (default: below the working directory)")
    parser.add_argument("--stream", default=None,
                        help="replay stream of what the first link given a map status gets")
    return parser.parse_args(argv)


def listen(port):
    """The listening socket on 127.0.0.1, or None after one line that says why not."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", port))
        listener.listen(16)
    except OSError as error:
        listener.close()
        reason = "address in use" if error.errno == errno.EADDRINUSE \
            else (error.strerror or str(error)).lower()
        print("peer_server: cannot listen on 127.0.0.1:%d: %s" % (port, reason), file=sys.stderr)
        return None
    listener.setblocking(False)
    return listener


def main(argv=None):
    args = parse_arguments(argv)
    try:
        with open(args.script, encoding="utf-8") as file:
            script = json.load(file)
        check_script(script)
        role = roles.ROLES[args.role](script, args.map_index)
    except (OSError, ValueError, TypeError, AttributeError) as error:
        print("peer_server: %s" % error, file=sys.stderr)
        return 2
    listener = listen(args.port)
    if listener is None:
        return 2
    recorder = Recorder(args.record)
    stream = StreamRecorder(args.stream) if args.stream else None
    server = PeerServer(listener, script, recorder, role, args.lifetime, stream)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    try:
        server.run()
    finally:
        recorder.close()
        if stream:
            stream.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
