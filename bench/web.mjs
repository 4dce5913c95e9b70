// The browser build's figures, each against its anchor in the same run: the whole 180 s scripted
// game in WebAssembly (under node) against the native headless run, the page's whole download
// gzipped, and the first frame after a load from 127.0.0.1 in headless Chromium.
// Usage: node --experimental-websocket bench/web.mjs SITE NATIVE_PROGRAM
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from '../tests/web/chromium.mjs';
import { serve } from '../tests/web/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [site, native] = process.argv.slice(2);
const script = join(here, '..', 'tests/scripts/whole_game.txt');
const REPETITIONS = 7;

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timed(command, args) {
  const start = process.hrtime.bigint();
  const run = spawnSync(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  if (run.status !== 0) throw new Error(`${command} failed: ${run.stderr}`);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// Interleaved, so a busy spell on a shared machine falls on both alike.
const wasm = [], ours = [];
for (let i = 0; i < REPETITIONS; ++i) {
  wasm.push(timed(process.execPath, ['--no-experimental-fetch', join(here, 'wasm_headless.cjs'), site, script]));
  ours.push(timed(native, ['--headless', '--mute', '--script', script]));
}
const ratio = median(wasm) / median(ours);
console.log('%s %s x   (wasm %d ms vs native %d ms, whole processes)  target <= 2: %s',
            'whole 180 s scripted game, wasm vs native'.padEnd(44), ratio.toFixed(2).padStart(7),
            Math.round(median(wasm)), Math.round(median(ours)), ratio <= 2 ? 'met' : 'NOT met');

let bytes = 0;
for (const name of readdirSync(site)) {
  const file = join(site, name);
  if (statSync(file).isFile()) bytes += gzipSync(readFileSync(file), { level: 9 }).length;
}
console.log('%s %s MB  target <= 3 MB: %s', 'page download, every file gzipped'.padEnd(44),
            (bytes / 1e6).toFixed(2).padStart(7), bytes <= 3e6 ? 'met' : 'NOT met');

const server = await serve({ '/': site });
const frames = [];
try {
  for (let i = 0; i < 5; ++i) {
    const browser = await Browser.launch();  // a fresh profile: nothing cached
    try {
      await browser.page.navigate(server.url);
      frames.push(await browser.page.waitFor('Module.starbreakFirstFrame', 30000, 'the first frame'));
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
const frame = median(frames);
console.log('%s %s ms  target <= 2000 ms: %s', 'first frame after load, 127.0.0.1'.padEnd(44),
            Math.round(frame).toString().padStart(7), frame <= 2000 ? 'met' : 'NOT met');
