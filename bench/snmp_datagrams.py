#!/usr/bin/env python3
"""Hostile SNMP datagrams for an agent, built from the BER rules of the SNMP standards (RFC 1157,
RFC 3416, RFC 3412/3414), not from any SNMP library: well-formed v1, v2c and v3 messages of every
PDU type and value type, then the same mutated (lengths that lie, indefinite and oversized
lengths, huge and empty integers and OIDs, deep nesting, wrong tags, truncation, bit flips,
spliced bytes). SNMPv3 messages carry the agent's engine ID, boots and time (from a discovery
Report) and, where the user's pass phrases are given, a right HMAC-SHA-96 and AES-128 so that
the scoped PDU inside is decoded too.

  snmp_datagrams.py HOST PORT COUNT PID [--rate N] [--seed N] [--user U --auth P --priv P]
                    [--community C ...] [--oid OID ...]

Sends COUNT datagrams at up to N a second (default 4000), drains the answers as it goes and
prints the answers counted, and the resident memory of process PID at the start, every
quarter and at the end. Only 127.0.0.0/8 may be the target.
"""
import argparse
import hashlib
import hmac
import random
import socket
import struct
import sys
import time

# ---- BER (X.690) as SNMP uses it ----


def length(n):
    if n < 0x80:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def tlv(tag, body):
    return bytes([tag]) + length(len(body)) + body


