// Playing the live page: a script's waits on the page's virtual clock, its taps as touches.
import assert from 'node:assert/strict';

export const stat = (text, name) => {
  const m = text.match(new RegExp('^' + name + ' (.*)$', 'm'));
  return m ? m[1] : undefined;
};

// Closes a tab the clock of which was stopped. A save in flight reaches IndexedDB only while
// the clock runs: it is let finish first.
export async function closeLive(browser, page) {
  const saved = "typeof StarbreakWeb === 'undefined' || StarbreakWeb.sync !== 0";
  for (let tries = 0; tries < 200 && !(await page.evaluate(saved)); ++tries) await page.advance(20);
  assert.ok(await page.evaluate(saved), 'a save did not finish');
  await browser.closePage(page);
}

// Loads the page in a new tab in real time up to the splash, then stops its clock: from there a
// script's waits run on exact virtual time, as the headless runner's do, and its taps are
// touches. The tab before it is closed first (its clock cannot be set going again).
export async function startLive(browser, old, url) {
  if (old) await closeLive(browser, old);
  const page = await browser.newPage();
  await page.navigate(url);
  await page.waitFor("/^screen 12$/m.test(window.starbreakStatdump())", 30000, 'the splash');
  await page.pauseTime();
  return page;
}

export async function play(page, text, { from = null, until = null } = {}) {
  const rect = await page.evaluate('(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  const at = (x, y) => ({ x: rect[0] + (x + 0.5) * rect[2] / 320, y: rect[1] + (y + 0.5) * rect[3] / 240, id: 1 });
  let started = !from;
  for (const raw of text.split('\n')) {
    if (!started && raw.includes(from)) started = true;
    if (!started) continue;
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    if (until && raw.includes(until)) return;
    const [verb, ...args] = line.split(/\s+/);
    const [x, y] = args.map(Number);
    if (verb === 'wait') await page.advance(Number(args[0]));
    else if (verb === 'tap') {
      await page.touch('touchStart', [at(x, y)]);
      await page.touch('touchEnd', []);
    } else if (verb === 'down') await page.touch('touchStart', [at(x, y)]);
    else if (verb === 'move') await page.touch('touchMove', [at(x, y)]);
    else if (verb === 'up') await page.touch('touchEnd', []);
    // Keys and screenshots are the headless runner's; these plays need neither.
  }
}

// From NEW GAME on, until a shot hits. The formation depends on the moment the game started, so
// each touch aims where the statdump says a target is (display coordinates: the view is the
// display turned).
export async function scoreAHit(page) {
  let stats = await page.evaluate('window.starbreakStatdump()');
  for (let attempt = 0; attempt < 12 && Number(stat(stats, 'score')) === 0; ++attempt) {
    const viewY = Number(stat(stats, 'view_y'));
    const targets = [...stats.matchAll(/^(?:fleet|field) \d+ \d+ (-?\d+) (-?\d+)$/gm)]
      .map((m) => ({ x: Number(m[1]) + 14, y: Number(m[2]) - viewY + 14 }))  // a sprite's middle
      .filter((t) => t.x >= 8 && t.x < 232 && t.y >= 40 && t.y < 300);
    if (Number(stat(stats, 'shots_left')) === 0) await play(page, 'tap 250 220\nwait 300');
    const aim = targets[attempt % Math.max(1, targets.length)];
    if (aim) await play(page, `tap ${319 - aim.y} ${aim.x}\nwait 200`);
    else await play(page, 'wait 300');
    stats = await page.evaluate('window.starbreakStatdump()');
  }
  return stats;
}

