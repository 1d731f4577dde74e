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

// kemet-scores with --web when it has it; the game's address is `${origin}/play/kemet.html`.
export async function startScoreServer() {
  const binary = scoresBinary();
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'kemet-scores-'));
  const port = await freePort();
  const help = execFileSync(binary, ['--help'], { encoding: 'utf8' });
  const serves = help.includes('--web');
  const args = ['--listen', `127.0.0.1:${port}`, '--db', `sqlite:${path.join(data, 'scores.db')}`, '--quiet',
                '--upload-rate', '0'];
  if (serves) args.push('--web', webDir);
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const origin = `http://127.0.0.1:${port}`;
  await until('kemet-scores', 10000, async () => (await get(`${origin}/kevrit-hs/get_highscore_kevrit.php?campaign=0`)).status === 200);
  let front = null;
  let gameOrigin = origin;
  if (!serves) {
    // This kemet-scores cannot serve the game yet: a stand-in on one origin serves /play/ from the
    // build and hands everything else to the score server, as kemet-scores --web does.
    front = await standIn(webDir, port);
    gameOrigin = `http://127.0.0.1:${front.address().port}`;
  }
  return {
    origin: gameOrigin,
    url: `${gameOrigin}/play/kemet.html`,
    servesWeb: serves,
    async board(campaign) {
      return (await get(`${origin}/kevrit-hs/get_highscore_kevrit.php?campaign=${campaign}`)).body.toString();
    },
    async stop() {
      if (front) await new Promise((r) => front.close(r));
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.on('exit', r)));
      fs.rmSync(data, { recursive: true, force: true });
      return stderr;
    },
  };
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.json': 'application/json', '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream' };

async function standIn(dir, scoresPort) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (url.pathname === '/play' || url.pathname.startsWith('/play/')) {
      const rel = decodeURIComponent(url.pathname.slice('/play/'.length)) || 'kemet.html';
      const file = path.join(dir, path.normalize(rel));
      if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      fs.createReadStream(file).pipe(res);
      return;
    }
    const forward = http.request({ host: '127.0.0.1', port: scoresPort, path: req.url, method: req.method, headers: req.headers }, (up) => {
      res.writeHead(up.statusCode, up.headers);
      up.pipe(res);
    });
    forward.on('error', () => { res.writeHead(502); res.end(); });
    req.pipe(forward);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return server;
}
