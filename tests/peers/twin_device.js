#!/usr/bin/env node
// A BACnet/IP device for the gateway twin's tests, on @bacnet-js/client. Options:
//   --interface A  --port P  --instance N
//   --real TYPE:INSTANCE=VALUE         an object whose present value is a Real (repeatable)
//   --analog-values N                  Analog Values 1 to N, present value I + 0.5
//   --change TYPE:INSTANCE=VALUE@MS    sets that present value MS milliseconds after start
//   --lifetime S                       ends by itself after S seconds (default 120)
//   --delay MS                         answers every ReadProperty MS milliseconds late
// Prints "ready" once listening and, for every WriteProperty it takes,
// "write TYPE:INSTANCE property P value V priority Q". Ends on SIGTERM.
'use strict';
const Bacnet = require('@bacnet-js/client').default;
const { ApplicationTag } = require('@bacnet-js/client');

const args = { interface: '127.0.0.2', port: 47808, instance: 1001, lifetime: 120, real: [], change: [] };
for (let i = 2; i < process.argv.length; i++) {
  const key = process.argv[i].replace(/^--/, '');
  const value = process.argv[++i];
  if (Array.isArray(args[key])) args[key].push(value);
  else args[key] = value;
}
const PRESENT_VALUE = 85, OBJECT_NAME = 77;
const ERR_OBJECT = 1, ERR_PROPERTY = 2, UNKNOWN_OBJECT = 31, UNKNOWN_PROPERTY = 32;
const values = new Map();  // "type:instance" -> present value
for (let i = 1; i <= Number(args['analog-values'] || 0); i++) values.set(`2:${i}`, i + 0.5);
for (const entry of args.real) {
  const [id, v] = entry.split('=');
  values.set(id, Number(v));
}

const client = new Bacnet({ interface: args.interface, port: Number(args.port), broadcastAddress: '127.255.255.255' });

client.on('whoIs', (msg) => client.iAmResponse(msg.header.sender, Number(args.instance), 3, 999));

const delay = Number(args.delay || 0);
const late = (handler) => (msg) => (delay > 0 ? setTimeout(() => handler(msg), delay) : handler(msg));
client.on('readProperty', late((msg) => {
  const { objectId, property } = msg.payload;
  const id = `${objectId.type}:${objectId.instance}`;
  const sender = msg.header.sender;
  if (!values.has(id)) return client.errorResponse(sender, 12, msg.invokeId, ERR_OBJECT, UNKNOWN_OBJECT);
  if (property.id !== PRESENT_VALUE) return client.errorResponse(sender, 12, msg.invokeId, ERR_PROPERTY, UNKNOWN_PROPERTY);
  client.readPropertyResponse(sender, msg.invokeId, objectId, property,
                              [{ type: ApplicationTag.REAL, value: values.get(id) }]);
}));

client.on('writeProperty', (msg) => {
  const { objectId, value } = msg.payload;
  const id = `${objectId.type}:${objectId.instance}`;
  const sender = msg.header.sender;
  if (!values.has(id)) return client.errorResponse(sender, 15, msg.invokeId, ERR_OBJECT, UNKNOWN_OBJECT);
  const written = value.value.map((v) => v.value);
  if (value.property.id === PRESENT_VALUE && typeof written[0] === 'number') values.set(id, written[0]);
  console.log(`write ${id} property ${value.property.id} value ${written.join(',')} priority ${value.priority}`);
  client.simpleAckResponse(sender, 15, msg.invokeId);
});

for (const entry of args.change) {
  const [assignment, ms] = entry.split('@');
  const [id, v] = assignment.split('=');
  setTimeout(() => { values.set(id, Number(v)); console.log(`changed ${id} to ${v}`); }, Number(ms)).unref();
}

client.on('error', (e) => { console.error(`device ${args.instance}: ${e.message}`); process.exit(2); });
client.on('listening', () => console.log('ready'));
const stop = () => { try { client.close(); } catch (e) {} process.exit(0); };
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
