#!/usr/bin/env python3
"""An MS/TP trunk of BACnet devices on a pseudo-terminal, for the tests.

Written from the standard's frame format (preamble 55 FF, header CRC-8 with X^8+X^7+1, data
CRC-16 with X^16+X^12+X^5+1, both computed bit by bit here) and its master node rules
(token passing, Poll-For-Master, Reply-Postponed, lost token, Npoll maintenance polls): not
from the program's own codec. One process plays every station of the trunk: what one of
them sends is written to the line, and the others hear it at once.

Prints "ready PATH" (the terminal the program under test opens), then one line per event
worth a test's look ("token-to N", "pfm-to N", "duplicate-seen N", ...). Ends after
--lifetime seconds.

--slaves N adds slave stations from MAC 128 (--first-slave): they answer a request at once
and send nothing else. Hostile stations, by MAC: --postpone (answers a request with Reply-Postponed and sends the
answer when it holds the token), --keeps-token (once it holds the token it never sends
again), --pfm-only (answers Poll-For-Master, then ignores the token and everything else),
--duplicate (a master at that MAC: meant to be the program's own), --noise (garbage, a frame
with a bad CRC and one longer than allowed on the line before the trunk's own frames).
WriteProperty is acknowledged and printed ("write TYPE:INSTANCE property P value V priority N").
--outputs N gives each master device N commandable Analog Values (AV-1 ... with a Priority_Array);
a written Present_Value of one sticks and is read back.
--ask MAC: the first master, once it holds the token, broadcasts a Who-Is and asks the
station at MAC for its Device object's name (ReadProperty, the wildcard instance), waiting
for the reply as Data-Expecting-Reply requires; it prints "i-am INSTANCE from MAC" and
"name-of MAC NAME" for the answers ("refused-by MAC APDU" for an Error, Reject or Abort).
"""

import argparse
import os
import random
import select
import struct
import sys
import time
import tty

TOKEN, PFM, REPLY_PFM, TEST_REQUEST, TEST_RESPONSE, DER, DNER, POSTPONED = range(8)
BROADCAST = 255
MAX_DATA = 501
N_POLL = 50
N_RETRY_TOKEN = 1
T_NO_TOKEN = 0.500
T_SLOT = 0.010
T_USAGE = 0.100     # the longest Tusage_timeout allowed: the machine may be loaded
T_POLL = 0.050      # the wait for a Reply-To-Poll-For-Master
T_FRAME_ABORT = 0.100


def crc8(data, crc=0xFF):
    for octet in data:
        crc ^= octet
        for _ in range(8):
            crc = (crc >> 1) ^ 0x81 if crc & 1 else crc >> 1  # X^8 + X^7 + 1, reflected
    return crc


def crc16(data, crc=0xFFFF):
    for octet in data:
        crc ^= octet
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1  # X^16 + X^12 + X^5 + 1, reflected
    return crc


def frame(ftype, dst, src, data=b""):
    header = bytes([ftype, dst, src, len(data) >> 8, len(data) & 0xFF])
    out = b"\x55\xff" + header + bytes([~crc8(header) & 0xFF])
    if data:
        c = ~crc16(data) & 0xFFFF
        out += data + bytes([c & 0xFF, c >> 8])
    return out


class Parser:
    """Octets in, valid frames out; damaged and too long frames dropped."""

    def __init__(self):
        self.buf = bytearray()
        self.last = time.monotonic()
        self.dropped = 0

    def feed(self, octets, now):
        if self.buf and now - self.last > T_FRAME_ABORT:
            self.buf.clear()
        self.last = now
        self.buf += octets
        frames = []
        while True:
            start = self.buf.find(b"\x55\xff")
            if start < 0:
                del self.buf[:-1 if self.buf.endswith(b"\x55") else len(self.buf)]
                return frames
            del self.buf[:start]
            if len(self.buf) < 8:
                return frames
            if crc8(self.buf[2:8]) != 0x55:
                self.dropped += 1
                del self.buf[:2]
                continue
            ftype, dst, src, length = self.buf[2], self.buf[3], self.buf[4], (self.buf[5] << 8) | self.buf[6]
            if length > MAX_DATA:
                if len(self.buf) < 8 + length + 2:
                    return frames
                self.dropped += 1
                del self.buf[:8 + length + 2]
                continue
            total = 8 + (length + 2 if length else 0)
            if len(self.buf) < total:
                return frames
            data = bytes(self.buf[8:8 + length])
            if length and crc16(self.buf[8:total]) != 0xF0B8:
                self.dropped += 1
                del self.buf[:total]
                continue
            del self.buf[:total]
            frames.append((ftype, dst, src, data))


