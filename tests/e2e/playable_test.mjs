// The playable advert (tools/build_playable): opened from disk as an ad network would embed it,
// it must be one file of at most 5 MB that asks nothing of any server, play the first level to
// its end with touch, and end on the call to action after the second level.
//
//   node tests/e2e/playable_test.mjs [PAGE]     (default build/web/throng_playable.html)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { Runner, assert, findChromium, gameState, phone, playLevel, settle, tap, waitFrames }
  from './e2e_support.mjs';

const pagePath = path.resolve(process.argv[2] || 'build/web/throng_playable.html');
const outDir = path.join(path.dirname(pagePath), 'e2e');
const maxBytes = 5 * 1024 * 1024;
const run = new Runner();

if (!fs.existsSync(pagePath)) {
  console.error(`[e2e] ${pagePath} is missing: run tools/build_playable first`);
  process.exit(1);
}
fs.mkdirSync(outDir, { recursive: true });
const pageUrl = pathToFileURL(pagePath).href;

await run.check('the playable advert is one file of at most 5 MB', async () => {
  const bytes = fs.statSync(pagePath).size;
  run.measure(`throng_playable.html: ${bytes} bytes`);
  assert(bytes <= maxBytes, `${bytes} bytes`);
  const siblings = fs.readdirSync(path.dirname(pagePath));
  const html = fs.readFileSync(pagePath, 'utf8');
  assert(!/<script[^>]+src=/i.test(html), 'the page loads a script from a file');
  assert(!/<link[^>]+href="(?!data:)/i.test(html), 'the page links to a file');
  return `${(bytes / 1024 / 1024).toFixed(2)} MB; folder holds ${siblings.length} files`;
});

const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
const context = await browser.newContext({
  viewport: { width: phone.width, height: phone.height },
  deviceScaleFactor: phone.deviceScaleFactor,
  hasTouch: true,
  isMobile: true,
});
const page = await context.newPage();
const requests = [];
const errors = [];
page.on('request', (r) => {
  if (r.url() !== pageUrl && !r.url().startsWith('data:')) requests.push(r.url());
});
page.on('console', (m) => {
  if (m.type() === 'error') errors.push(m.text());
});
page.on('pageerror', (e) => errors.push(String(e)));
await page.goto(pageUrl);
const cdp = await context.newCDPSession(page);

await run.check('it starts from disk on the first level without console errors', async () => {
  await waitFrames(page, 3);
  const s = await gameState(page);
  assert(s.state === 'Title' && s.level === 0, `state ${s.state}, level ${s.level}`);
  assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  const stored = await page.evaluate(() => Object.keys(window.localStorage).length);
  assert(stored === 0, `${stored} keys in local storage`);
});

await run.check('a scripted touch plays level 1 to its end', async () => {
  // The first level as authored: +10 on the left at z 30, X3 on the left at z 80.
  const played = await playLevel(page, cdp, (z) => (z < 100 ? -3 : 0));
  assert(played.state === 'LevelComplete', `ended in ${played.state}: ${JSON.stringify(played.track)}`);
  await settle(page, 30);
  fs.writeFileSync(path.join(outDir, 'playable-level-1.png'), await page.screenshot());
});

await run.check('after the second level the call to action shows with its one button', async () => {
  // Continue from the level-complete screen: its button sits at 30 % of the height from the
  // bottom, in the middle. After a tap the screen fades to black before the title shows; a tap
  // that lands once the title is back would start the next level, so each tap waits for it.
  for (let i = 0; i < 20 && (await gameState(page)).state !== 'Title'; ++i) {
    await tap(page, cdp, phone.width / 2, phone.height * 0.7);
    await page.waitForFunction(() => window.throng.state().state === 'Title', null, { timeout: 1500 })
      .catch(() => {});
  }
  await page.waitForFunction(() => window.throng.state().state === 'Title', null, { timeout: 20_000 });
  const second = await playLevel(page, cdp, () => 0);
  await page.waitForFunction(() => window.throng.callToAction === true, null, { timeout: 10_000 });
  const cta = await page.evaluate(() => {
    const box = document.getElementById('cta');
    return { visible: getComputedStyle(box).display !== 'none',
             buttons: box.querySelectorAll('button').length, url: window.throng.targetUrl };
  });
  fs.writeFileSync(path.join(outDir, 'playable-call-to-action.png'), await page.screenshot());
  assert(cta.visible && cta.buttons === 1, JSON.stringify(cta));
  assert(/^https?:\/\//.test(cta.url), `target ${cta.url}`);
  return `second level ${second.state}, button opens ${cta.url}`;
});

await run.check('no request left the page', async () => {
  assert(requests.length === 0, `requests: ${requests.join(', ')}`);
  assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
});

await browser.close();
process.exit(run.finish('playable advert'));
