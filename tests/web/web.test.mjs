// The browser build in headless Chromium: the driven mode against the native headless runner,
// then the live page played by touch, its saves across reloads, offline start and bad input.
// Run by make test-web: STARBREAK_WEB_SITE names the site, STARBREAK_NATIVE the native program.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, basename } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from './chromium.mjs';
import { serve } from './server.mjs';
import { decodePng, firstDifference } from './png.mjs';
import { stat, startLive, play, scoreAHit } from './live.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const source = join(here, '..', '..');
const site = process.env.STARBREAK_WEB_SITE || join(source, 'build/web/site');
const native = process.env.STARBREAK_NATIVE || join(source, 'build/release/starbreak');
const scripts = join(source, 'tests/scripts');
const fixtures = join(here, 'fixtures');

let server;
const work = mkdtempSync(join(tmpdir(), 'starbreak-web-test-'));
before(async () => {
  assert.ok(existsSync(join(site, 'starbreak.wasm')), `no web build in ${site} (make web)`);
  server = await serve({ '/scripts/': scripts, '/fixtures/': fixtures, '/': site });
});
after(async () => {
  await server.close();
  rmSync(work, { recursive: true, force: true });
});

function runNative(script) {
  const out = join(work, 'native', basename(script, '.txt'));
  execFileSync(native, ['--headless', '--mute', '--script', script, '--screenshots', out,
                        '--statdump', out + '.stats'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const shots = {};
  for (const name of readdirSync(out))
    if (name.endsWith('.png')) shots[name.slice(0, -4)] = readFileSync(join(out, name));
  return { statdump: readFileSync(out + '.stats', 'utf8'), shots };
}

async function runDriven(page, url, ms = 180000) {
  await page.navigate(url);
  await page.waitFor("document.title === 'done'", ms, 'the driven run to end');
  return page.evaluate('window.starbreakResult');
}

describe('driven mode', () => {
  let browser, page;
  before(async () => { browser = await Browser.launch(); page = browser.page; });
  after(async () => { await browser.close(); });

  const examples = readdirSync(scripts).filter((n) => n.endsWith('.txt')).sort();
  for (const name of examples) {
    test(`${name}: the same statdump and pictures as the native run`, async () => {
      const expected = runNative(join(scripts, name));
      const result = await runDriven(page, `${server.url}index.html?script=scripts/${name}`);
      assert.equal(result.status, 0, result.errors.join('\n'));
      assert.equal(result.statdump, expected.statdump);
      assert.deepEqual(Object.keys(result.screenshots).sort(), Object.keys(expected.shots).sort());
      for (const [shot, dataUrl] of Object.entries(result.screenshots)) {
        const ours = decodePng(Buffer.from(dataUrl.split(',')[1], 'base64'));
        const theirs = decodePng(expected.shots[shot]);
        assert.equal(firstDifference(ours, theirs), null, `${shot}.png differs at that pixel`);
      }
    });
  }

  test('the driven run leaves the browser\'s saves alone and statdump() answers after it', async () => {
    const result = await runDriven(page, `${server.url}index.html?script=scripts/options.txt`);
    assert.equal(result.status, 0);
    assert.equal(await page.evaluate('window.starbreakStatdump()'), result.statdump);
    const databases = await page.evaluate('indexedDB.databases().then((d) => d.length)');
    assert.equal(databases, 0);
  });

  test('a script that does not parse ends with its error', async () => {
    const result = await runDriven(page, `${server.url}index.html?script=fixtures/bad.txt`);
    assert.notEqual(result.status, 0);
    assert.match(result.errors.join('\n'), /bad\.txt|script\.txt/);
  });

  for (const [what, query] of [['a missing script', 'scripts/no-such-script.txt'],
                               ['a script on another site', 'http://example.invalid/x.txt']]) {
    test(`${what}: a message in the page, and the game plays`, async () => {
      await page.navigate(`${server.url}index.html?script=${encodeURIComponent(query)}`);
      const error = await page.waitFor('window.starbreakResult && window.starbreakResult.error', 20000);
      assert.match(error, /Cannot (load|run) the script/);
      assert.equal(await page.evaluate("document.getElementById('notice').hidden"), false);
      await page.waitFor("/^screen 12$/m.test(window.starbreakStatdump())", 20000, 'the splash');
    });
  }
});

// ---- The live page --------------------------------------------------------------------------
describe('live page', () => {
  let browser, page;
  before(async () => { browser = await Browser.launch(); page = browser.page; });
  after(async () => { await browser.close(); });

  test('touch: the title, the menu, NEW GAME, and a hit scores', async () => {
    page = await startLive(browser, page, server.url);
    const script = readFileSync(join(scripts, 'game_results.txt'), 'utf8');
    await play(page, script, { until: '# a saucer flying up' });
    let stats = await page.evaluate('window.starbreakStatdump()');
    assert.equal(stat(stats, 'screen'), '1', stats);
    // The formation depends on the moment the game started, so the touch aims where the
    // statdump says a target is (display coordinates; the view is the display turned).
    stats = await scoreAHit(page);
    assert.ok(Number(stat(stats, 'shots_fired')) >= 1, stats);
    assert.ok(Number(stat(stats, 'score')) > 0, stats);
  });

  test('a reload keeps the high score and the options', async () => {
    page = await startLive(browser, page, server.url);
    const game = readFileSync(join(scripts, 'game_results.txt'), 'utf8');
    await play(page, game, { until: '# a saucer flying up' });
    assert.ok(Number(stat(await scoreAHit(page), 'score')) > 0);
    await play(page, game, { from: '# the pause corner' });  // the rest of the game, its results, OK
    const played = await page.evaluate('window.starbreakStatdump()');
    assert.equal(stat(played, 'hiscores'), '1', played);
    page = await startLive(browser, page, server.url);
    await play(page, readFileSync(join(scripts, 'options.txt'), 'utf8'), { until: '# OPTIONS again' });
    const options = await page.evaluate('window.starbreakStatdump()');
    assert.equal(stat(options, 'music_volume'), '33', options);
    page = await startLive(browser, page, server.url);
    await play(page, 'wait 500\ntap 23 190\nwait 1000\ntap 160 120\nwait 1500\ntap 60 56\nwait 300');
    const after = await page.evaluate('window.starbreakStatdump()');
    for (const name of ['music_volume', 'sound_volume', 'menu_animation', 'special_effects'])
      assert.equal(stat(after, name), stat(options, name), name + '\n' + after);
    await play(page, 'tap 196 219\nwait 1500\ntap 60 88\nwait 500');  // CANCEL, SCORE
    const table = await page.evaluate('window.starbreakStatdump()');
    assert.equal(stat(table, 'hiscores'), '1', table);
    assert.equal(stat(table, 'hiscore1'), stat(played, 'hiscore1'), table);
  });
});
