'use strict';
// One BACnet/IP device of the tests on @bacnet-js/client (which keeps no objects: this module
// holds them): bacnet_device.js runs one, bacnet_router.js several behind a router. Options
// as bacnet_device.js takes them (without the dashes); the returned client emits
// 'listening' once it listens.
const Bacnet = require('@bacnet-js/client').default;
const { ApplicationTag } = require('@bacnet-js/client');
const baNpdu = require('@bacnet-js/client/dist/lib/npdu');
const baApdu = require('@bacnet-js/client/dist/lib/apdu');
const services = require('@bacnet-js/client/dist/lib/services');

const defaults = { interface: '127.0.0.2', port: 47808, instance: 1001, objects: 6,
                   'whole-list': 'answer', 'no-rpm': false, 'rpm-silent': false, flood: 0, claim: 0,
                   elements: 'answer', reuse: false, delay: 0 };

function startDevice(options) {
  const args = { ...defaults, ...options };
  const port = Number(args.port), instance = Number(args.instance), count = Number(args.objects);

  // Property ids and error classes/codes used here.
  const P = { DESCRIPTION: 28, OBJECT_LIST: 76, OBJECT_NAME: 77, OBJECT_TYPE: 79, OBJECT_IDENTIFIER: 75,
              PRESENT_VALUE: 85, PRIORITY_ARRAY: 87, UNITS: 117, VENDOR_ID: 120, MAX_APDU: 62 };
  const ERR_OBJECT = 1, ERR_PROPERTY = 2, UNKNOWN_OBJECT = 31, UNKNOWN_PROPERTY = 32,
        INVALID_ARRAY_INDEX = 42, WRITE_ACCESS_DENIED = 40;
  const MAX_APDU = 1476;
  const A = ApplicationTag;

  // Objects: the device, then COUNT objects of the usual types in turn.
  const TYPES = [0, 1, 2, 3, 4, 5, 13, 14, 19];
  const NAMES = { 0: 'AI', 1: 'AO', 2: 'AV', 3: 'BI', 4: 'BO', 5: 'BV', 13: 'MSI', 14: 'MSO', 19: 'MSV' };
  const COMMANDABLE = new Set([1, 2, 4, 5, 14, 19]);
  const objects = new Map();
  const key = (type, inst) => `${type}:${inst}`;
  const device = { type: 8, instance, props: new Map() };
  objects.set(key(8, instance), device);
  const list = [{ type: 8, instance }];
  for (let i = 0; i < count; i++) {
    const type = TYPES[i % TYPES.length], inst = Math.floor(i / TYPES.length) + 1;
    const props = new Map();
    props.set(P.OBJECT_NAME, [{ type: A.CHARACTER_STRING, value: `${NAMES[type]}_${inst}` }]);
    props.set(P.DESCRIPTION, [{ type: A.CHARACTER_STRING, value: `Point ${i + 1} of device ${instance}` }]);
    if (type <= 2) {
      props.set(P.PRESENT_VALUE, [{ type: A.REAL, value: 9.5 + i }]);
      props.set(P.UNITS, [{ type: A.ENUMERATED, value: 62 }]);
    } else if (type <= 5) {
      props.set(P.PRESENT_VALUE, [{ type: A.ENUMERATED, value: 0 }]);
    } else {
      props.set(P.PRESENT_VALUE, [{ type: A.UNSIGNED_INTEGER, value: 1 }]);
    }
    if (COMMANDABLE.has(type))
      props.set(P.PRIORITY_ARRAY, Array.from({ length: 16 }, () => ({ type: A.NULL, value: null })));
    objects.set(key(type, inst), { type, instance: inst, props });
    list.push({ type, instance: inst });
  }
  device.props.set(P.OBJECT_NAME, [{ type: A.CHARACTER_STRING, value: `Test device ${instance}` }]);
  device.props.set(P.DESCRIPTION, [{ type: A.CHARACTER_STRING, value: 'Fake device of the tests' }]);
  device.props.set(P.VENDOR_ID, [{ type: A.UNSIGNED_INTEGER, value: 999 }]);
  device.props.set(P.OBJECT_LIST, list.map((o) => ({ type: A.OBJECTIDENTIFIER, value: o })));

  // The value of one property, or { error: [class, code] }.
  function lookup(objectId, id, index) {
    const object = objects.get(key(objectId.type, objectId.instance));
    if (!object) return { error: [ERR_OBJECT, UNKNOWN_OBJECT] };
    if (id === P.OBJECT_IDENTIFIER) return { values: [{ type: A.OBJECTIDENTIFIER, value: objectId }] };
    if (id === P.OBJECT_TYPE) return { values: [{ type: A.ENUMERATED, value: objectId.type }] };
    const values = object.props.get(id);
    if (!values) return { error: [ERR_PROPERTY, UNKNOWN_PROPERTY] };
    if (index === undefined || index === 0xFFFFFFFF) return { values };
    if (index === 0) return { values: [{ type: A.UNSIGNED_INTEGER, value: values.length }] };
    if (index > values.length) return { error: [ERR_PROPERTY, INVALID_ARRAY_INDEX] };
    return { values: [values[index - 1]] };
  }

  // Bytes an answer takes, to refuse what one unsegmented APDU cannot hold, as a device
  // without segmentation does.
  function size(encode) {
    const buffer = { buffer: Buffer.alloc(1 << 20), offset: 0 };
    encode(buffer);
    return buffer.offset + 3;
  }

  const client = new Bacnet({ interface: args.interface, port, broadcastAddress: '127.255.255.255',
                             reuseAddr: !!args.reuse });

  function abort(sender, invokeId, reason) {
    const buffer = { buffer: Buffer.alloc(1482), offset: 4 };
    baNpdu.encode(buffer, 0, sender);
    baApdu.encodeAbort(buffer, 0x71, invokeId, reason);
    client.sendBvlc(sender, buffer);
  }

  const flood = Number(args.flood), claim = Number(args.claim);
  // Device objects of the flood: listed, never answered.
  const flooded = (objectId) => flood > 0 && objectId.type === 8 && objectId.instance !== instance;
  // An object-list element (or the whole list) of a device with a claimed count: answered
  // as --elements says; true when the request is dealt with.
  function claimed_element(sender, invokeId, objectId, property) {
    if (!(claim > 0 && objectId.type === 8 && property.id === P.OBJECT_LIST && property.index !== 0)) return false;
    if (args.elements === 'abort') abort(sender, invokeId, 4);
    return args.elements === 'abort' || args.elements === 'drop';
  }

  client.on('whoIs', (msg) => {
    const { lowLimit, highLimit } = msg.payload || {};
    if (lowLimit !== undefined && (instance < lowLimit || instance > highLimit)) return;
    const sender = msg.header.sender;
    client.iAmResponse(sender, instance, 3 /* no segmentation */, 999);
    // The flood in slices, so that the receiver's socket can keep up.
    let next = 1;
    const slice = () => {
      for (const end = Math.min(flood, next + 99); next <= end; next++)
        client.iAmResponse(sender, instance + next, 3, 999);
      if (next <= flood) setTimeout(slice, 2);
    };
    if (flood > 0) slice();
  });

  // Reads answered `delay` ms late: a slow device, or one far away.
  const delay = Number(args.delay);
  const late = (handler) => (msg) => (delay > 0 ? setTimeout(() => handler(msg), delay) : handler(msg));

  client.on('readProperty', late((msg) => {
    const { objectId, property } = msg.payload;
    const sender = msg.header.sender;
    const whole = property.index === undefined || property.index === 0xFFFFFFFF;
    if (flooded(objectId) || claimed_element(sender, msg.invokeId, objectId, property)) return;
    if (claim > 0 && property.id === P.OBJECT_LIST && property.index === 0 && objectId.type === 8)
      return client.readPropertyResponse(sender, msg.invokeId, objectId, property,
                                         [{ type: A.UNSIGNED_INTEGER, value: claim }]);
    if (property.id === P.OBJECT_LIST && whole && objectId.type === 8) {
      if (args['whole-list'] === 'drop') return;
      if (args['whole-list'] === 'abort') return abort(sender, msg.invokeId, 4);
    }
    const r = lookup(objectId, property.id, property.index);
    if (r.error) return client.errorResponse(sender, 12, msg.invokeId, r.error[0], r.error[1]);
    const bytes = size((b) => services.ReadProperty.encodeAcknowledge(b, objectId, property.id, property.index, r.values));
    if (bytes > MAX_APDU) return abort(sender, msg.invokeId, 4);
    client.readPropertyResponse(sender, msg.invokeId, objectId, property, r.values);
  }));

  if (!args['no-rpm']) {
    client.on('readPropertyMultiple', late((msg) => {
      const sender = msg.header.sender;
      if (args['rpm-silent']) return;
      const listed = msg.payload.properties.find((entry) =>
        entry.properties.some((p) => claimed_element(sender, msg.invokeId, entry.objectId, { id: p.id, index: p.index })));
      if (listed) return;
      const results = msg.payload.properties.map((entry) => ({
        objectId: entry.objectId,
        values: entry.properties.map((p) => {
          const r = lookup(entry.objectId, p.id, p.index);
          const value = r.error
            ? [{ type: 0, value: { type: 'BacnetError', errorClass: r.error[0], errorCode: r.error[1] } }]
            : r.values;
          return { property: { id: p.id, index: p.index }, value };
        }),
      }));
      const bytes = size((b) => services.ReadPropertyMultiple.encodeAcknowledge(b, results));
      if (bytes > MAX_APDU) return abort(sender, msg.invokeId, 4);
      client.readPropertyMultipleResponse(sender, msg.invokeId, results);
    }));
  }

  client.on('writeProperty', (msg) => {
    const sender = msg.header.sender;
    const { objectId, value } = msg.payload;
    const object = objects.get(key(objectId.type, objectId.instance));
    if (!object) return client.errorResponse(sender, 15, msg.invokeId, ERR_OBJECT, UNKNOWN_OBJECT);
    if (value.property.id !== P.PRESENT_VALUE || objectId.type === 0)
      return client.errorResponse(sender, 15, msg.invokeId, ERR_PROPERTY, WRITE_ACCESS_DENIED);
    object.props.set(P.PRESENT_VALUE, value.value.map((v) => ({ type: v.type, value: v.value })));
    client.simpleAckResponse(sender, 15, msg.invokeId);
  });

  return client;
}

module.exports = { startDevice, defaults };
