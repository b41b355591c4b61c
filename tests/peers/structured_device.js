#!/usr/bin/env node
// A BACnet/IP device written from the standard's encoding, not from a library: it answers
// ReadProperty of the structured properties of Schedule 1 and Trend Log 1 with the bytes an
// independent stack's demo device was seen to send. Options: --interface A --port P
// --lifetime S. Prints "ready" once listening. Anything else: Error unknown-property.
'use strict';
const dgram = require('dgram');

const args = { interface: '127.0.0.2', port: 47808, lifetime: 60 };
for (let i = 2; i < process.argv.length; i++) args[process.argv[i].replace(/^--/, '')] = process.argv[++i];

const hex = (s) => Buffer.from(s.replace(/ /g, ''), 'hex');
const SCHEDULE = 17, TREND_LOG = 20;
const daily = '0e0f';  // BACnetDailySchedule: day-schedule [0], no time values
// BACnetSpecialEvent: period [0] calendar-entry, date-range [1] (any year 1 Jan to any year
// 31 Dec), list-of-time-values [2] empty, event-priority [3] 16; then one with period
// calendar-reference [1] Calendar 1, 08:00 -> 21.0 (Real), priority 8.
const events = ['0e 1e a4ff0101ff a4ff0c1fff 1f 0f 2e 2f 3910', '1c 01800001 2e b408000000 4441a80000 2f 3908'];
// "type:instance:property" -> the array's elements (an array) or the whole value (a text).
const properties = new Map([
  [`${SCHEDULE}:1:123`, Array(7).fill(daily)],                 // weekly-schedule
  [`${SCHEDULE}:1:38`, events],                                // exception-schedule
  [`${SCHEDULE}:1:32`, 'a4ff0101ff a4ff0c1fff'],               // effective-period: BACnetDateRange
  [`${SCHEDULE}:1:54`, '0c 00800001 19 55'],                   // list-of-object-property-references
  [`${TREND_LOG}:1:142`, 'a4 7b0103ff b4 0c000000'],           // start-time: BACnetDateTime
  [`${TREND_LOG}:1:132`, '0c 00000001 19 55'],                 // log-device-object-property
]);

// A tag's bytes: class (context 8), number < 15, length < 5.
const contextUnsigned = (n, v) => (v < 256 ? Buffer.from([(n << 4) | 0x09, v]) : Buffer.from([(n << 4) | 0x0a, v >> 8, v & 255]));
const bvlc = (npduApdu) => Buffer.concat([Buffer.from([0x81, 0x0a, 0, npduApdu.length + 4]), npduApdu]);

// ReadProperty request: 0x0c object id, 0x19/0x1a property, optional 0x29.. index.
function parseRequest(data) {
  let i = 0;
  if (data[i] !== 0x0c) return null;
  const id = data.readUInt32BE(i + 1);
  i += 5;
  const readContext = (n) => {
    const lvt = data[i] & 7;
    if (i >= data.length || (data[i] >> 4) !== n || !(data[i] & 8) || lvt > 4) return null;
    let v = 0;
    for (let k = 1; k <= lvt; k++) v = v * 256 + data[i + k];
    i += 1 + lvt;
    return v;
  };
  const property = readContext(1);
  if (property === null) return null;
  const index = i < data.length ? readContext(2) : null;
  return { type: id >>> 22, instance: id & 0x3fffff, id, property, index };
}

const socket = dgram.createSocket('udp4');
socket.on('message', (msg, from) => {
  // BVLC original unicast, NPDU version 1 without addresses, expecting a reply.
  if (msg.length < 10 || msg[0] !== 0x81 || msg[1] !== 0x0a || msg[4] !== 1 || (msg[5] & 0xfb) !== 0) return;
  const apdu = msg.subarray(6);
  if ((apdu[0] >> 4) !== 0 || apdu[3] !== 12) return;  // confirmed ReadProperty, unsegmented
  const invoke = apdu[2];
  const request = parseRequest(apdu.subarray(4));
  if (!request) return;
  const value = properties.get(`${request.type}:${request.instance}:${request.property}`);
  const send = (body) => socket.send(bvlc(Buffer.concat([Buffer.from([1, 0]), body])), from.port, from.address);
  let content = null;
  if (value !== undefined && request.index === null) content = hex(Array.isArray(value) ? value.join('') : value);
  else if (Array.isArray(value) && request.index === 0) content = Buffer.from([0x21, value.length]);
  else if (Array.isArray(value) && request.index <= value.length) content = hex(value[request.index - 1]);
  if (content === null) {
    // Error PDU: class property (2), code unknown-property (32) or invalid-array-index (42).
    const code = value === undefined ? 32 : 42;
    return send(Buffer.from([0x50, invoke, 12, 0x91, 2, 0x91, code]));
  }
  const id = Buffer.alloc(5);
  id[0] = 0x0c;
  id.writeUInt32BE(request.id, 1);
  const parts = [Buffer.from([0x30, invoke, 12]), id, contextUnsigned(1, request.property)];
  if (request.index !== null) parts.push(contextUnsigned(2, request.index));
  parts.push(Buffer.from([0x3e]), content, Buffer.from([0x3f]));
  send(Buffer.concat(parts));
});
socket.bind(Number(args.port), args.interface, () => console.log('ready'));
const stop = () => { try { socket.close(); } catch (e) {} process.exit(0); };
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
