#!/usr/bin/env node
// A BACnet/IP device for the tests (device_model.js on @bacnet-js/client). Options:
//   --interface A  --port P  --instance N  --objects COUNT
//   --whole-list answer|abort|drop   how a read of the whole object list is answered
//   --no-rpm                          answer ReadPropertyMultiple as an unknown service
//   --rpm-silent                      never answer ReadPropertyMultiple
//   --flood N                         answer a Who-Is with N more I-Ams (instances after
//                                     its own) and never answer a read of those devices
//   --claim N                         say the object list has N elements (element 0)...
//   --elements abort|drop             ...and answer every element read so (whole list too)
//   --reuse                           share the port with sockets on other addresses
//   --count K                         K devices: instances N, N+1..., each on the next
//                                     address after A (a site's local network)
//   --delay MS                        answer every read MS milliseconds late
//   --lifetime S                      ends by itself after S seconds (default 120)
// It prints "ready" once listening, and ends on SIGTERM or when its lifetime is over.
'use strict';
const { startDevice, defaults } = require('./device_model');

const args = { ...defaults, count: 1, lifetime: 120 };
for (let i = 2; i < process.argv.length; i++) {
  const key = process.argv[i].replace(/^--/, '');
  if (key === 'no-rpm' || key === 'reuse' || key === 'rpm-silent') args[key] = true;
  else args[key] = process.argv[++i];
}

// The k-th address after A (within 127.0.0.0/8 for the tests).
function address_after(address, k) {
  const n = address.split('.').reduce((v, part) => v * 256 + Number(part), 0) + k;
  return [24, 16, 8, 0].map((shift) => Math.floor(n / 2 ** shift) % 256).join('.');
}

const count = Number(args.count);
const clients = [];
let listening = 0;
for (let k = 0; k < count; k++) {
  const client = startDevice({ ...args, interface: address_after(args.interface, k),
                               instance: Number(args.instance) + k });
  client.on('error', (e) => { console.error(`device ${Number(args.instance) + k}: ${e.message}`); process.exit(2); });
  client.on('listening', () => { if (++listening === count) console.log('ready'); });
  clients.push(client);
}

const stop = () => { for (const c of clients) try { c.close(); } catch (e) {} process.exit(0); };
process.on('SIGTERM', stop);
setTimeout(stop, Number(args.lifetime) * 1000).unref();