# --- BACnet: just enough of the encoding for Who-Is, I-Am, ReadProperty and its answers ---

def tag(number, context, payload):
    """An application or context tag with its content."""
    n = len(payload)
    first = (number << 4 if number < 15 else 0xF0) | (0x08 if context else 0)
    out = bytearray()
    if n < 5:
        out.append(first | n)
    else:
        out.append(first | 5)
        out += bytes([n]) if n < 254 else b"\xfe" + struct.pack(">H", n)
    if number >= 15:
        out.insert(1, number)
    return bytes(out) + payload


def unsigned(v):
    return v.to_bytes(max(1, (v.bit_length() + 7) // 8), "big")


def app_unsigned(v): return tag(2, False, unsigned(v))
def app_enum(v): return tag(9, False, unsigned(v))
def app_real(v): return tag(4, False, struct.pack(">f", v))
def app_text(s): return tag(7, False, b"\x00" + s.encode())
def object_id(t, i): return struct.pack(">I", (t << 22) | i)
def app_object(t, i): return tag(12, False, object_id(t, i))


def read_tags(data):
    """(number, context, content or 'open'/'close') for each tag."""
    out, i = [], 0
    while i < len(data):
        b = data[i]; i += 1
        number, context, lvt = b >> 4, bool(b & 0x08), b & 0x07
        if number == 15:
            number = data[i]; i += 1
        if context and lvt in (6, 7):
            out.append((number, True, "open" if lvt == 6 else "close"))
            continue
        if lvt == 5:
            lvt = data[i]; i += 1
            if lvt == 254:
                lvt = struct.unpack(">H", data[i:i + 2])[0]; i += 2
        if not context and number == 1:  # Boolean: the value is in the tag
            out.append((number, False, bytes([lvt]))); continue
        out.append((number, context, data[i:i + lvt])); i += lvt
    return out


class Station:
    def __init__(self, mac, instance, objects, master=True, outputs=0):
        self.mac, self.instance, self.master = mac, instance, master
        self.objects = objects
        self.outputs = {i: 50.0 + i for i in range(1, outputs + 1)}  # Analog Values: Present_Value
        self.queue = []          # frames waiting for the token
        self.mode = set()
        self.ns = mac            # next station: unknown
        self.ps = mac
        self.token_count = N_POLL
        self.dead = False
        self.writes = []         # "write T:I property P value V priority N", for the trunk to print

    def name(self): return "MSTP-%d" % self.instance

    def answer_apdu(self, apdu, src):
        """The reply to a confirmed request, or None; unconfirmed requests queue their answer."""
        pdu = apdu[0] >> 4
        if pdu == 1 and apdu[1] == 8:  # Who-Is
            tags = read_tags(apdu[2:])
            if len(tags) == 2:
                low, high = (int.from_bytes(t[2], "big") for t in tags)
                if not low <= self.instance <= high:
                    return None
            i_am = b"\x10\x00" + app_object(8, self.instance) + app_unsigned(480) + app_enum(3) + app_unsigned(260)
            self.queue.append(frame(DNER, BROADCAST, self.mac, b"\x01\x00" + i_am))
            return None
        if pdu != 0:
            return None
        invoke, service = apdu[2], apdu[3]
        if service == 15 and len(apdu) >= 11 and apdu[4] == 0x0C and apdu[9] == 0x19:  # WriteProperty
            oid = int.from_bytes(apdu[5:9], "big")
            at = apdu.find(b"\x3e", 11)
            end = apdu.find(b"\x3f", at + 1) if at >= 0 else -1
            if end < 0:
                return bytes([0x60, invoke, 0])
            value = apdu[at + 1:end]
            shown = "%g" % struct.unpack(">f", value[1:5])[0] if value[:1] == b"\x44" and len(value) == 5 else value.hex()
            priority = apdu[end + 2] if apdu[end + 1:end + 2] == b"\x49" and len(apdu) > end + 2 else 16
            self.writes.append("write %d:%d property %d value %s priority %d" % (oid >> 22, oid & 0x3FFFFF, apdu[10], shown, priority))
            if oid >> 22 == 2 and (oid & 0x3FFFFF) in self.outputs and apdu[10] == 85 and value[:1] == b"\x44" and len(value) == 5:
                self.outputs[oid & 0x3FFFFF] = struct.unpack(">f", value[1:5])[0]
            return bytes([0x20, invoke, 15])
        if service != 12:  # ReadProperty and WriteProperty only: the rest is rejected (unrecognized service)
            return bytes([0x60, invoke, 9])
        tags = read_tags(apdu[4:])
        oid = int.from_bytes(tags[0][2], "big")
        otype, oinst = oid >> 22, oid & 0x3FFFFF
        prop = int.from_bytes(tags[1][2], "big")
        index = int.from_bytes(tags[2][2], "big") if len(tags) > 2 and tags[2][0] == 2 else None
        value = self.property(otype, oinst, prop, index)
        if isinstance(value, tuple):  # error class and code
            return bytes([0x50, invoke, 12]) + app_enum(value[0]) + app_enum(value[1])
        head = tag(0, True, object_id(otype, oinst)) + tag(1, True, unsigned(prop))
        if index is not None:
            head += tag(2, True, unsigned(index))
        return bytes([0x30, invoke, 12]) + head + b"\x3e" + value + b"\x3f"

    def property(self, otype, oinst, prop, index):
        if otype == 8 and oinst == self.instance:
            if prop == 77: return app_text(self.name())
            if prop == 120: return app_unsigned(260)
            if prop == 28: return app_text("trunk device at MAC %d" % self.mac)
            if prop == 76:
                ids = [(8, self.instance)] + [(0, i) for i in range(1, self.objects + 1)] + [(2, i) for i in self.outputs]
                if index == 0: return app_unsigned(len(ids))
                if index is not None:
                    return app_object(*ids[index - 1]) if 1 <= index <= len(ids) else (2, 42)
                return b"".join(app_object(*x) for x in ids)
            return (2, 32)
        if otype == 0 and 1 <= oinst <= self.objects:
            if prop == 77: return app_text("AI-%d" % oinst)
            if prop == 28: return app_text("input %d" % oinst)
            if prop == 117: return app_enum(62)
            if prop == 85: return app_real(20.5 + oinst)
            return (2, 32)
        if otype == 2 and oinst in self.outputs:  # commandable: it has a Priority_Array
            if prop == 77: return app_text("AV-%d" % oinst)
            if prop == 28: return app_text("set point %d" % oinst)
            if prop == 117: return app_enum(62)
            if prop == 85: return app_real(self.outputs[oinst])
            if prop == 87: return b"\x00" * 16 if index is None else (app_unsigned(16) if index == 0 else b"\x00")
            return (2, 32)
        return (1, 31)


class Trunk:
    def __init__(self, args):
        self.args = args
        self.master_fd, self.slave_fd = os.openpty()
        tty.setraw(self.slave_fd)
        self.path = os.ttyname(self.slave_fd)
        self.max_master = args.max_master
        self.stations = {}
        for n in range(args.masters):
            mac = args.first_mac + n
            self.stations[mac] = Station(mac, args.instance + n, args.objects, outputs=args.outputs)
        for n in range(args.slaves):  # slaves answer requests at once, and nothing else
            mac = args.first_slave + n
            self.stations[mac] = Station(mac, args.instance + 500 + n, args.objects, master=False)
        for m in args.postpone: self.stations[m].mode.add("postpone")
        for m in args.keeps_token: self.stations[m].mode.add("keeps-token")
        for m in args.pfm_only: self.stations[m].mode.add("pfm-only")
        for m in args.duplicate:
            self.stations[m] = Station(m, args.instance + 900, args.objects)
        self.asker = self.stations.get(args.first_mac)
        if args.ask is not None and self.asker is not None:
            whois = b"\x01\x00\x10\x08"
            name_of = b"\x01\x04\x00\x03\x01\x0c\x0c" + object_id(8, 0x3FFFFF) + b"\x19\x4d"
            self.asker.queue += [frame(DNER, BROADCAST, self.asker.mac, whois), frame(DER, args.ask, self.asker.mac, name_of)]
        self.parser = Parser()
        self.last_octet = time.monotonic()
        self.holder = None      # the station of ours that holds the token
        self.external_heard = set()
        self.seen_outsiders = set()

    def say(self, text):
        print(text, flush=True)

    def write(self, octets):
        if self.args.noise and random.random() < 0.3:
            bad = bytearray(frame(DNER, BROADCAST, 99, b"\x01\x00garbled"))
            bad[-3] ^= 0xFF
            too_long = frame(DNER, BROADCAST, 99, bytes(600))
            octets = bytes([0x00, 0x55, 0x13, 0xFF]) + bytes(bad) + too_long[:8] + bytes(602) + octets
        os.write(self.master_fd, octets)
        self.last_octet = time.monotonic()

    def send(self, station, octets):
        time.sleep(0.001)  # Tturnaround and more
        self.write(octets)

    # Reading the line. Returns the frames heard within `wait` (none: silence).
    def listen(self, wait):
        end = time.monotonic() + wait
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return []
            r, _, _ = select.select([self.master_fd], [], [], left)
            if not r:
                return []
            try:
                octets = os.read(self.master_fd, 4096)
            except OSError:
                time.sleep(0.05)  # the other side has not opened the terminal (or closed it)
                return []
            now = time.monotonic()
            self.last_octet = now
            frames = self.parser.feed(octets, now)
            if frames:
                return frames

    def hear(self, f):
        """A frame from outside; True when a station of ours now holds the token."""
        ftype, dst, src, data = f
        self.external_heard.add(src)
        if src in self.stations:
            self.say("duplicate-seen %d" % src)
        st = self.stations.get(dst)
        for s in self.stations.values():
            if dst == BROADCAST and ftype in (DNER, DER) and not s.dead and "pfm-only" not in s.mode:
                self.deliver(s, data, src, expecting_reply=False)
        if st is None or st.dead:
            return False
        if ftype == PFM and st.master:
            self.say("polled %d" % dst)
            self.send(st, frame(REPLY_PFM, src, dst))
            return False
        if "pfm-only" in st.mode:
            return False
        if ftype == TOKEN:
            if not st.master:
                return False
            self.holder = st
            return True
        if ftype in (DER, DNER):
            reply = self.deliver(st, data, src, expecting_reply=ftype == DER)
            if ftype == DER:
                if not st.master and reply is not None:  # a slave answers at once, always
                    self.send(st, frame(DNER, src, dst, reply))
                elif reply is None:
                    self.send(st, frame(POSTPONED, src, dst))
                elif "postpone" in st.mode:
                    self.send(st, frame(POSTPONED, src, dst))
                    st.queue.append(frame(DNER, src, dst, reply))
                    self.say("postponed %d" % dst)
                else:
                    self.send(st, frame(DNER, src, dst, reply))
        elif ftype == TEST_REQUEST:
            self.send(st, frame(TEST_RESPONSE, src, dst, data))
        return False

    def deliver(self, st, npdu, src, expecting_reply):
        if len(npdu) < 2 or npdu[0] != 1:
            return None
        control, i = npdu[1], 2
        if control & 0x80:
            return None  # network layer message
        if control & 0x20:  # destination: network, length, address, later the hop count
            i += 3 + npdu[i + 2]
        if control & 0x08:
            i += 3 + npdu[i + 2]
        if control & 0x20:
            i += 1
        apdu = npdu[i:]
        if not apdu:
            return None
        if st is self.asker:
            self.note_answer(apdu, src)
        reply = st.answer_apdu(apdu, src)
        while st.writes:
            self.say(st.writes.pop(0))
        return b"\x01\x00" + reply if reply is not None else None

    def note_answer(self, apdu, src):
        if len(apdu) >= 7 and apdu[0] >> 4 == 1 and apdu[1] == 0 and apdu[2] == 0xC4:  # I-Am
            self.say("i-am %d from %d" % (int.from_bytes(apdu[3:7], "big") & 0x3FFFFF, src))
        if apdu[0] >> 4 in (5, 6, 7):  # Error, Reject, Abort
            self.say("refused-by %d %s" % (src, apdu.hex()))
        if len(apdu) >= 3 and apdu[0] >> 4 == 3 and apdu[2] == 12:  # ReadProperty-ACK
            at = apdu.find(b"\x3e")
            value = apdu[at + 1:] if at >= 0 else b""
            if value and value[0] >> 4 == 7:
                length, start = (value[1], 2) if value[0] & 7 == 5 else (value[0] & 7, 1)
                self.say("name-of %d %s" % (src, value[start + 1:start + length].decode(errors="replace")))

    def await_reply(self, st):
        """After a Data-Expecting-Reply: the frames heard until the reply (or Reply-Postponed) to st."""
        end = time.monotonic() + 0.300  # Treply_timeout at most
        while time.monotonic() < end:
            for f in self.listen(end - time.monotonic()):
                self.hear(f)
                if f[1] == st.mac and f[0] in (DNER, POSTPONED):
                    return

    def next_of(self, mac):
        return (mac + 1) % (self.max_master + 1)

    def use_token(self, st):
        """The station holds the token: its frames, maintenance polls, then the pass."""
        if "keeps-token" in st.mode:
            self.say("kept-token %d" % st.mac)
            st.dead = True
            self.holder = None
            return
        for _ in range(self.args.max_info_frames):
            if not st.queue:
                break
            sent = st.queue.pop(0)
            self.send(st, sent)
            if sent[2] == DER:
                self.await_reply(st)
        if st.ns == st.mac:
            self.find_successor(st, self.next_of(st.mac))
            return
        if st.token_count < N_POLL - 1:
            st.token_count += 1
            self.pass_token(st)
            return
        if self.next_of(st.ps) != st.ns:
            st.ps = self.next_of(st.ps)
            if self.poll(st, st.ps):
                return
            self.pass_token(st)
            return
        st.ps, st.token_count = st.mac, 1
        self.pass_token(st)

    def poll(self, st, target):
        """PFM to target; True when it answered (it is then the next station and has the token)."""
        if target in self.stations and target != st.mac and not self.stations[target].dead and self.stations[target].master:
            other = self.stations[target]
            self.send(st, frame(PFM, target, st.mac))
            self.send(other, frame(REPLY_PFM, st.mac, target))
            found = True
        else:
            self.send(st, frame(PFM, target, st.mac))
            self.say("pfm-to %d" % target)
            found = False
            end = time.monotonic() + T_POLL
            while time.monotonic() < end and not found:
                for f in self.listen(end - time.monotonic()):
                    if f[0] == REPLY_PFM and f[1] == st.mac:
                        found = True
                        self.seen_outsiders.add(f[2])
                        self.say("found %d" % f[2])
                    else:
                        self.hear(f)
        if found:
            st.ns, st.ps, st.token_count = target, st.mac, 0
            self.pass_token(st)
        return found

    def find_successor(self, st, first):
        target = first
        while target != st.mac:
            if self.poll(st, target):
                return
            target = self.next_of(target)
        # Sole master: keep the token, poll again next round.
        st.ns = st.mac
        self.holder = st

    def pass_token(self, st):
        ns = st.ns
        other = self.stations.get(ns)
        if other is not None and not other.dead and "pfm-only" not in other.mode and other.master:
            self.send(st, frame(TOKEN, ns, st.mac))
            self.holder = other
            return
        for attempt in range(N_RETRY_TOKEN + 1):
            self.send(st, frame(TOKEN, ns, st.mac))
            self.say("token-to %d" % ns)
            if other is not None:  # ours, and it will not take it up
                time.sleep(T_USAGE)
                continue
            frames = self.listen(T_USAGE)
            if frames:
                self.holder = None
                for f in frames:
                    self.hear(f)
                return
        self.say("token-lost-at %d" % ns)
        self.find_successor(st, self.next_of(ns))

    def run(self):
        self.say("ready " + self.path)
        end = time.monotonic() + self.args.lifetime
        while time.monotonic() < end:
            if self.holder is not None:
                st, self.holder = self.holder, None
                self.use_token(st)
                continue
            for f in self.listen(0.005):
                self.hear(f)
            if self.holder is None and time.monotonic() - self.last_octet >= T_NO_TOKEN:
                live = sorted(m for m, s in self.stations.items() if not s.dead and s.master and "pfm-only" not in s.mode)
                if live and time.monotonic() - self.last_octet >= T_NO_TOKEN + T_SLOT * live[0]:
                    self.say("token-made %d" % live[0])
                    st = self.stations[live[0]]
                    st.ns, st.token_count = st.mac, 0
                    self.holder = st


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--masters", type=int, default=3, help="master stations of the trunk")
    p.add_argument("--first-mac", type=int, default=1)
    p.add_argument("--slaves", type=int, default=0, help="slave stations (they answer requests only)")
    p.add_argument("--first-slave", type=int, default=128)
    p.add_argument("--instance", type=int, default=2001, help="the first device's instance")
    p.add_argument("--objects", type=int, default=4, help="analog inputs of each device")
    p.add_argument("--outputs", type=int, default=0, help="commandable analog values of each master device")
    p.add_argument("--max-master", type=int, default=127)
    p.add_argument("--max-info-frames", type=int, default=1)
    p.add_argument("--postpone", type=int, action="append", default=[])
    p.add_argument("--keeps-token", type=int, action="append", default=[])
    p.add_argument("--pfm-only", type=int, action="append", default=[])
    p.add_argument("--duplicate", type=int, action="append", default=[])
    p.add_argument("--noise", action="store_true")
    p.add_argument("--ask", type=int, help="MAC the first master asks for its Device object's name")
    p.add_argument("--lifetime", type=float, default=60)
    args = p.parse_args()
    Trunk(args).run()


if __name__ == "__main__":
    main()
