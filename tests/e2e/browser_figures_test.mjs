// The browser build's figures against the ones recorded in the README's "Performance figures"
// table: the sizes of throng.wasm, throng.js and throng.data, raw and gzip-compressed, and the
// frame time of the main scene in play with a crowd of 1,000 (median and 95th percentile of the
// intervals between frames the page sees, over up to 300 frames). Prints every figure as a
// "[measure] ..." line, then fails when one is more than 10 % over the README's.
//
// Sizes are exact, so they get the 10 % as it stands. Frame times depend on the machine (the
// figures were recorded on a machine of 15 shared cores; CI has 2) and vary from run to run: the page
// sees frames at whole multiples of the display's 16.7 ms, which alone moves a median of 100 ms by
// 17 %. So the same run also measures a yardstick, the showcase crowd of 1,000 (?scene=crowd-1000:
// the same renderer drawing as many characters, without the game), and the recorded frame times
// are scaled by how much slower the yardstick runs here than recorded (never scaled down), then by
// THRONG_E2E_FRAME_SLACK (default 1.5: the steps of 16.7 ms, and the 95th percentile moving by a
// third when other builds load the machine), and then get the 10 %.
//
//   node tests/e2e/browser_figures_test.mjs [BUILD_DIR] [README]   (defaults build/web, README.md)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Runner, assert, gameState, launchChromium, phone, settle, tap, waitFrames }
  from './e2e_support.mjs';
import { startServer } from './static_server.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const readmePath = path.resolve(process.argv[3] || 'README.md');
const frameSlack = Number(process.env.THRONG_E2E_FRAME_SLACK || 1.5);
const allowed = 1.10;  // a figure may be up to 10 % over the recorded one
const followers = 1000;
const maxFrames = 300;
const yardstickFrames = 120;
const minFrames = 60;
// Walking down the middle of the first level, the crowd takes the right-hand gates (+4, +6) and
// loses a few members at the block row: it stays within 5 % of its size until the level's end.
const sizeKept = 0.05;
const run = new Runner();

// The README's recorded figures: the "now" column of the performance table's rows, by what the
// first column names. Throws naming the row it cannot find or read.
function recordedFigures(text) {
  const section = text.split(/^## /m).find((s) => s.startsWith('Performance figures'));
  assert(section, `${readmePath} has no "## Performance figures" section`);
  const rows = section.split('\n').filter((l) => l.startsWith('|')).map((l) =>
    l.split('|').slice(1, -1).map((c) => c.trim()));
  const numbers = (cell) => (cell.match(/\d[\d,]*(\.\d+)?/g) || []).map((n) => Number(n.replace(/,/g, '')));
  const find = (what, key, count) => {
    const row = rows.find((r) => r[0].includes(key));
    assert(row, `${readmePath}: the performance table has no row naming ${key} (${what})`);
    const found = numbers(row[row.length - 1]);
    assert(found.length === count,
           `${readmePath}: the row of ${what} should end in ${count} numbers, got "${row[row.length - 1]}"`);
    return found;
  };
  const figures = {};
  for (const file of ['throng.wasm', 'throng.js', 'throng.data'])
    figures[file] = find(`${file}'s sizes`, `\`${file}\``, 2);
  figures.frame = find('the frame time', 'main scene with 1,000 followers', 2);
  figures.yardstick = find('the yardstick frame time', '`?scene=crowd-1000`', 1);
  return figures;
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length - 1) * p))];
}

function overBy(now, recorded, slack = 1) {
  return now > recorded * slack * allowed;
}

