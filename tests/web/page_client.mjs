// A small client of headless chromium's DevTools protocol over --remote-debugging-pipe (no library): opens a page,
// evaluates script in it, presses keys and captures the page's picture, as a player's browser shows it; and the
// page's server (scripts/serve-web).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// Starts a server and waits for its line saying where it serves.
// Its log of requests is kept out of the caller's output, and shown when it ends before it serves.
export function serve(command, args) {
  const server = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stderr.on('data', (data) => { out += data; });
    server.stdout.on('data', (data) => {
      out += data;
      const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (address) resolve({ server, address: address[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${out}`)));
  });
}

// The page's folder served with the isolation headers, on the port given or a free one.
export function servePage(source, folder, port = 0) {
  return serve(`${source}/scripts/serve-web`, [folder, String(port)]);
}

export class Browser {
  // options.profile: a profile folder of the caller's, kept at close (a browser restarted on it keeps its storage);
  // without one, a fresh profile that close removes.
  static async launch(options = {}) {
    const profile = options.profile || mkdtempSync(join(tmpdir(), 'kokmelo-chromium-'));
    const args = ['--headless=new', '--remote-debugging-pipe', '--no-first-run', '--no-default-browser-check',
      '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, '--window-size=1000,600',
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), ...(options.args || []), 'about:blank'];
    const child = spawn(options.chromium || 'chromium', args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, options.profile ? null : profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (data) => { this.stderr += data; });
    let pending = Buffer.alloc(0);
    child.stdio[4].on('data', (data) => {
      pending = Buffer.concat([pending, data]);
      for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1))
        this.receive(JSON.parse(pending.subarray(0, end).toString()));
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
  }

  receive(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} (${JSON.stringify(message.error.data || '')})`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    this.child.stdio[3].write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // Asks the browser to close (its helper processes end with it), then removes its profile.
  async close() {
    const closed = this.send('Browser.close').catch(() => {});
    const timeout = new Promise((resolve) => setTimeout(resolve, 5000));
    await Promise.race([closed.then(() => this.exited), timeout]);
    this.child.kill('SIGKILL');
    await this.exited;
    if (this.profile) rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled')
        this.console.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async goto(url) {
    const loaded = this.nextEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  nextEvent(method) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId !== this.sessionId || message.method !== method) return;
        this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
        resolve(message.params);
      };
      this.browser.listeners.push(listener);
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description || exceptionDetails.text);
    return result.value;
  }

  // Waits until the expression is true in the page, looking every 16 ms (a timer rather than the animation frames,
  // which a hidden page has none of). An expression that throws (the program not loaded yet) counts as false.
  async waitFor(expression, what, seconds = 60) {
    const ok = await this.evaluate(`new Promise((resolve) => {
      const end = performance.now() + ${seconds * 1000};
      const holds = () => { try { return Boolean(${expression}); } catch (error) { return false; } };
      const look = () => { if (holds()) resolve(true); else if (performance.now() > end) resolve(false);
                           else setTimeout(look, 16); };
      look(); })`);
    if (!ok) throw new Error(`waited ${seconds} s for ${what}; the page's console:\n${this.console.join('\n')}`);
  }

  async key(code, key, type) {
    await this.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: 0 });
  }

  async tap(code, key = code) {
    await this.key(code, key, 'keyDown');
    await this.key(code, key, 'keyUp');
  }

  // The page's picture, as PNG bytes.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
}
