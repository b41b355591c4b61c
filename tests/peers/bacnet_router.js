#!/usr/bin/env node
// A BACnet router for the tests: joins the BACnet/IP network at --interface/--port (network
// --ip-network, default 1) to a network --network of --count devices (device_model.js), with
// one-byte MACs --first-mac, --first-mac + 1... and instances --instance, --instance + 1...
// Every device has --objects objects. The devices' own network is emulated on the addresses
// SEGMENT.MAC (--segment, default 127.0.5) at the router's port; the router itself listens
// on SEGMENT.254.
// As a router does, it passes on a request whose NPDU names the global network (65535) or
// its own (to the MAC named, or to every device for an empty MAC) with the asker's network
// and IP address as the source, and passes each answer back with the device's network and
// MAC as the source. A plain local request (no destination) is not for it: it is no device.
// A request for a network it does not reach is answered with Reject-Message-To-Network
// (reason 1: no route to the network), as a router answers.
//   --unrouted MAC     the answers of that device come back without their source, as if
//                      the router had answered itself
//   --lifetime S       ends by itself after S seconds (default 120)
// It prints "ready" once every device listens, and ends on SIGTERM or when its lifetime is over.
'use strict';
const dgram = require('dgram');
const { startDevice, defaults } = require('./device_model');

const args = { interface: '127.0.0.30', port: 47808, 'ip-network': 1, network: 5, count: 3, 'first-mac': 1,
               instance: 5001, objects: 6, segment: '127.0.5', unrouted: -1, lifetime: 120 };
for (let i = 2; i < process.argv.length; i++) args[process.argv[i].replace(/^--/, '')] = process.argv[++i];
const port = Number(args.port), ipNetwork = Number(args['ip-network']), network = Number(args.network);
const count = Number(args.count), firstMac = Number(args['first-mac']), unrouted = Number(args.unrouted);

const BVLC_UNICAST = 0x0a, BVLC_BROADCAST = 0x0b, BVLC_FORWARDED = 0x04, BVLC_DISTRIBUTE = 0x09;
const DESTINATION = 0x20, SOURCE = 0x08, NETWORK_MESSAGE = 0x80;

// The NPDU of a BACnet/IP datagram: its addresses and where the APDU starts; null for other bytes.
function parse(datagram, from) {
  if (datagram.length < 6 || datagram[0] !== 0x81) return null;
  const func = datagram[1];
  let at = 4, origin = from;
  if (func === BVLC_FORWARDED) {
    origin = { address: [...datagram.subarray(4, 8)].join('.'), port: datagram.readUInt16BE(8) };
    at = 10;
  } else if (func !== BVLC_UNICAST && func !== BVLC_BROADCAST && func !== BVLC_DISTRIBUTE) {
    return null;
  }
  if (datagram[at] !== 1) return null;
  const control = datagram[at + 1];
  const n = { control, origin };
  at += 2;
  if (control & DESTINATION) {
    n.dnet = datagram.readUInt16BE(at);
    n.dadr = datagram.subarray(at + 3, at + 3 + datagram[at + 2]);
    at += 3 + datagram[at + 2];
  }
  if (control & SOURCE) {
    n.snet = datagram.readUInt16BE(at);
    n.sadr = datagram.subarray(at + 3, at + 3 + datagram[at + 2]);
    at += 3 + datagram[at + 2];
  }
  if (control & DESTINATION) at += 1;  // hop count
  if (at > datagram.length) return null;
  n.apdu = datagram.subarray(at);
  return n;
}

// A unicast datagram: BVLC, an NPDU with the source given (or none) and no destination, the APDU.
function datagram(control, source, apdu) {
  const npdu = [1, (control & 0x07) | (source ? SOURCE : 0)];
  if (source) npdu.push(source.net >> 8, source.net & 0xff, source.adr.length, ...source.adr);
  const length = 4 + npdu.length + apdu.length;
  return Buffer.concat([Buffer.from([0x81, BVLC_UNICAST, length >> 8, length & 0xff, ...npdu]), apdu]);
}

// BVLC unicast; NPDU version 1, network message; type 0x03, reason 1, the network.
function rejectToNetwork(dnet, to) {
  const bytes = Buffer.from([0x81, BVLC_UNICAST, 0, 10, 1, NETWORK_MESSAGE, 0x03, 1, dnet >> 8, dnet & 0xff]);
  ipSide.send(bytes, to.port, to.address);
}

const ipSide = dgram.createSocket('udp4');
const segmentSide = dgram.createSocket('udp4');
const macs = Array.from({ length: count }, (_, k) => firstMac + k);
const deviceAt = (mac) => `${args.segment}.${mac}`;

ipSide.on('message', (bytes, from) => {
  const n = parse(bytes, from);
  if (!n || (n.control & NETWORK_MESSAGE) || n.dnet === undefined) return;
  let to;
  if (n.dnet === 0xffff || (n.dnet === network && n.dadr.length === 0)) to = macs;
  else if (n.dnet === network && n.dadr.length === 1 && macs.includes(n.dadr[0])) to = [n.dadr[0]];
  else if (n.dnet !== network) return rejectToNetwork(n.dnet, from);
  else return;
  const asker = [...n.origin.address.split('.').map(Number), n.origin.port >> 8, n.origin.port & 0xff];
  const out = datagram(n.control, { net: ipNetwork, adr: asker }, n.apdu);
  for (const mac of to) segmentSide.send(out, port, deviceAt(mac));
});

segmentSide.on('message', (bytes, from) => {
  const n = parse(bytes, from);
  if (!n || (n.control & NETWORK_MESSAGE) || n.dnet !== ipNetwork || !n.dadr || n.dadr.length !== 6) return;
  const mac = Number(from.address.split('.')[3]);
  const source = mac === unrouted ? null : { net: network, adr: [mac] };
  const asker = `${n.dadr[0]}.${n.dadr[1]}.${n.dadr[2]}.${n.dadr[3]}`;
  ipSide.send(datagram(n.control, source, n.apdu), n.dadr.readUInt16BE(4), asker);
});

const fail = (e) => { console.error(`router: ${e.message}`); process.exit(2); };
ipSide.on('error', fail);
segmentSide.on('error', fail);

let listening = 0;
const started = () => { if (++listening === count + 2) console.log('ready'); };
ipSide.bind(port, args.interface, started);
segmentSide.bind(0, `${args.segment}.254`, started);
const devices = macs.map((mac, k) => {
  const device = startDevice({ ...defaults, interface: deviceAt(mac), port, instance: Number(args.instance) + k,
                               objects: Number(args.objects) });
  device.on('error', fail);
  device.on('listening', started);
  return device;
});

const stop = () => {
  for (const d of devices) try { d.close(); } catch (e) {}
  try { ipSide.close(); segmentSide.close(); } catch (e) {}
  process.exit(0);
};
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
