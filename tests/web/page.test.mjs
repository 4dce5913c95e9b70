// The page around the game: a second tab, offline start, and a browser that refuses storage.
// Each test has a browser (and so a profile) of its own; run by make test-web.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './chromium.mjs';
import { serve } from './server.mjs';
import { stat, startLive, closeLive, play } from './live.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = join(here, '..', '..');
const site = process.env.STARBREAK_WEB_SITE || join(source, 'build/web/site');
const options = readFileSync(join(source, 'tests/scripts/options.txt'), 'utf8');
const splash = "/^screen 12$/m.test(window.starbreakStatdump())";
const dialogText = "document.getElementById('dialog').hidden ? '' : document.getElementById('dialog').textContent";
const noticeText = "document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent";
// Splash, title, menu, OPTIONS: the options' values are in the statdump from there on.
const toOptions = 'wait 500\ntap 23 190\nwait 1000\ntap 160 120\nwait 1500\ntap 60 56\nwait 300';

let server;
before(async () => { server = await serve({ '/': site }); });
after(async () => { await server.close(); });

async function withBrowser(body) {
  const browser = await Browser.launch();
  try {
    await body(browser);
  } finally {
    await browser.close();
  }
}

test('a second tab says the game is open in the first, and can take it over', () => withBrowser(async (browser) => {
  const first = browser.page;
  await first.navigate(server.url);
  await first.waitFor(splash, 30000, 'the first tab\'s splash');
  const second = await browser.newPage();
  await second.navigate(server.url);
  assert.match(await second.waitFor(dialogText, 20000, 'the second tab\'s message'), /open in another tab/);
  await second.evaluate("document.querySelector('#dialog button').click()");  // Play here
  await second.next('Page.loadEventFired');
  await second.waitFor(splash, 30000, 'the second tab\'s splash');
  assert.match(await first.waitFor(dialogText, 20000, 'the first tab\'s message'), /opened in another tab/);
  assert.equal(await second.evaluate(dialogText), '');
}));

test('after one visit the game starts offline', async () => {
  const own = await serve({ '/': site });
  await withBrowser(async (browser) => {
    const page = browser.page;
    await page.navigate(own.url);
    await page.waitFor(splash, 30000, 'the splash');
    await page.waitFor("navigator.serviceWorker.ready.then(() => caches.open('starbreak'))" +
                       ".then((c) => c.keys()).then((k) => k.length >= 10)", 30000, 'the site in the cache');
    await own.close();
    await page.navigate(own.url);
    await page.waitFor(splash, 30000, 'the splash, offline');
  });
});

test('without IndexedDB the page says saves are off, and the game plays', () => withBrowser(async (browser) => {
  const page = browser.page;
  await page.send('Page.addScriptToEvaluateOnNewDocument',
                  { source: "Object.defineProperty(window, 'indexedDB', { value: undefined })" });
  await page.navigate(server.url);
  await page.waitFor(splash, 30000, 'the splash');
  assert.match(await page.evaluate(noticeText), /Saves are off/);
  await page.pauseTime();
  await play(page, options, { until: '# OPTIONS again' });
  const stats = await page.evaluate('window.starbreakStatdump()');
  assert.equal(stat(stats, 'screen'), '0', stats);
  assert.equal(stat(stats, 'music_volume'), '33', stats);
}));

test('a save the browser refuses is told, and what was stored before stays', () => withBrowser(async (browser) => {
  let page = await startLive(browser, null, server.url);
  await play(page, options, { until: '# OPTIONS again' });
  const stored = await page.evaluate('window.starbreakStatdump()');
  assert.equal(stat(stored, 'music_volume'), '33', stored);

  // The next tab's every IndexedDB write fails as a full quota does.
  await closeLive(browser, page);
  page = await browser.newPage();
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source:
    "IDBObjectStore.prototype.put = function () { throw new DOMException('full', 'QuotaExceededError'); }" });
  await page.navigate(server.url);
  await page.waitFor(splash, 30000, 'the splash');
  await page.pauseTime();
  await play(page, toOptions + '\ntap 281 169\nwait 50\ntap 284 219\nwait 300');  // ANIMS flipped, OK
  for (let tries = 0; tries < 200 && !(await page.evaluate(noticeText)); ++tries) await page.advance(20);
  assert.match(await page.evaluate(noticeText), /refused to store the save/);
  assert.equal(await page.evaluate(dialogText), '');

  const after = await startLive(browser, page, server.url);
  await play(after, toOptions);
  const kept = await after.evaluate('window.starbreakStatdump()');
  for (const name of ['music_volume', 'sound_volume', 'menu_animation', 'special_effects'])
    assert.equal(stat(kept, name), stat(stored, name), name + '\n' + kept);
}));

test('a hidden tab pauses the game, as an inactive window does', () => withBrowser(async (browser) => {
  const page = await startLive(browser, null, server.url);
  await play(page, 'wait 500\ntap 23 190\nwait 1000\ntap 160 120\nwait 1500\ntap 70 22\nwait 2000');
  const playing = await page.evaluate('window.starbreakStatdump()');
  assert.equal(stat(playing, 'screen'), '1', playing);
  // What the browser does when the player switches tabs.
  await page.evaluate("Object.defineProperty(document, 'visibilityState', { value: 'hidden' });" +
                      "Object.defineProperty(document, 'hidden', { value: true });" +
                      "document.dispatchEvent(new Event('visibilitychange'))");
  await play(page, 'wait 3000');
  const hidden = await page.evaluate('window.starbreakStatdump()');
  assert.equal(stat(hidden, 'screen'), '5', hidden);  // the pause panel
  assert.equal(stat(hidden, 'time_left'), stat(playing, 'time_left'), hidden);
}));
