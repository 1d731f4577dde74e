// The Node build of the game (kemet-node.js) has no page: the C++ side's page calls find these.
'use strict';
Module.kemetStorage = { persistent: true, flush() {} };
Module.kemetKeyboard = { raise() {} };
Module.kemetHttp = {
  start() { return 0; }, done() { return true; }, status() { return 0; },
  text(id, which) { return which === 1 ? 'no network in the Node build' : ''; }, release() {},
};
// Node's own fetch() cannot read a file path, which this emscripten would try: the bytes are handed over.
Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'kemet-node.wasm'));
