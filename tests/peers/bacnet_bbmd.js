#!/usr/bin/env node
// A BBMD for the tests, built on @bacnet-js/client: it takes foreign-device registrations
// and passes broadcasts between its foreign devices and the devices it serves, which sit on
// addresses of their own that no local broadcast reaches. Options:
//   --interface A  --port P       where it listens (default 127.0.0.20:47808)
//   --serve ADDRESS:PORT          a device of its subnet (repeatable)
//   --refuse                      answer every registration with a NAK
//   --lifetime S                  ends by itself after S seconds (default 120)
// A Distribute-Broadcast-To-Network from a registered foreign device goes to each served
// device as a unicast from the BBMD (the test devices answer whoever sent), and whatever a
// served device sends the BBMD goes to every foreign device as Forwarded-NPDU with the
// device's address; a Forwarded-NPDU from a served address (a peer BBMD of its table) goes to
// every foreign device as it came, its original source unchanged. Entries expire at their time to live (no grace period, so that a late
// renewal shows). It prints "ready" once listening, then one line per event:
//   registered ADDRESS:PORT ttl N | refused ADDRESS:PORT | deleted ADDRESS:PORT |
//   expired ADDRESS:PORT | distributed ADDRESS:PORT
'use strict';
const Bacnet = require('@bacnet-js/client').default;
const Transport = require('@bacnet-js/client/dist/lib/transport').default;

const args = { interface: '127.0.0.20', port: 47808, serve: [], refuse: false, lifetime: 120 };
for (let i = 2; i < process.argv.length; i++) {
  const key = process.argv[i].replace(/^--/, '');
  if (key === 'refuse') args.refuse = true;
  else if (key === 'serve') args.serve.push(process.argv[++i]);
  else args[key] = process.argv[++i];
}

// BVLC functions and result codes.
const RESULT = 0x00, FORWARDED_NPDU = 0x04, REGISTER = 0x05, DELETE_ENTRY = 0x08, DISTRIBUTE = 0x09,
      ORIGINAL_UNICAST = 0x0a, ORIGINAL_BROADCAST = 0x0b;
const OK = 0x0000, REGISTER_NAK = 0x0030, DELETE_NAK = 0x0050, DISTRIBUTE_NAK = 0x0060;

// The transport gives "A" for port 47808 and "A:P" otherwise: everything here uses "A:P".
const full = (address) => (address.includes(':') ? address : `${address}:47808`);
const served = new Set(args.serve.map(full));
const table = new Map();  // foreign device "A:P" -> expiry time (ms)

const transport = new Transport({ interface: args.interface, port: Number(args.port),
                                  broadcastAddress: '127.255.255.255' });
const bbmd = new Bacnet({ transport });

const send = (bytes, to) => transport.send(bytes, bytes.length, to);
function bvlc(func, payload) {
  const out = Buffer.alloc(4 + payload.length);
  out[0] = 0x81; out[1] = func; out.writeUInt16BE(out.length, 2);
  payload.copy(out, 4);
  return out;
}
const result = (code, to) => { const b = Buffer.alloc(2); b.writeUInt16BE(code); send(bvlc(RESULT, b), to); };
function address_bytes(address) {
  const [ip, port] = address.split(':');
  const b = Buffer.alloc(6);
  ip.split('.').forEach((part, i) => { b[i] = Number(part); });
  b.writeUInt16BE(Number(port), 4);
  return b;
}

bbmd.on('registerForeignDevice', (msg) => {
  const from = full(msg.header.sender.address);
  if (args.refuse) {
    console.log(`refused ${from}`);
    return result(REGISTER_NAK, from);
  }
  table.set(from, Date.now() + msg.payload.ttl * 1000);
  console.log(`registered ${from} ttl ${msg.payload.ttl}`);
  result(OK, from);
});

// What the library leaves out (Delete-Foreign-Device-Table-Entry) and the raw relays.
transport.on('message', (bytes, remote) => {
  const from = full(remote);
  if (bytes.length < 4 || bytes[0] !== 0x81 || bytes.readUInt16BE(2) !== bytes.length) return;
  const npdu = bytes.subarray(4);
  switch (bytes[1]) {
    case DELETE_ENTRY: {
      if (npdu.length !== 6) return;
      const entry = `${[...npdu.subarray(0, 4)].join('.')}:${npdu.readUInt16BE(4)}`;
      const known = table.delete(entry);
      console.log(`deleted ${entry}${known ? '' : ' (unknown)'}`);
      return result(known ? OK : DELETE_NAK, from);
    }
    case DISTRIBUTE:
      if (!table.has(from)) return result(DISTRIBUTE_NAK, from);
      console.log(`distributed ${from}`);
      for (const device of served) send(bvlc(ORIGINAL_UNICAST, npdu), device);
      return;
    case ORIGINAL_UNICAST:
    case ORIGINAL_BROADCAST:
      if (!served.has(from)) return;
      for (const foreign of table.keys())
        send(bvlc(FORWARDED_NPDU, Buffer.concat([address_bytes(from), npdu])), foreign);
      return;
    case FORWARDED_NPDU:
      if (!served.has(from)) return;
      for (const foreign of table.keys()) send(bytes, foreign);
      return;
    default:
  }
});

setInterval(() => {
  const now = Date.now();
  for (const [entry, expiry] of table) {
    if (expiry >= now) continue;
    table.delete(entry);
    console.log(`expired ${entry}`);
  }
}, 50).unref();

bbmd.on('error', (e) => { console.error(`bbmd: ${e.message}`); process.exit(2); });
bbmd.on('listening', () => console.log('ready'));

const stop = () => { try { bbmd.close(); } catch (e) {} process.exit(0); };
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
