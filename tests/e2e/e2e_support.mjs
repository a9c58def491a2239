// What the browser tests share: finding Chromium, a tiny runner that prints one line per check,
// and page helpers that read the game through its read-only hook window.throng.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const phone = { width: 390, height: 844, deviceScaleFactor: 2 };
export const frameTimeout = 90_000;  // SwiftShader on two cores is slow to start

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no Chromium found: install the Debian package chromium (tools/setup)');
}

// Debian's Chromium, headless, drawing WebGL2 with SwiftShader, with the background work that
// would disturb frame timings switched off.
export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--no-sandbox',
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--ignore-gpu-blocklist',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-renderer-backgrounding',
      '--disable-background-timer-throttling',
    ],
  });
}

// Checks run one after the other; a failure is printed and counted, and the next check runs.
export class Runner {
  constructor() {
    this.results = [];
  }
  async check(name, body) {
    const started = Date.now();
    try {
      const note = await body();
      this.results.push({ name, ok: true, note });
      console.log(`[e2e] ok    ${name}${note ? ` (${note})` : ''} ${Date.now() - started} ms`);
    } catch (error) {
      this.results.push({ name, ok: false });
      console.log(`[e2e] FAIL  ${name}: ${error && error.stack ? error.stack : error}`);
    }
  }
  measure(text) {
    console.log(`[measure] ${text}`);
  }
  // Prints the count and returns the exit status.
  finish(what) {
    const failed = this.results.filter((r) => !r.ok);
    console.log(`[e2e] ${what}: ${this.results.length - failed.length} of ${this.results.length} passed`);
    return failed.length ? 1 : 0;
  }
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

export async function waitFrames(page, count) {
  await page.waitForFunction(
    (n) => (window.throng && window.throng.error) || (window.throng && window.throng.frames >= n),
    count,
    { polling: 'raf', timeout: frameTimeout },
  );
  const error = await page.evaluate(() => window.throng.error);
  assert(!error, `the page reports: ${error}`);
}

// Waits until the engine has run a few frames after an input.
export async function settle(page, frames = 3) {
  const now = await page.evaluate(() => window.throng.frames);
  await waitFrames(page, now + frames);
}

export async function gameState(page) {
  return page.evaluate(() => window.throng.state());
}

// Plays the current level to its end with one finger held down, steering toward lane(z) from the
// crowd's published position. Returns the state it ended in and the path it took.
export async function playLevel(page, cdp, lane, deadlineMs = 150_000) {
  const deadline = Date.now() + deadlineMs;
  let x = phone.width / 2;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: 600, id: 1 }] });
  await settle(page, 2);
  const track = [];
  let s;
  for (;;) {
    s = await gameState(page);
    if (s.state === 'InGame' &&
        (track.length === 0 || Math.abs(s.crowdZ - track[track.length - 1].z) > 10))
      track.push({ z: Math.round(s.crowdZ), x: Number(s.crowdX).toFixed(1), n: s.headCount });
    if (s.state === 'LevelComplete' || s.state === 'Gameover') break;
    assert(Date.now() < deadline, `still ${s.state} at z ${s.crowdZ}`);
    if (s.state === 'InGame') {
      const error = lane(s.crowdZ) - s.crowdX;
      x += Math.abs(error) < 0.3 ? 0 : Math.max(-20, Math.min(20, error * 8));
      x = Math.max(10, Math.min(phone.width - 10, x));
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: 600, id: 1 }] });
    await settle(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return { state: s.state, track };
}

// A tap at (x, y) in CSS pixels, as a trusted touch.
export async function tap(page, cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await settle(page, 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page, 2);
}
