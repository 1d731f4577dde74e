// Playing the recorded replays (tests/replays/*.jsonl) through a headless game, and comparing the end
// state with the recording as tests/app/ReplayTest.cpp does; for replays.test.mjs and bench.mjs.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { root, webObjDir } from './servers.js';

const replays = path.join(root, 'tests', 'replays');
export const nodeBuild = path.join(webObjDir, 'kemet-node.js');

// What the final state says about the game (ReplayTest's Digest).
export function digest(state) {
  const d = {};
  for (const key of ['scene', 'level', 'clock', 'stats', 'goals', 'risks', 'disasterCount', 'isCompleted', 'gameSpeed',
                     'timeScale', 'selected'])
    d[key] = key in state ? state[key] : null;
  d.buttons = [...(state.buttons || [])].map(String).sort();
  d.map = 'map' in state ? state.map : null;
  return d;
}

// The first place where got differs from expected, or null; numbers not both whole within 1e-6.
export function firstDifference(expected, got, at = '') {
  const where = at || '(top)';
  const shown = (v) => { const s = JSON.stringify(v); return s && s.length > 120 ? s.slice(0, 117) + '...' : s; };
  if (typeof expected === 'number' && typeof got === 'number') {
    if (Number.isInteger(expected) && Number.isInteger(got)) return expected === got ? null : `${where}: expected ${expected}, got ${got}`;
    return Math.abs(expected - got) <= 1e-6 * Math.max(Math.abs(expected), Math.abs(got)) ? null : `${where}: expected ${expected}, got ${got}`;
  }
  if (Array.isArray(expected) || Array.isArray(got)) {
    if (!Array.isArray(expected) || !Array.isArray(got)) return `${where}: expected ${shown(expected)}, got ${shown(got)}`;
    for (let i = 0; i < Math.min(expected.length, got.length); ++i) {
      const d = firstDifference(expected[i], got[i], `${at}[${i}]`);
      if (d) return d;
    }
    return expected.length === got.length ? null : `${where}: expected ${expected.length} entries, got ${got.length}`;
  }
  if (expected && got && typeof expected === 'object' && typeof got === 'object') {
    for (const key of Object.keys(expected)) {
      const next = at ? `${at}.${key}` : key;
      if (!(key in got)) return `${next}: expected ${shown(expected[key])}, got nothing`;
      const d = firstDifference(expected[key], got[key], next);
      if (d) return d;
    }
    for (const key of Object.keys(got)) if (!(key in expected)) return `${at ? `${at}.${key}` : key}: expected nothing, got ${shown(got[key])}`;
    return null;
  }
  return expected === got ? null : `${where}: expected ${shown(expected)}, got ${shown(got)}`;
}

// Plays one replay through a headless game (`command` with its first arguments); returns the final
// state and the wall time of the whole run.
// `more` commands run after the replay's own (the benchmark's extra game time).
export function play(command, args, file, more = []) {
  const lines = fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/\r$/, ''));
  const header = JSON.parse(lines[0]);
  const commands = lines.slice(1).filter((l) => l.trim()).concat(more);
  // In memory where there is such a folder: the yearly saves' fsyncs would time the disk, not the game.
  const scratch = fs.existsSync('/dev/shm') ? '/dev/shm' : os.tmpdir();
  const data = fs.mkdtempSync(path.join(scratch, 'kemet-web-replay-'));
  const start = process.hrtime.bigint();
  const run = spawnSync(command, [...args, '--headless', '--no-story', '--seed', String(header.seed), '--now', header.now,
                                  '--content', path.join(root, 'content'), '--data-dir', data],
                        { input: commands.concat(['{"cmd":"state"}']).join('\n') + '\n', encoding: 'utf8', maxBuffer: 1 << 28 });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.rmSync(data, { recursive: true, force: true });
  if (run.status !== 0) throw new Error(`${path.basename(file)}: exit ${run.status}: ${run.stderr}`);
  const replies = run.stdout.trim().split('\n').map((l) => JSON.parse(l));
  replies.forEach((reply, i) => {
    if (!reply.ok) throw new Error(`${path.basename(file)}:${i + 2}: ${commands[i]} replied ${JSON.stringify(reply)}`);
  });
  return { state: replies[replies.length - 1], seconds };
}

export function replayFiles() {
  return fs.readdirSync(replays).filter((f) => f.endsWith('.jsonl')).sort().map((f) => path.join(replays, f));
}

