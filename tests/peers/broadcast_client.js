#!/usr/bin/env node
// A BACnet/IP client that knows devices only by a broadcast Who-Is, as a BMS finds them, then
// reads the required properties of each Device object that answered. Options:
//   --port P         its own port, on every address (0.0.0.0)
//   --broadcast A:P  where the Who-Is goes (127.255.255.255 reaches sockets bound to 0.0.0.0)
//   --wait MS        how long it gathers I-Ams (default 1500)
// Prints "device N at ADDRESS" for each I-Am, then for each property
// "N PROPERTY = JSON" (the values as the library decodes them) or "N PROPERTY error TEXT",
// and "done".
'use strict';
const Bacnet = require('@bacnet-js/client').default;

const args = { port: 47900, broadcast: '127.255.255.255:47808', wait: 1500 };
for (let i = 2; i < process.argv.length; i++) args[process.argv[i].replace(/^--/, '')] = process.argv[++i];

const REQUIRED = [75, 77, 79, 112, 121, 120, 70, 44, 12, 98, 139, 97, 96, 76, 62, 107, 11, 73, 30, 155];
const client = new Bacnet({ interface: '0.0.0.0', port: Number(args.port), broadcastAddress: args.broadcast,
                            apduTimeout: 2000 });
const found = new Map();  // "address instance" -> { sender, instance }
client.on('iAm', (msg) => {
  const key = `${msg.header.sender.address} ${msg.payload.deviceId}`;
  if (found.has(key)) return;
  found.set(key, { sender: msg.header.sender, instance: msg.payload.deviceId });
  console.log(`device ${msg.payload.deviceId} at ${msg.header.sender.address}`);
});
client.on('error', (e) => { console.log(`error ${e.message}`); process.exit(3); });

const plain = (values) => JSON.stringify(values.map((v) => v.value));
async function readAll() {
  for (const { sender, instance } of found.values())
    for (const property of REQUIRED) {
      try {
        const r = await client.readProperty(sender, { type: 8, instance }, property);
        console.log(`${instance} ${property} = ${plain(r.values)}`);
      } catch (e) {
        console.log(`${instance} ${property} error ${e.message}`);
      }
    }
  console.log('done');
  client.close();
  process.exit(0);
}
setTimeout(() => client.whoIs(), 100);
setTimeout(readAll, Number(args.wait));
setTimeout(() => { console.log('time limit'); process.exit(2); }, 60000).unref();