def integer(v, tag=0x02):
    n = max(1, (v.bit_length() + 8) // 8)
    return tlv(tag, v.to_bytes(n, "big", signed=True))


def unsigned(v, tag):
    n = max(1, (v.bit_length() + 8) // 8)  # a leading zero byte keeps it positive
    return tlv(tag, v.to_bytes(n, "big"))


def octets(b, tag=0x04):
    return tlv(tag, b)


def seq(*parts, tag=0x30):
    return tlv(tag, b"".join(parts))


def base128(a):
    chunk = [a & 0x7F]
    a >>= 7
    while a:
        chunk.insert(0, 0x80 | (a & 0x7F))
        a >>= 7
    return bytes(chunk)


def oid_body(arcs):
    first = 40 * arcs[0] + (arcs[1] if len(arcs) > 1 else 0)  # the first two arcs share a subidentifier
    return base128(first) + b"".join(base128(a) for a in arcs[2:])


def oid(arcs):
    return tlv(0x06, oid_body(arcs))


def parse(data, at=0):
    tag, n = data[at], data[at + 1]
    at += 2
    if n & 0x80:
        k = n & 0x7F
        n = int.from_bytes(data[at:at + k], "big")
        at += k
    return tag, data[at:at + n], at + n


def children(body):
    at, out = 0, []
    while at < len(body):
        tag, value, at = parse(body, at)
        out.append((tag, value))
    return out


# ---- the pieces of a message ----

GET, GETNEXT, RESPONSE, SET, TRAP1, GETBULK, INFORM, TRAP2, REPORT = (0xA0 + i for i in range(9))
ENTERPRISE = [1, 3, 6, 1, 4, 1]
SYSTEM = [1, 3, 6, 1, 2, 1, 1]


class Maker:
    def __init__(self, rnd, oids, communities):
        self.r = rnd
        self.oids = oids
        self.communities = communities

    def some_oid(self):
        r = self.r
        k = r.random()
        if k < 0.45 and self.oids:
            arcs = list(r.choice(self.oids))
            if r.random() < 0.3:
                arcs = arcs[:r.randint(1, len(arcs))]  # a prefix: walks and missing objects
            if r.random() < 0.2:
                arcs.append(r.choice([0, 1, 2, 255, 2**31 - 1, 2**32 - 1, 2**32, 2**63, 2**64 + 5]))
            return oid(arcs)
        if k < 0.6:
            return oid(SYSTEM + [r.randint(0, 9), 0])
        if k < 0.7:
            return oid(ENTERPRISE + [r.randint(0, 2**32 + 10)] + [r.randint(0, 300) for _ in range(r.randint(0, 20))])
        if k < 0.8:
            return oid([r.randint(0, 2), r.randint(0, 39)] + [r.randint(0, 2**40) for _ in range(r.randint(0, 140))])
        if k < 0.87:
            return tlv(0x06, b"")  # an empty OID
        if k < 0.93:
            return tlv(0x06, b"\x2b" + b"\xff" * r.randint(1, 40))  # an arc that never ends
        return tlv(0x06, bytes(r.randrange(256) for _ in range(r.randint(1, 60))))

    def some_value(self):
        r = self.r
        k = r.randrange(14)
        if k == 0:
            return b"\x05\x00"
        if k == 1:
            return integer(r.choice([0, 1, -1, 2**31 - 1, -2**31, 2**31, 2**63, -2**70, r.randint(-99999, 99999)]))
        if k == 2:
            return octets(bytes(r.randrange(256) for _ in range(r.choice([0, 1, 4, 8, 255, 1400]))))
        if k == 3:
            return self.some_oid()
        if k == 4:
            return tlv(0x40, bytes(r.randrange(256) for _ in range(r.choice([0, 3, 4, 5, 16]))))  # IpAddress
        if k in (5, 6, 7):
            return unsigned(r.choice([0, 1, 2**32 - 1, 2**32, 2**40]), [0x41, 0x42, 0x43][k - 5])  # Counter, Gauge, Ticks
        if k == 8:
            return tlv(0x44, bytes(r.randrange(256) for _ in range(r.randint(0, 40))))  # Opaque
        if k == 9:
            return unsigned(r.choice([0, 2**64 - 1, 2**64, 2**70]), 0x46)  # Counter64
        if k == 10:
            return bytes([r.choice([0x80, 0x81, 0x82])]) + b"\x00"  # noSuchObject, noSuchInstance, endOfMibView
        if k == 11:
            return tlv(0x03, bytes(r.randrange(256) for _ in range(r.randint(0, 9))))  # BIT STRING
        if k == 12:
            return seq(integer(1), octets(b"x"))  # a constructed value
        return tlv(r.randrange(256), bytes(r.randrange(256) for _ in range(r.randint(0, 20))))

    def varbinds(self, set_values):
        r = self.r
        n = r.choice([0, 1, 1, 1, 2, 3, 8, 40, 300])
        return seq(*(seq(self.some_oid(), self.some_value() if set_values else b"\x05\x00") for _ in range(n)))

    def pdu(self, version):
        r = self.r
        kind = r.choice([GET, GET, GETNEXT, GETNEXT, SET, SET, GETBULK, GETBULK, RESPONSE, TRAP1, INFORM, TRAP2,
                         REPORT, 0xA9, 0xAF, 0x30])
        request_id = r.choice([0, 1, -1, 2**31 - 1, -2**31, r.randint(0, 2**31 - 1), 2**40])
        if kind == TRAP1:
            return seq(oid(ENTERPRISE + [99999]), tlv(0x40, b"\x7f\x00\x00\x01"), integer(r.randint(-2, 7)),
                       integer(r.randint(0, 10)), unsigned(r.randint(0, 2**32 - 1), 0x43), self.varbinds(True),
                       tag=TRAP1)
        a, b = 0, 0
        if kind == GETBULK:
            a = r.choice([0, 1, -1, 5, 2**31 - 1, -2**31, 2**40])
            b = r.choice([0, 1, 10, 65535, 2**31 - 1, -1, -2**31])
        elif r.random() < 0.2:
            a, b = r.randint(-5, 20), r.randint(-5, 300)
        return seq(integer(request_id), integer(a), integer(b), self.varbinds(kind in (SET, RESPONSE, TRAP2, INFORM)),
                   tag=kind)

    def community_message(self):
        r = self.r
        if r.random() < 0.6:  # what the agent takes, so that the PDU inside is served
            version, community = r.choice([0, 1]), r.choice(self.communities)
        else:
            version = r.choice([0, 1, 1, 2, 3, -1, 7, 2**33])
            community = r.choice(self.communities + [b"", b"x" * 300, bytes(r.randrange(256) for _ in range(12)),
                                                     b"public\x00", b"PUBLIC"])
        return seq(integer(version), octets(community), self.pdu(version))


class Usm:
    """SNMPv3 with the user-based security model: keys from pass phrases (RFC 3414 A.2.2), HMAC-SHA-96
    and AES-128-CFB (RFC 3826)."""

    def __init__(self, user, auth, priv):
        self.user = user.encode() if user else b""
        self.auth = auth
        self.priv = priv
        self.engine = b""
        self.boots = 0
        self.time = 0
        self.auth_key = self.priv_key = None

    @staticmethod
    def localized(phrase, engine):
        p = phrase.encode()
        stretched = (p * (1048576 // len(p) + 1))[:1048576]
        key = hashlib.sha1(stretched).digest()
        return hashlib.sha1(key + engine + key).digest()

    def learn(self, engine, boots, time_):
        self.engine, self.boots, self.time = engine, boots, time_
        if self.auth:
            self.auth_key = self.localized(self.auth, engine)
        if self.priv:
            self.priv_key = self.localized(self.priv, engine)[:16]

    def message(self, maker, discovery=False):
        r = maker.r
        msg_id = r.choice([1, 0, -1, 2**31 - 1, r.randint(0, 2**31 - 1)])
        max_size = r.choice([484, 65507, 0, 1, 483, 2**31 - 1, -5])
        sane = not discovery and r.random() < 0.6  # authPriv as the user is set up: the PDU inside is served
        if discovery:  # RFC 3414 section 4: noAuthNoPriv, reportable, no engine ID, an empty GET
            flags, model, engine, name, msg_id, max_size = 0x04, 3, b"", b"", r.randint(1, 2**31 - 1), 65507
        elif sane:
            flags, model, engine, name, max_size = 0x07, 3, self.engine, self.user, 65507
        else:
            flags = r.choice([0x00, 0x04, 0x05, 0x07, 0x03, 0x06, 0x02, 0xFF, 0x05, 0x07, 0x07])
            model = r.choice([3, 3, 3, 3, 1, 2, 0, 99, -1])
            engine = r.choice([self.engine] * 6 + [b"", b"\x80" * 4, bytes(r.randrange(256) for _ in range(40)),
                                                   b"\x00" * 300])
            name = r.choice([self.user] * 6 + [b"", b"nobody", b"x" * 40, b"\xff\xfe"])
        boots = self.boots if discovery or sane else r.choice([self.boots] * 4 + [0, 2**31 - 1, -1])
        now = self.time + int(time.monotonic() - started)
        time_ = now if discovery or sane else r.choice([now] * 4 + [0, 2**31 - 1, 99999999])
        header = seq(integer(msg_id), integer(max_size), octets(bytes([flags & 0xFF])), integer(model))
        pdu = seq(integer(msg_id), integer(0), integer(0), seq(), tag=GET) if discovery else maker.pdu(3)
        context_engine = self.engine if sane else r.choice([self.engine, self.engine, b"", b"\x01\x02"])
        scoped = seq(octets(context_engine), octets(r.choice([b"", b"", b"ctx"])), pdu)
        salt = struct.pack(">Q", r.getrandbits(64))
        priv_params = b""
        data = scoped
        if flags & 0x02 and self.priv_key and (sane or r.random() < 0.8):
            from cryptography.hazmat.primitives.ciphers import Cipher, algorithms
            try:
                from cryptography.hazmat.decrepit.ciphers import modes
            except ImportError:
                from cryptography.hazmat.primitives.ciphers import modes

            iv = struct.pack(">ii", max(-2**31, min(boots, 2**31 - 1)),
                             max(-2**31, min(time_, 2**31 - 1))) + salt
            plain = scoped if r.random() < 0.8 else maker_mutate(r, scoped)  # hostile bytes past the keys
            enc = Cipher(algorithms.AES(self.priv_key), modes.CFB(iv)).encryptor()
            data = octets(enc.update(plain) + enc.finalize())
            priv_params = salt
        elif flags & 0x02:
            data = octets(bytes(r.randrange(256) for _ in range(r.randint(0, 200))))
            priv_params = salt
        auth_params = b"\x00" * 12 if flags & 0x01 else r.choice([b"", b"", b"\x00" * 12, b"\x01" * 30])

        def whole(auth):
            usm = seq(octets(engine), integer(boots), integer(time_), octets(name), octets(auth), octets(priv_params))
            return seq(integer(3), header, octets(usm), data)

        out = whole(auth_params)
        if flags & 0x01 and self.auth_key and (sane or r.random() < 0.85):
            digest = hmac.new(self.auth_key, out, hashlib.sha1).digest()[:12]
            out = whole(digest)
        return out


# ---- mutations of whole messages ----


def maker_mutate(r, m):
    m = bytearray(m)
    for _ in range(r.choice([1, 1, 1, 2, 3, 8])):
        if not m:
            m = bytearray(b"\x30")
        k = r.randrange(10)
        at = r.randrange(len(m))
        if k == 0:
            m[at] ^= 1 << r.randrange(8)
        elif k == 1:
            m[at] = r.choice([0x00, 0x7F, 0x80, 0x81, 0x82, 0x84, 0x88, 0xFF])  # a length that lies or is indefinite
        elif k == 2:
            del m[at:]
        elif k == 3:
            m[at:at] = bytes(r.randrange(256) for _ in range(r.randint(1, 16)))
        elif k == 4:
            b = r.randrange(len(m))
            m[at:at] = m[b:b + r.randint(1, 64)]
        elif k == 5:
            m[at:at] = b"\x84\xff\xff\xff\xff"
        elif k == 6:
            m[at:at + 1] = bytes([r.choice([0x30, 0x02, 0x04, 0x06, 0x05, 0xA0, 0xA3, 0xA5, 0x1F, 0x3F, 0xBF])])
        elif k == 7:
            del m[at:at + r.randint(1, 8)]
        elif k == 8:
            m[at:at] = b"\x1f\xff\xff\xff\x7f"  # a high tag number that runs long
        else:
            m += bytes(r.randrange(256) for _ in range(r.randint(1, 100)))
    return bytes(m[:65000])


def nested(r):
    depth = r.choice([10, 100, 1000, 5000])
    body = b"\x05\x00"
    for _ in range(depth):
        body = tlv(r.choice([0x30, 0xA0, 0x30]), body)
    return body[:65000]


def rss_kb(pid):
    try:
        for line in open(f"/proc/{pid}/status"):
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except OSError:
        pass
    return "gone"


def discover(sock, usm, maker):
    """The engine ID, boots and time from the agent's Report to a discovery request."""
    for _ in range(5):
        sock.send(usm.message(maker, discovery=True))
        try:
            data = sock.recv(65536)
            _, body, _ = parse(data)
            parts = children(body)
            params = children(parse(parts[2][1])[1])  # the USM parameters inside their OCTET STRING
            engine = params[0][1]
            boots = int.from_bytes(params[1][1], "big", signed=True)
            t = int.from_bytes(params[2][1], "big", signed=True)
            return engine, boots, t
        except (socket.timeout, IndexError, ValueError):
            continue
    return b"", 0, 0


def main():
    global started
    p = argparse.ArgumentParser()
    p.add_argument("host")
    p.add_argument("port", type=int)
    p.add_argument("count", type=int)
    p.add_argument("pid")
    p.add_argument("--rate", type=int, default=4000)
    p.add_argument("--seed", type=int, default=44)
    p.add_argument("--user", default="")
    p.add_argument("--auth", default="")
    p.add_argument("--priv", default="")
    p.add_argument("--community", action="append", default=[])
    p.add_argument("--oid", action="append", default=[])
    a = p.parse_args()
    if not a.host.startswith("127."):
        sys.exit("only 127.0.0.0/8 may be the target")
    r = random.Random(a.seed)
    oids = [[int(x) for x in o.strip(".").split(".")] for o in a.oid]
    maker = Maker(r, oids, [c.encode() for c in a.community] or [b"public", b"private"])
    usm = Usm(a.user, a.auth, a.priv)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 1 << 22)
    sock.connect((a.host, a.port))
    sock.settimeout(1.0)
    started = time.monotonic()
    usm.learn(*discover(sock, usm, maker))
    print(f"engine ID {usm.engine.hex() or '(none)'}, boots {usm.boots}, time {usm.time}")
    sock.setblocking(False)

    kinds = {"v1/v2c": 0, "v3": 0, "mutated": 0, "nested": 0, "random": 0}
    answers = {}  # by the answer's version and PDU type
    refused = 0

    def count_answer(data):
        try:
            _, body, _ = parse(data)
            parts = children(body)
            version = int.from_bytes(parts[0][1], "big")
            kind = "v1" if version == 0 else "v2c" if version == 1 else "v3"
            if version == 3 and parts[3][0] == 0x04:
                kind += " encrypted"
            elif version == 3:
                kind += " report" if children(parts[3][1])[2][0] == REPORT else " plain"
        except (IndexError, ValueError):
            kind = "undecoded"
        answers[kind] = answers.get(kind, 0) + 1
    rss = [(0, rss_kb(a.pid))]
    started = time.monotonic()
    for i in range(a.count):
        k = r.random()
        if k < 0.35:
            m, kind = maker.community_message(), "v1/v2c"
        elif k < 0.6:
            m, kind = usm.message(maker), "v3"
        elif k < 0.92:
            base = maker.community_message() if r.random() < 0.5 else usm.message(maker)
            m, kind = maker_mutate(r, base), "mutated"
        elif k < 0.95:
            m, kind = nested(r), "nested"
        else:
            m, kind = bytes(r.randrange(256) for _ in range(r.randint(0, 1500))), "random"
        kinds[kind] += 1
        try:
            sock.send(m)
        except OSError:
            refused += 1  # ICMP port unreachable from an earlier datagram: the agent is gone
        while True:
            try:
                count_answer(sock.recv(65536))
            except BlockingIOError:
                break
            except OSError:
                refused += 1
                break
        if (i + 1) % (a.count // 4 or 1) == 0:
            rss.append((i + 1, rss_kb(a.pid)))
        ahead = (i + 1) / a.rate - (time.monotonic() - started)
        if ahead > 0:
            time.sleep(ahead)
    time.sleep(0.5)
    while True:
        try:
            count_answer(sock.recv(65536))
        except (BlockingIOError, OSError):
            break
    elapsed = time.monotonic() - started
    print(f"{a.count} datagrams in {elapsed:.0f} s ({a.count / elapsed:.0f} a second): "
          + ", ".join(f"{v} {k}" for k, v in kinds.items()) + f"; answers: {answers or 'none'}, {refused} refused")
    print("agent resident memory (datagrams: kB): " + ", ".join(f"{n}: {kb}" for n, kb in rss))


started = time.monotonic()
if __name__ == "__main__":
    main()
