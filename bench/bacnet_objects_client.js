#!/usr/bin/env node
// The reads of `mosaicor-cli objects` done with @bacnet-js/client as the client, for the
// side-by-side timing of bench/bacnet_vs_node.sh: the whole object list (refused by
// a device without segmentation), its length, the elements in ReadPropertyMultiple batches,
// then name, description, units and priority array of five objects per request; at most 5
// requests in flight. Usage: bacnet_objects_client.js DEVICE_IP PORT INSTANCE LOCAL_IP
'use strict';
const path = require('path');
const Bacnet = require(path.join(__dirname, '../tests/peers/node_modules/@bacnet-js/client')).default;

const [ip, port, instance, local] = process.argv.slice(2);
const client = new Bacnet({ interface: local, port: 0, apduTimeout: 1000 });
const device = { address: `${ip}:${port}` };
const dev = { type: 8, instance: Number(instance) };
const OBJECT_LIST = 76, NAME = 77, DESCRIPTION = 28, UNITS = 117, PRIORITY = 87;
const HAS_UNITS = new Set([0, 1, 2, 12, 23, 24, 45, 46, 48]);

// Runs the jobs with at most `width` of them waiting at once.
async function pool(jobs, width) {
  const results = new Array(jobs.length);
  let next = 0;
  async function lane() {
    while (next < jobs.length) {
      const i = next++;
      results[i] = await jobs[i]();
    }
  }
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, lane));
  return results;
}

async function main() {
  const start = process.hrtime.bigint();
  let objects;
  try {
    const whole = await client.readProperty(device, dev, OBJECT_LIST);
    objects = whole.values.map((v) => v.value);
  } catch (e) {
    const count = (await client.readProperty(device, dev, OBJECT_LIST, { arrayIndex: 0 })).values[0].value;
    const batch = 50;
    const jobs = [];
    for (let first = 1; first <= count; first += batch) {
      const props = [];
      for (let i = first; i < Math.min(count + 1, first + batch); i++) props.push({ id: OBJECT_LIST, index: i });
      jobs.push(() => client.readPropertyMultiple(device, [{ objectId: dev, properties: props }]));
    }
    objects = (await pool(jobs, 5)).flatMap((r) => r.values[0].values.map((v) => v.value[0].value));
  }
  const jobs = [];
  for (let i = 0; i < objects.length; i += 5) {
    const specs = objects.slice(i, i + 5).map((o) => {
      const properties = [{ id: NAME, index: 0xFFFFFFFF }, { id: DESCRIPTION, index: 0xFFFFFFFF }];
      if (HAS_UNITS.has(o.type)) properties.push({ id: UNITS, index: 0xFFFFFFFF });
      if (o.type !== 8) properties.push({ id: PRIORITY, index: 0xFFFFFFFF });
      return { objectId: o, properties };
    });
    jobs.push(() => client.readPropertyMultiple(device, specs));
  }
  const details = await pool(jobs, 5);
  const names = details.flatMap((r) => r.values.map((v) => v.values[0].value[0]?.value));
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  console.log(JSON.stringify({ objects: objects.length, named: names.filter(Boolean).length, ms }));
  client.close();
}

main().catch((e) => { console.error(e.message); process.exit(1); });
