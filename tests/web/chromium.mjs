// Headless Chromium (Debian's) driven over the DevTools protocol: a fresh profile each launch,
// one page target, and every wait bounded. Needs node's WebSocket (--experimental-websocket).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function within(ms, what, promise) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

export class Browser {
  static async launch({ profile = null, width = 960, height = 720 } = {}) {
    const dir = profile || mkdtempSync(join(tmpdir(), 'starbreak-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${dir}`, '--remote-debugging-port=0', `--window-size=${width},${height}`,
      'about:blank',
    ];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    const child = spawn(process.env.CHROMIUM || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const portFile = join(dir, 'DevToolsActivePort');
    for (let waited = 0; !existsSync(portFile) || !readFileSync(portFile, 'utf8').includes('\n'); waited += 50) {
      if (waited > 20000 || child.exitCode !== null)
        throw new Error('chromium did not start: ' + stderr.slice(-2000));
      await sleep(50);
    }
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    const browser = new Browser(child, dir, !profile, port);
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    browser.page = await Page.connect(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
    return browser;
  }

  constructor(child, dir, ownDir, port) {
    this.child = child;
    this.dir = dir;
    this.ownDir = ownDir;
    this.port = port;
  }

  // Another tab of the same browser, on about:blank.
  async newPage() {
    const response = await fetch(`http://127.0.0.1:${this.port}/json/new?about:blank`, { method: 'PUT' });
    const target = await response.json();
    const page = await Page.connect(target.webSocketDebuggerUrl);
    page.targetId = target.id;
    return page;
  }

  // Closes a tab and waits until it is gone, so what it held (a lock) is free again.
  async closePage(page) {
    if (!page.targetId) {
      const targets = await (await fetch(`http://127.0.0.1:${this.port}/json/list`)).json();
      page.targetId = targets.find((t) => t.webSocketDebuggerUrl === page.ws.url)?.id;
    }
    const closed = new Promise((resolve) => { page.ws.onclose = resolve; });
    await fetch(`http://127.0.0.1:${this.port}/json/close/${page.targetId}`);
    await within(10000, 'closing a tab', closed);
  }

  async close() {
    const exited = new Promise((r) => this.child.once('exit', r));
    if (this.child.exitCode === null) {
      this.child.kill('SIGTERM');
      await Promise.race([exited, sleep(5000)]);
      if (this.child.exitCode === null) {
        this.child.kill('SIGKILL');
        await exited;
      }
    }
    // Its helper processes may still be writing their last into the profile for a moment.
    for (let tries = 0; this.ownDir && tries < 20; ++tries) {
      try {
        rmSync(this.dir, { recursive: true, force: true });
        break;
      } catch (e) {
        await sleep(250);
      }
    }
  }
}

// One tab: commands, events, and the page's console kept for failure messages.
export class Page {
  static async connect(url) {
    const page = new Page();
    await page.connect(url);
    return page;
  }

  constructor() {
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
  }

  async connect(url) {
    this.ws = new WebSocket(url);
    await within(10000, 'DevTools connection', new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = () => reject(new Error('DevTools connection failed'));
    }));
    this.ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
      } else if (msg.method) {
        if (msg.method === 'Runtime.consoleAPICalled')
          this.console.push(msg.params.args.map((a) => a.value ?? a.description).join(' '));
        if (msg.method === 'Runtime.exceptionThrown')
          this.console.push('exception: ' + msg.params.exceptionDetails.exception?.description);
        for (const l of this.listeners.slice()) l(msg);
      }
    };
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  send(method, params = {}, ms = 30000) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return within(ms, method, new Promise((resolve, reject) => this.pending.set(id, { resolve, reject })));
  }

  async evaluate(expression, ms = 30000) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true }, ms);
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls until the expression is truthy; answers its value.
  async waitFor(expression, ms, what = expression) {
    const end = Date.now() + ms;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression, Math.max(1000, end - Date.now())); } catch (e) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what}\n` + this.console.slice(-20).join('\n'));
      await sleep(50);
    }
  }

  async navigate(url, ms = 30000) {
    const loaded = this.next('Page.loadEventFired', ms);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload(ms = 30000) {
    await this.navigate(await this.evaluate('location.href'), ms);
  }

  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }

  async touch(type, points) {
    await this.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  // Resolves on the next event of that name.
  next(method, ms = 30000) {
    return within(ms, method, new Promise((resolve) => {
      const l = (msg) => {
        if (msg.method !== method) return;
        this.listeners.splice(this.listeners.indexOf(l), 1);
        resolve(msg.params);
      };
      this.listeners.push(l);
    }));
  }

  // Stops the page's clock; advance() then runs it on by exact amounts, as fast as it goes.
  async pauseTime() {
    await this.send('Emulation.setVirtualTimePolicy', { policy: 'pause' });
  }

  async advance(ms) {
    const expired = this.next('Emulation.virtualTimeBudgetExpired', 120000 + ms);
    await this.send('Emulation.setVirtualTimePolicy', { policy: 'advance', budget: ms });
    await expired;
  }
}
