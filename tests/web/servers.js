// The servers the browser test and the benchmark load the game from: the score server on a loopback
// port, serving the built game at /play/ (kemet-scores --web) and the boards beside it.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = process.env.KEMET_WEB_BUILD_DIR || path.join(root, 'build-web');
// The web build's own tree: its Node build of the headless mode.
export const webObjDir = process.env.KEMET_WEB_OBJ_DIR || path.join(root, 'build-web-obj');
const buildDir = process.env.KEMET_BUILD_DIR || path.join(root, 'build');

export function scoresBinary() {
  const binary = path.join(buildDir, 'server', 'kemet-scores');
  if (!fs.existsSync(binary)) throw new Error(`${binary} is not built (scripts/test builds it)`);
  return binary;
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on('error', reject);
  });
}

export async function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (reply) => {
      const chunks = [];
      reply.on('data', (c) => chunks.push(c));
      reply.on('end', () => resolve({ status: reply.statusCode, headers: reply.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

async function until(what, deadlineMs, test) {
  const end = Date.now() + deadlineMs;
  for (;;) {
    try {
      if (await test()) return;
    } catch (e) { /* not yet */ }
    if (Date.now() > end) throw new Error(`${what} did not come up within ${deadlineMs / 1000} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// kemet-scores --web on a free loopback port, with a board of its own; the game is at `url`.
export async function startScoreServer() {
  const binary = scoresBinary();
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kemet-scores-'));
  const port = await freePort();
  const help = execFileSync(binary, ['--help'], { encoding: 'utf8' });
  if (!help.includes('--web')) throw new Error(`${binary} cannot serve the web game (no --web): rebuild it`);
  const args = ['--listen', `127.0.0.1:${port}`, '--db', `sqlite:${path.join(data, 'scores.db')}`, '--quiet',
                '--upload-rate', '0', '--web', webDir];
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const origin = `http://127.0.0.1:${port}`;
  await until('kemet-scores', 10000, async () => (await get(`${origin}/kevrit-hs/get_highscore_kevrit.php?campaign=0`)).status === 200);
  return {
    origin,
    url: `${origin}/play/`,
    async board(campaign) {
      return (await get(`${origin}/kevrit-hs/get_highscore_kevrit.php?campaign=${campaign}`)).body.toString();
    },
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.on('exit', r)));
      fs.rmSync(data, { recursive: true, force: true });
      return stderr;
    },
  };
}
