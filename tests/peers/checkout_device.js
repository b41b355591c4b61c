#!/usr/bin/env node
// A BACnet/IP device with commandable objects for the checkout's tests, on @bacnet-js/client.
// Each object has a priority array of 16 slots and a relinquish default; its present value is
// the first slot that is not Null, else the default (the standard's command prioritisation).
// Options:
//   --interface A  --port P  --instance N  --lifetime S (default 120)
//   --object TYPE:INSTANCE=VALUE    the relinquish default of an object (repeatable); TYPE 2
//                                   Analog Value (Real), 4 Binary Output and 5 Binary Value
//                                   (Enumerated), 19 Multi-state Value (Unsigned)
//   --slot TYPE:INSTANCE@PRIORITY=VALUE   a slot another writer holds at start
// Prints "ready" once listening and, for every WriteProperty it takes,
// "write TYPE:INSTANCE property P value V priority Q" (V "null" for a relinquish).
'use strict';
const Bacnet = require('@bacnet-js/client').default;
const { ApplicationTag } = require('@bacnet-js/client');

const args = { interface: '127.0.0.2', port: 47808, instance: 1001, lifetime: 120, object: [], slot: [] };
for (let i = 2; i < process.argv.length; i++) {
  const key = process.argv[i].replace(/^--/, '');
  const value = process.argv[++i];
  if (Array.isArray(args[key])) args[key].push(value);
  else args[key] = value;
}
const PRESENT_VALUE = 85, PRIORITY_ARRAY = 87, RELINQUISH_DEFAULT = 104, OBJECT_NAME = 77;
const ERR_OBJECT = 1, ERR_PROPERTY = 2, UNKNOWN_OBJECT = 31, UNKNOWN_PROPERTY = 32, INVALID_ARRAY_INDEX = 42,
      WRITE_ACCESS_DENIED = 40;
const TAG = { 2: ApplicationTag.REAL, 4: ApplicationTag.ENUMERATED, 5: ApplicationTag.ENUMERATED, 19: ApplicationTag.UNSIGNED_INTEGER };

const objects = new Map();  // "type:instance" -> { tag, fallback, slots[16] }
for (const entry of args.object) {
  const [id, v] = entry.split('=');
  const type = Number(id.split(':')[0]);
  objects.set(id, { tag: TAG[type], fallback: Number(v), slots: new Array(16).fill(null) });
}
for (const entry of args.slot) {
  const [where, v] = entry.split('=');
  const [id, priority] = where.split('@');
  objects.get(id).slots[Number(priority) - 1] = Number(v);
}

const value = (o, v) => (v === null ? { type: ApplicationTag.NULL, value: null } : { type: o.tag, value: v });
const present = (o) => {
  const held = o.slots.find((s) => s !== null);
  return held === undefined ? o.fallback : held;
};

const client = new Bacnet({ interface: args.interface, port: Number(args.port), broadcastAddress: '127.255.255.255' });
client.on('whoIs', (msg) => client.iAmResponse(msg.header.sender, Number(args.instance), 3, 999));

client.on('readProperty', (msg) => {
  const { objectId, property } = msg.payload;
  const sender = msg.header.sender;
  const o = objects.get(`${objectId.type}:${objectId.instance}`);
  if (!o) return client.errorResponse(sender, 12, msg.invokeId, ERR_OBJECT, UNKNOWN_OBJECT);
  const whole = property.index === undefined || property.index === 0xFFFFFFFF;
  let values;
  if (property.id === PRESENT_VALUE) values = [value(o, present(o))];
  else if (property.id === RELINQUISH_DEFAULT) values = [value(o, o.fallback)];
  else if (property.id === OBJECT_NAME) values = [{ type: ApplicationTag.CHARACTER_STRING, value: `point ${objectId.instance}` }];
  else if (property.id === PRIORITY_ARRAY) {
    if (whole) values = o.slots.map((s) => value(o, s));
    else if (property.index === 0) values = [{ type: ApplicationTag.UNSIGNED_INTEGER, value: 16 }];
    else if (property.index > 16) return client.errorResponse(sender, 12, msg.invokeId, ERR_PROPERTY, INVALID_ARRAY_INDEX);
    else values = [value(o, o.slots[property.index - 1])];
  } else return client.errorResponse(sender, 12, msg.invokeId, ERR_PROPERTY, UNKNOWN_PROPERTY);
  client.readPropertyResponse(sender, msg.invokeId, objectId, property, values);
});

client.on('writeProperty', (msg) => {
  const { objectId, value: written } = msg.payload;
  const id = `${objectId.type}:${objectId.instance}`;
  const sender = msg.header.sender;
  const o = objects.get(id);
  if (!o) return client.errorResponse(sender, 15, msg.invokeId, ERR_OBJECT, UNKNOWN_OBJECT);
  if (written.property.id !== PRESENT_VALUE)
    return client.errorResponse(sender, 15, msg.invokeId, ERR_PROPERTY, WRITE_ACCESS_DENIED);
  // No priority in the request: 16, the lowest.
  const priority = written.priority >= 1 && written.priority <= 16 ? written.priority : 16;
  const v = written.value[0];
  const isNull = !v || v.type === ApplicationTag.NULL;
  o.slots[priority - 1] = isNull ? null : Number(v.value);
  console.log(`write ${id} property ${written.property.id} value ${isNull ? 'null' : v.value} priority ${priority}`);
  client.simpleAckResponse(sender, 15, msg.invokeId);
});

client.on('error', (e) => { console.error(`device ${args.instance}: ${e.message}`); process.exit(2); });
client.on('listening', () => console.log('ready'));
const stop = () => { try { client.close(); } catch (e) {} process.exit(0); };
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
