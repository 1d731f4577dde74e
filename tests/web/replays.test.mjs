// The recorded replays (tests/replays/*.jsonl) played by the web build's own code, compiled for Node
// (build-web/kemet-node.js, the headless mode on the real file system), end in the states the desktop
// build recorded: the two builds are one game. Compared as tests/app/ReplayTest.cpp compares them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { digest, firstDifference, nodeBuild, play, replayFiles } from './replays.js';

for (const file of replayFiles()) {
  const name = path.basename(file, '.jsonl');
  test(`the web build plays ${name} as recorded`, () => {
    assert.ok(fs.existsSync(nodeBuild), `${nodeBuild} is not built (scripts/web)`);
    const expected = JSON.parse(fs.readFileSync(file.replace(/\.jsonl$/, '.expected.json'), 'utf8'));
    const { state } = play(process.execPath, [nodeBuild], file);
    const d = firstDifference(expected, digest(state));
    assert.equal(d, null, `${name}: ${d}`);
  });
}