// Intervals between the frames the page sees, in ms, for up to `count` frames or until the game
// leaves play (when `inPlay`); the program's own time per frame (smoothed) beside each.
async function frameIntervals(page, count, inPlay) {
  return page.evaluate(async ({ count, inPlay }) => {
    const times = [], programMs = [];
    const first = window.throng.state();
    let last = performance.now();
    await new Promise((resolve) => {
      const frame = (now) => {
        times.push(now - last);
        last = now;
        programMs.push(window.throng.stats().frameMs);
        if (times.length >= count || (inPlay && window.throng.state().state !== 'InGame')) resolve();
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
    return { times, programMs, first, end: window.throng.state() };
  }, { count, inPlay });
}

function median(values) {
  return percentile([...values].sort((a, b) => a - b), 0.5);
}

async function newPhoneContext(browser) {
  return browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.deviceScaleFactor,
    hasTouch: true,
    isMobile: true,
  });
}

let recorded = null;
await run.check('the README records the browser figures', async () => {
  recorded = recordedFigures(fs.readFileSync(readmePath, 'utf8'));
});

const sizes = {};
await run.check('the built files are within 10 % of the recorded sizes', async () => {
  for (const file of ['throng.wasm', 'throng.js', 'throng.data']) {
    const bytes = fs.readFileSync(path.join(buildDir, file));
    sizes[file] = [bytes.length, zlib.gzipSync(bytes, { level: 9 }).length];
    run.measure(`${file}: ${sizes[file][0]} bytes raw, ${sizes[file][1]} gzip-compressed`);
  }
  assert(recorded, 'no recorded figures to compare with');
  const over = [];
  for (const [file, [raw, gzip]] of Object.entries(sizes)) {
    const [recordedRaw, recordedGzip] = recorded[file];
    if (overBy(raw, recordedRaw)) over.push(`${file} ${raw} bytes raw, recorded ${recordedRaw}`);
    if (overBy(gzip, recordedGzip)) over.push(`${file} ${gzip} bytes gzip, recorded ${recordedGzip}`);
  }
  assert(over.length === 0, `more than 10 % over the README: ${over.join('; ')}`);
});

const server = await startServer(buildDir);
const browser = await launchChromium();

try {
  // The yardstick: how fast this machine and browser draw 1,000 characters now.
  let machine = 1;
  await run.check('the yardstick: a frame of the showcase crowd of 1,000', async () => {
    const ctx = await newPhoneContext(browser);
    const page = await ctx.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?scene=crowd-1000`);
    await waitFrames(page, 5);
    await settle(page, 30);  // past the first frames' uploads
    const t = await frameIntervals(page, yardstickFrames, false);
    await ctx.close();
    const now = median(t.times);
    run.measure(`yardstick: a frame of the showcase crowd of 1,000 (?scene=crowd-1000), ` +
                `${t.times.length} frames: median ${now.toFixed(1)} ms`);
    if (recorded) machine = Math.max(1, now / recorded.yardstick[0]);
    return `median ${now.toFixed(1)} ms, recorded frame times scaled by ${machine.toFixed(2)}`;
  });

  await run.check(`a frame of the main scene with ${followers} followers is within the recorded time`, async () => {
    const ctx = await newPhoneContext(browser);
    const page = await ctx.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    // A tester build: its page hook can grow the crowd as the inspector's RUN button does.
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html?tester=1`);
    await waitFrames(page, 5);
    const cdp = await ctx.newCDPSession(page);
    await tap(page, cdp, phone.width / 2, 600);
    await page.waitForFunction(() => window.throng.state().state === 'InGame', null,
                               { polling: 'raf', timeout: 20_000 });
    const answer = await page.evaluate(
      (n) => window.throng.command('PlayerController', 'AddPlayerCharacter', [n]), followers - 1);
    assert(answer.called === 1, `the tester command: ${JSON.stringify(answer)}`);
    await settle(page, 10);
    const t = await frameIntervals(page, maxFrames, true);
    await ctx.close();
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
    const sorted = [...t.times].sort((a, b) => a - b);
    const middle = percentile(sorted, 0.5), p95 = percentile(sorted, 0.95);
    const program = [...t.programMs].sort((a, b) => a - b);
    run.measure(`a frame of the main scene with ${followers} followers in headless Chromium ` +
                `(SwiftShader, ${phone.width * 2}x${phone.height * 2}), ${t.times.length} frames: ` +
                `median ${middle.toFixed(1)} ms, 95th percentile ${p95.toFixed(1)} ms ` +
                `(${percentile(program, 0.5).toFixed(1)} ms of the median in the program); ` +
                `head count ${t.first.headCount} to ${t.end.headCount}, z ${t.first.crowdZ.toFixed(0)} ` +
                `to ${t.end.crowdZ.toFixed(0)}`);
    assert(t.times.length >= minFrames, `only ${t.times.length} frames before ${t.end.state}`);
    for (const n of [t.first.headCount, t.end.headCount])
      assert(Math.abs(n - followers) <= followers * sizeKept,
             `the crowd was ${t.first.headCount} then ${t.end.headCount}, not about ${followers}`);
    assert(recorded, 'no recorded figures to compare with');
    const [recordedMedian, recordedP95] = recorded.frame;
    const over = [];
    if (overBy(middle, recordedMedian, machine * frameSlack))
      over.push(`median ${middle.toFixed(1)} ms, recorded ${recordedMedian}`);
    if (overBy(p95, recordedP95, machine * frameSlack))
      over.push(`95th percentile ${p95.toFixed(1)} ms, recorded ${recordedP95}`);
    assert(over.length === 0,
           `more than 10 % over the README's figures times ${machine.toFixed(2)} (the yardstick) ` +
           `times ${frameSlack} (THRONG_E2E_FRAME_SLACK): ${over.join('; ')}`);
    return `median ${middle.toFixed(1)} ms, 95th percentile ${p95.toFixed(1)} ms`;
  });
} finally {
  await browser.close();
  server.close();
}

process.exit(run.finish('browser figures'));
