// Browser tests of the Emscripten build: serves the build folder on a loopback port, drives
// Debian's Chromium headless (touch emulation, a phone's screen) with playwright-core, and checks
// the page through its read-only hook window.throng. Prints the measurements it takes.
//
//   node tests/e2e/browser_test.mjs [BUILD_DIR]     (default build/web)
//
// Environment: CHROMIUM (the browser, default: chromium on PATH), THRONG_E2E_OUT (where the
// screenshots go, default <BUILD_DIR>/e2e).
import { PNG } from 'pngjs';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { assert, launchChromium, phone, settle, waitFrames } from './e2e_support.mjs';
import { startServer } from './static_server.mjs';

const buildDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.env.THRONG_E2E_OUT || path.join(buildDir, 'e2e'));

// --- A tiny test runner ---------------------------------------------------------------------

const results = [];
const measures = [];
async function check(name, body) {
  const started = Date.now();
  try {
    const note = await body();
    results.push({ name, ok: true, note });
    console.log(`[e2e] ok    ${name}${note ? ` (${note})` : ''} ${Date.now() - started} ms`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`[e2e] FAIL  ${name}: ${error && error.stack ? error.stack : error}`);
  }
}
function skip(name, why) {
  results.push({ name, ok: true, skipped: true });
  console.log(`[e2e] skip  ${name}: ${why}`);
}
function measure(text) {
  measures.push(text);
  console.log(`[measure] ${text}`);
}

// --- Page helpers ---------------------------------------------------------------------------

// Opens the page in a fresh phone-like context; collects console errors and page errors.
async function openPage(browser, query, context = null) {
  const ctx =
    context ||
    (await browser.newContext({
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.deviceScaleFactor,
      hasTouch: true,
      isMobile: true,
    }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(`${baseUrl}/index.html${query}`);
  return { ctx, page, errors };
}

// Distinct colours of a PNG screenshot (sampled), to tell a picture from a blank canvas.
function colourCount(pngBuffer) {
  const png = PNG.sync.read(pngBuffer);
  const colours = new Set();
  for (let y = 0; y < png.height; y += 3)
    for (let x = 0; x < png.width; x += 3) {
      const i = (y * png.width + x) * 4;
      colours.add((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]);
    }
  return colours.size;
}

async function shoot(page, name) {
  const buffer = await page.screenshot();
  fs.writeFileSync(path.join(outDir, `${name}.png`), buffer);
  return buffer;
}

// Touch drags as trusted events through the DevTools protocol (CSS pixels of the page).
async function drag(page, cdp, from, to, steps = 8) {
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ x: from.x, y: from.y, id: 1 }],
  });
  await settle(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + ((to.x - from.x) * i) / steps;
    const y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    await settle(page, 1);
  }
}
async function lift(page, cdp) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await settle(page, 2);
}

// Milliseconds per frame over `seconds`: the frame interval the page sees (requestAnimationFrame)
// and the time the program spends per frame (step and draw).
async function frameTimes(page, seconds) {
  await settle(page, 10);
  return page.evaluate(async (ms) => {
    const startFrames = window.throng.frames;
    const start = performance.now();
    await new Promise((resolve) => setTimeout(resolve, ms));
    const frames = window.throng.frames - startFrames;
    const elapsed = performance.now() - start;
    const stats = window.throng.stats();
    return { interval: frames > 0 ? elapsed / frames : Infinity, frames, stats };
  }, seconds * 1000);
}

// --- The tests ------------------------------------------------------------------------------

fs.mkdirSync(outDir, { recursive: true });
for (const file of ['index.html', 'page_hook.js', 'throng.js', 'throng.wasm', 'throng.data']) {
  if (!fs.existsSync(path.join(buildDir, file))) {
    console.error(`[e2e] ${path.join(buildDir, file)} is missing: build the web preset's throng first`);
    process.exit(1);
  }
}

const server = await startServer(buildDir);
const baseUrl = `http://127.0.0.1:${server.address().port}`;
console.log(`[e2e] serving ${buildDir} at ${baseUrl}`);

const browser = await launchChromium();

try {
  for (const file of ['throng.wasm', 'throng.js', 'throng.data']) {
    const bytes = fs.readFileSync(path.join(buildDir, file));
    measure(`${file}: ${bytes.length} bytes, ${zlib.gzipSync(bytes, { level: 9 }).length} gzip`);
  }

  // The demo scene: a walker that follows the finger's x, counting its runs in stored settings.
  let demo = null;
  await check('the page loads and draws without console errors', async () => {
    demo = await openPage(browser, '?scene=demo');
    await waitFrames(demo.page, 5);
    const t = await demo.page.evaluate(() => ({
      first: window.throng.firstFrameAt,
      scriptStart: window.throng.loadStartedAt,
    }));
    measure(`first frame drawn ${t.first.toFixed(0)} ms after navigation start ` +
            `(${(t.first - t.scriptStart).toFixed(0)} ms after the page's script ran)`);
    assert(demo.errors.length === 0, `console errors: ${demo.errors.join(' | ')}`);
  });

  if (demo) {
    await check('the canvas has the device pixel ratio and the page does not scroll', async () => {
      const stats = await demo.page.evaluate(() => window.throng.stats());
      assert(stats.width === phone.width * phone.deviceScaleFactor, `canvas width ${stats.width}`);
      assert(stats.height === phone.height * phone.deviceScaleFactor, `canvas height ${stats.height}`);
      const scroll = await demo.page.evaluate(() => ({
        w: document.documentElement.scrollWidth,
        h: document.documentElement.scrollHeight,
        touch: getComputedStyle(document.getElementById('canvas')).touchAction,
      }));
      assert(scroll.w <= phone.width && scroll.h <= phone.height, `scrollable ${scroll.w}x${scroll.h}`);
      assert(scroll.touch === 'none', `touch-action ${scroll.touch}`);
      return `${stats.width}x${stats.height}`;
    });

    await check('a screenshot shows the scene, not a blank canvas', async () => {
      const colours = colourCount(await shoot(demo.page, 'demo'));
      assert(colours > 20, `only ${colours} colours`);
      return `${colours} colours`;
    });

    await check('stored settings survive a reload', async () => {
      const before = (await demo.page.evaluate(() => window.throng.state())).demoRuns;
      await demo.page.reload();
      await waitFrames(demo.page, 3);
      const after = (await demo.page.evaluate(() => window.throng.state())).demoRuns;
      assert(before >= 1 && after === before + 1, `runs ${before} then ${after}`);
      const stored = await demo.page.evaluate(() => Object.keys(localStorage));
      assert(stored.some((k) => k.startsWith('throng:')), `local storage keys ${stored}`);
      assert(demo.errors.length === 0, `console errors: ${demo.errors.join(' | ')}`);
      return `runs ${before} -> ${after}`;
    });
    await demo.ctx.close();
  }

  // Steering, on the crowd scene (it runs until closed; the demo ends after a few seconds).
  let crowd = null;
  await check('the crowd scene loads', async () => {
    crowd = await openPage(browser, '?scene=crowd-10');
    await waitFrames(crowd.page, 5);
    assert(crowd.errors.length === 0, `console errors: ${crowd.errors.join(' | ')}`);
  });
  if (crowd) {
    const state = () => crowd.page.evaluate(() => window.throng.state());
    await check('a touch drag moves the crowd sideways', async () => {
      const cdp = await crowd.ctx.newCDPSession(crowd.page);
      await drag(crowd.page, cdp, { x: 195, y: 600 }, { x: 350, y: 600 });
      const right = (await state()).crowdX;
      await drag(crowd.page, cdp, { x: 350, y: 600 }, { x: 40, y: 620 });
      const left = (await state()).crowdX;
      await lift(crowd.page, cdp);
      assert(right > 2, `after dragging right crowdX is ${right}`);
      assert(left < -2, `after dragging left crowdX is ${left}`);
      await shoot(crowd.page, 'crowd-dragged');
      return `x ${right.toFixed(2)} then ${left.toFixed(2)}`;
    });
    await check('the mouse stands for the finger', async () => {
      await crowd.page.mouse.move(360, 500);
      await crowd.page.mouse.down();
      await settle(crowd.page);
      const x = (await state()).crowdX;
      await crowd.page.mouse.up();
      assert(x > 2, `crowdX ${x}`);
    });
    await check('the crowd scene publishes its state', async () => {
      const s = await state();
      assert(s.state === 'Crowd' && s.headCount === 11, JSON.stringify(s));
      assert(crowd.errors.length === 0, `console errors: ${crowd.errors.join(' | ')}`);
    });
    await crowd.ctx.close();
  }

  // The menu example: a tap on OPTIONS switches from the main menu to the options menu.
  let menus = null;
  await check('the menu example opens on its main menu', async () => {
    menus = await openPage(browser, '?scene=MenuExample');
    await waitFrames(menus.page, 5);
    await menus.page.waitForTimeout(1500);  // the pop runs on real time
    await settle(menus.page);
    const colour = centreColour(await shoot(menus.page, 'menu-main'));
    assert(near(colour, [0x39, 0x49, 0xab]), `centre ${colour}`);
    assert(menus.errors.length === 0, `console errors: ${menus.errors.join(' | ')}`);
    return `centre ${colour}`;
  });
  if (menus) {
    await check('a tap on OPTIONS fades the options menu in', async () => {
      const cdp = await menus.ctx.newCDPSession(menus.page);
      // The reference layout is 1080 x 1920 matched half by width, half by height; OPTIONS sits
      // 150 units below the centre.
      const scale = Math.sqrt((phone.width / 1080) * (phone.height / 1920));
      const at = { x: phone.width / 2, y: phone.height / 2 + 150 * scale, id: 1 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await settle(menus.page, 2);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settle(menus.page, 2);
      await menus.page.waitForTimeout(1500);
      await settle(menus.page);
      const colour = centreColour(await shoot(menus.page, 'menu-options'));
      assert(near(colour, [0x00, 0x89, 0x7b]), `centre ${colour}`);
      assert(menus.errors.length === 0, `console errors: ${menus.errors.join(' | ')}`);
      return `centre ${colour}`;
    });
    await menus.ctx.close();
  }

  // The touch input example: several fingers at once, and a swipe logged to the console.
  let touch = null;
  await check('the touch input example loads', async () => {
    touch = await openPage(browser, '?scene=TouchInputExample');
    touch.logs = [];
    touch.page.on('console', (m) => touch.logs.push(m.text()));
    await waitFrames(touch.page, 5);
    assert(touch.errors.length === 0, `console errors: ${touch.errors.join(' | ')}`);
  });
  if (touch) {
    const panels = () => touch.page.evaluate(() => window.throng.state().touchPanels || 0);
    await check('three fingers at once show three panels', async () => {
      const cdp = await touch.ctx.newCDPSession(touch.page);
      const points = [{ x: 100, y: 500, id: 1 }, { x: 200, y: 520, id: 2 }, { x: 300, y: 540, id: 3 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      await settle(touch.page);
      const moved = points.map((p) => ({ ...p, y: p.y - 40 }));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: moved });
      await settle(touch.page);
      const shown = await panels();
      await shoot(touch.page, 'touch-three-fingers');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settle(touch.page);
      const after = await panels();
      assert(shown === 3, `${shown} panels with three fingers down`);
      assert(after === 0, `${after} panels after lifting them`);
    });
    await check('a quick swipe up is logged', async () => {
      const cdp = await touch.ctx.newCDPSession(touch.page);
      await drag(touch.page, cdp, { x: 195, y: 700 }, { x: 195, y: 200 }, 4);
      await lift(touch.page, cdp);
      const line = touch.logs.find((t) => t.startsWith('Swipe Detected! Direction : UP'));
      assert(line, `no swipe line in the console: ${touch.logs.slice(-5).join(' | ')}`);
      return line;
    });
    await check('the mouse is finger 0 there', async () => {
      await touch.page.mouse.move(195, 400);
      await touch.page.mouse.down();
      await settle(touch.page);
      const shown = await panels();
      await touch.page.mouse.up();
      await settle(touch.page);
      assert(shown === 1, `${shown} panels with the mouse pressed`);
      assert(touch.errors.length === 0, `console errors: ${touch.errors.join(' | ')}`);
    });
    await touch.ctx.close();
  }

  // The game: its main scene (the page's default).
  let game = null;
  await check('the main scene loads and draws without console errors', async () => {
    game = await openPage(browser, '');
    await waitFrames(game.page, 5);
    assert(game.errors.length === 0, `console errors: ${game.errors.join(' | ')}`);
  });
  if (game) {
    const published = (await game.page.evaluate(() => window.throng.state())).state !== null;
    await runGameChecks(game, published);
    await game.ctx.close();
    if (published) await runLookChecks(browser);
  }

  // The camera manager's example: tapping a button blends the view to another camera.
  await check('the camera example blends to the "Sphere" camera when its button is tapped', async () => {
    const run = await openPage(browser, '?scene=CameraManagerExample');
    try {
      await waitFrames(run.page, 10);
      const before = await shoot(run.page, 'camera-example-front');
      const cdp = await run.ctx.newCDPSession(run.page);
      // The button's centre: 372 of 1920 reference pixels up, scaled to the phone's screen.
      const at = { x: phone.width / 2, y: phone.height * (1 - 0.176), id: 1 };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await settle(run.page, 2);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // About a second and a half into the blend at 60 frames per second (a slow page gets further).
      await settle(run.page, 90);
      const during = await shoot(run.page, 'camera-example-blending');
      const changed = changedShare(before, during);
      assert(run.errors.length === 0, `console errors: ${run.errors.join(' | ')}`);
      assert(changed > 0.03, `only ${(changed * 100).toFixed(1)}% of the view changed`);
      return `${(changed * 100).toFixed(1)}% of the view changed`;
    } finally {
      await run.ctx.close();
    }
  });

  // The page's run modes reach the program: ?ads=debug attaches the debug advert backend.
  await check('?tester=1&ads=debug starts the game with the debug advert backend', async () => {
    const ctx = await browser.newContext({
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.deviceScaleFactor,
      hasTouch: true,
      isMobile: true,
    });
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => lines.push(`error: ${e}`));
    await page.goto(`${baseUrl}/index.html?tester=1&ads=debug`);
    await waitFrames(page, 5);
    await ctx.close();
    assert(lines.some((l) => l.includes('Debug advertisement manager in use, nothing to initialize')),
           `no debug backend line in: ${lines.slice(0, 8).join(' | ')}`);
    const errors = lines.filter((l) => l.startsWith('error:'));
    assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  });

  // A tester build's debug panel: five taps on the hidden lower-left button open it without
  // starting the level; COLOUR, HAND, GREEN SCREEN and X; then a finger on the road starts play
  // and the hand presses down at it, and lifts away after the finger leaves.
  await check('?tester=1: the debug panel turns the sky green and the hand follows the finger', async () => {
    const run = await openPage(browser, '?tester=1');
    await waitFrames(run.page, 5);
    const cdp = await run.ctx.newCDPSession(run.page);
    const tap = async (x, y) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
      await settle(run.page, 2);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await settle(run.page, 2);
    };
    // The panel's layout is 1080 x 1920 matched half by width, half by height: the console is
    // 1200 high, 80 above the centre; its buttons 330 and 510 below its top, X at its top right.
    const scale = Math.sqrt((phone.width / 1080) * (phone.height / 1920));
    const top = phone.height / 2 - (80 + 600) * scale;
    const first = { x: phone.width / 2, y: top + 330 * scale };
    const second = { x: phone.width / 2, y: top + 510 * scale };
    const close = { x: phone.width / 2 + (480 - 75) * scale, y: top + 75 * scale };
    for (let i = 0; i < 5; ++i) await tap(8, phone.height - 8);
    await tap(second.x, second.y);  // COLOUR
    await tap(second.x, second.y);  // HAND
    await tap(first.x, first.y);    // GREEN SCREEN
    await tap(close.x, close.y);
    const state = () => run.page.evaluate(() => window.throng.state().state);
    assert((await state()) === 'Title', 'a tap on the panel started the level');
    const finger = { x: 300, y: 700 };
    const before = await shoot(run.page, 'debug-green-screen');
    const sky = pixelAt(before, 4, 4);
    assert(near(sky, [0, 255, 0]), `sky ${sky}, not pure green`);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...finger, id: 1 }] });
    await run.page.waitForTimeout(1000);  // the press lasts a quarter of a second of real time
    await settle(run.page);
    const held = await shoot(run.page, 'debug-hand-held');
    assert((await state()) === 'InGame', 'the finger on the road did not start play');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await run.page.waitForTimeout(1000);
    await settle(run.page);
    const lifted = await shoot(run.page, 'debug-hand-lifted');
    await run.ctx.close();
    const dark = [before, held, lifted].map((png) => darkPixelsAround(png, finger, 60));
    assert(dark[1] > 50 && dark[0] < 10 && dark[2] < 10,
           `dark outline pixels near the finger: ${dark.join(' / ')} (before / held / lifted)`);
    assert(run.errors.length === 0, `console errors: ${run.errors.join(' | ')}`);
    return `dark pixels near the finger ${dark.join(' / ')}`;
  });

  // With the debug advert backend the banner's dark strip shows at the bottom; the page's
  // safe-area insets reach the program's screen (insets taller than the screen are cut down, and
  // the program says so).
  await check('?ads=debug shows the banner, and the page\'s safe-area insets reach the screen', async () => {
    const ctx = await browser.newContext({
      viewport: { width: phone.width, height: phone.height },
      deviceScaleFactor: phone.deviceScaleFactor,
      hasTouch: true,
      isMobile: true,
    });
    const page = await ctx.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => lines.push(`error: ${e}`));
    await page.goto(`${baseUrl}/index.html?ads=debug`);
    await waitFrames(page, 5);
    await page.waitForTimeout(2000);  // the banner is asked for 1 s into the game
    await settle(page, 10);
    const shot = await page.screenshot();
    await shoot(page, 'banner');
    const png = PNG.sync.read(shot);
    const i = ((png.height - 10) * png.width + Math.floor(png.width / 2)) * 4;
    const bottom = [png.data[i], png.data[i + 1], png.data[i + 2]];
    assert(near(bottom, [0x1b, 0x1f, 0x2a]), `the bottom of the page is ${bottom}, not the banner`);
    assert(lines.some((l) => l.includes('[Banner] Shown')), 'no "[Banner] Shown" line');

    await page.addStyleTag({ content: '#safe-area { padding: 5000px 0 0 0 !important; }' });
    await settle(page, 5);
    await ctx.close();
    assert(lines.some((l) => l.includes('safe-area insets') && l.includes('leave no room')),
           `the page's insets did not reach the screen: ${lines.slice(-6).join(' | ')}`);
    const errors = lines.filter((l) => l.startsWith('error:'));
    assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  });

  // Frame times with crowds of 100 and 1,000 followers.
  for (const n of [100, 1000]) {
    await check(`frame time with ${n} followers`, async () => {
      const run = await openPage(browser, `?scene=crowd-${n}`);
      await waitFrames(run.page, 5);
      const t = await frameTimes(run.page, 4);
      await shoot(run.page, `crowd-${n}`);
      await run.ctx.close();
      measure(`${n} followers in headless Chromium (SwiftShader, ${phone.width * 2}x${phone.height * 2}): ` +
              `${t.interval.toFixed(1)} ms per frame, ${t.stats.frameMs.toFixed(1)} ms of it in the program, ` +
              `${t.stats.drawCalls} draw calls`);
      assert(t.frames > 0, 'no frame drawn');
    });
  }
} finally {
  await browser.close();
  server.close();
}

// The colour at the middle of a PNG screenshot, and whether it is close to an expected one.
function centreColour(pngBuffer) {
  const png = PNG.sync.read(pngBuffer);
  const i = (Math.floor(png.height / 2) * png.width + Math.floor(png.width / 2)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}
// The colour at a point of a PNG screenshot, in CSS pixels of the page.
function pixelAt(pngBuffer, x, y) {
  const png = PNG.sync.read(pngBuffer);
  const k = phone.deviceScaleFactor;
  const i = (Math.round(y * k) * png.width + Math.round(x * k)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}
// Nearly black pixels within `radius` CSS pixels of a point (the hand's outline; the road is light).
function darkPixelsAround(pngBuffer, at, radius) {
  const png = PNG.sync.read(pngBuffer);
  const k = phone.deviceScaleFactor;
  let n = 0;
  for (let y = Math.round((at.y - radius) * k); y < Math.round((at.y + radius) * k); ++y)
    for (let x = Math.round((at.x - radius) * k); x < Math.round((at.x + radius) * k); ++x) {
      const i = (y * png.width + x) * 4;
      if (png.data[i] < 70 && png.data[i + 1] < 70 && png.data[i + 2] < 70) ++n;
    }
  return n;
}
function near(colour, expected) {
  return colour.every((c, k) => Math.abs(c - expected[k]) <= 12);
}

// Share of sampled pixels that differ clearly between two screenshots of the same size.
function changedShare(a, b) {
  const x = PNG.sync.read(a), y = PNG.sync.read(b);
  let changed = 0, total = 0;
  for (let i = 0; i < x.data.length; i += 4 * 7) {
    ++total;
    const d = Math.abs(x.data[i] - y.data[i]) + Math.abs(x.data[i + 1] - y.data[i + 1]) +
              Math.abs(x.data[i + 2] - y.data[i + 2]);
    if (d > 40) ++changed;
  }
  return changed / total;
}

// The game's own checks: title, play, steering, a level to its end, the stored level index. The
// ones that need the game's published state (window.throng.state()) are skipped until it
// publishes it.
async function runGameChecks({ ctx, page, errors }, published) {
  const cdp = await ctx.newCDPSession(page);
  const state = () => page.evaluate(() => window.throng.state());
  let title = null;
  await check('the title screen is the game, not a blank canvas', async () => {
    title = await shoot(page, 'title');
    const colours = colourCount(title);
    assert(colours > 20, `only ${colours} colours`);
    return `${colours} colours`;
  });
  await check('a tap starts play', async () => {
    await settle(page, 30);
    const still = changedShare(title, await page.screenshot());
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 600, id: 1 }] });
    await settle(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (published) {
      await page.waitForFunction(() => window.throng.state().state === 'InGame', null,
                                 { polling: 'raf', timeout: 20_000 });
    }
    await settle(page, 60);
    const moved = changedShare(title, await shoot(page, 'play'));
    // Without the published state: the picture moves on (the crowd walks, the title goes).
    assert(moved > 0.05 && moved > 3 * still,
           `${(moved * 100).toFixed(1)}% of the picture changed after the tap, ` +
           `${(still * 100).toFixed(1)}% without one`);
    return `${(moved * 100).toFixed(0)}% of the picture changed, ${(still * 100).toFixed(1)}% before`;
  });
  if (!published) {
    for (const name of ['a drag moves the crowd sideways',
                        'a level played to the end shows the level-complete screen',
                        'the level index is kept after a reload'])
      skip(name, 'the game does not publish its state yet (platform/services/state_probe.h)');
    return;
  }
  await check('a drag moves the crowd sideways', async () => {
    const before = (await state()).crowdX;
    await drag(page, cdp, { x: 195, y: 600 }, { x: 300, y: 600 });
    const after = (await state()).crowdX;
    await lift(page, cdp);
    assert(after > before, `crowdX ${before} -> ${after}`);
  });
  const level = (await state()).level;
  await check('a level played to the end shows the level-complete screen', async () => {
    // The first level as authored: +10 on the left at z 30, X3 on the left at z 80, then a row
    // that a crowd of 33 breaks through any block. The finger stays down and moves a few pixels
    // per step toward the lane the crowd should be in.
    const lane = (z) => (z < 100 ? -3 : 0);
    // From a fresh start: the press that starts play is the one that steers.
    await page.reload();
    await waitFrames(page, 3);
    const deadline = Date.now() + 150_000;
    let x = 195;
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchStart',
      touchPoints: [{ x, y: 600, id: 1 }],
    });
    await settle(page, 2);
    const track = [];
    for (;;) {
      const s = await state();
      if (track.length === 0 || Math.abs(s.crowdZ - track[track.length - 1].z) > 10)
        track.push({ z: Math.round(s.crowdZ), x: s.crowdX.toFixed(1), n: s.headCount });
      if (s.state === 'LevelComplete' || s.state === 'Gameover') break;
      assert(Date.now() < deadline, `still ${s.state} at z ${s.crowdZ}`);
      const error = lane(s.crowdZ) - s.crowdX;
      const step = Math.abs(error) < 0.3 ? 0 : Math.max(-20, Math.min(20, error * 8));
      x += step;
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove',
        touchPoints: [{ x, y: 600, id: 1 }],
      });
      await settle(page, 1);
    }
    await lift(page, cdp);
    const end = await state();
    assert(end.state === 'LevelComplete',
           `the level ended in ${end.state} (z, x, head count: ${JSON.stringify(track)})`);
    await settle(page, 30);
    const colours = colourCount(await shoot(page, 'level-complete'));
    assert(colours > 20, `only ${colours} colours`);
  });
  await check('the level index is kept after a reload', async () => {
    await page.reload();
    await waitFrames(page, 3);
    const after = (await state()).level;
    assert(after === level + 1, `level ${level} before, ${after} after the reload`);
    assert(errors.length === 0, `console errors: ${errors.join(' | ')}`);
  });
}

// How the game looks on a phone: pictures of the title, play with a crowd of more than 50, a
// crowd held at a block row, the level-complete screen and a lost level (saved as show-*.png),
// with the display's share of the screen in play and the head-count badge clear of the blocks'
// numbers in every frame the crowd is held.
async function runLookChecks(browser) {
  const run = await openPage(browser, '');
  const { page } = run;
  const cdp = await run.ctx.newCDPSession(page);
  const state = () => page.evaluate(() => window.throng.state());
  await waitFrames(page, 5);
  // Starts the page again on a stored level index (the stored settings live in local storage).
  const startOn = async (index) => {
    await page.evaluate((i) => {
      const key = Object.keys(localStorage).find((k) => k.endsWith('settings.json'));
      const stored = key ? JSON.parse(localStorage.getItem(key)) : { ints: {}, strings: {} };
      stored.ints.Level = i;
      stored.ints.EventLevel = i + 1;
      localStorage.setItem(key || 'throng:settings.json', JSON.stringify(stored));
    }, index);
    await page.reload();
    await waitFrames(page, 5);
    const s = await state();
    assert(s.level === index, `started on level index ${s.level}, not ${index}`);
  };
  const rects = (text) => (text || '').split(';').filter((t) => t).map((t) => t.split(',').map(Number));
  const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  // Plays the level with the finger down from the start, moving it toward lane(z) a few pixels a
  // frame; onPoll(state) runs at every step. The state at the end.
  const play = async (lane, onPoll) => {
    let x = 195;
    const deadline = Date.now() + 150_000;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y: 600, id: 1 }] });
    await settle(page, 2);
    for (;;) {
      const s = await state();
      if (s.state === 'LevelComplete' || s.state === 'Gameover') break;
      assert(Date.now() < deadline, `still ${s.state} at z ${s.crowdZ}`);
      await onPoll(s);
      const error = lane(s.crowdZ) - s.crowdX;
      x += Math.abs(error) < 0.3 ? 0 : Math.max(-20, Math.min(20, error * 8));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: 600, id: 1 }] });
      await settle(page, 1);
    }
    await lift(page, cdp);
    return state();
  };

  await check('show it: the title screen and a level played with a crowd over 50 to its end', async () => {
    await startOn(1);  // Level_02: +8 on the left, X2 on the left, X3 on the right, a row
    await settle(page, 20);
    await shoot(page, 'show-title');
    let biggest = 0, cover = 0, shotCrowd = false, shotRow = false, held = 0, lastZ = -1;
    const end = await play((z) => (z < 58 ? -3 : 3), async (s) => {
      biggest = Math.max(biggest, s.headCount);
      if (s.state !== 'InGame') return;
      cover = Math.max(cover, s.hudCover);
      if (!shotCrowd && s.headCount > 50 && s.crowdZ > 95) {
        shotCrowd = true;
        await shoot(page, 'show-play-crowd');
      }
      // Held at the row: the crowd stands still in front of it while the blocks take members.
      const still = Math.abs(s.crowdZ - lastZ) < 0.01 && s.crowdZ > 110;
      lastZ = s.crowdZ;
      if (!still) return;
      ++held;
      const badge = rects(s.badgeRect), numbers = rects(s.blockNumbers);
      assert(badge.length === 1, `held at z ${s.crowdZ}: no badge on the screen (${s.badgeRect})`);
      assert(numbers.length > 0, `held at z ${s.crowdZ}: no block numbers published`);
      for (const n of numbers)
        assert(!overlap(badge[0], n), `held: badge ${badge[0]} covers a block's number ${n}`);
      if (!shotRow) {
        shotRow = true;
        await shoot(page, 'show-block-row');
      }
    });
    assert(end.state === 'LevelComplete', `the level ended in ${end.state}`);
    assert(biggest > 50, `the crowd peaked at ${biggest}`);
    assert(shotCrowd && shotRow && held > 0, `pictures: crowd ${shotCrowd}, row ${shotRow} (${held} held frames)`);
    assert(cover > 0 && cover < 0.06, `the display covers ${(cover * 100).toFixed(1)}% of the screen in play`);
    await page.waitForTimeout(3500);  // the screen shows after 1.5 s, then counts the reward up
    await settle(page, 5);
    const colours = colourCount(await shoot(page, 'show-level-complete'));
    assert(colours > 20, `only ${colours} colours`);
    measure(`the in-game display covers at most ${(cover * 100).toFixed(1)}% of the screen; ` +
            `the crowd peaked at ${biggest}; the badge was clear of the numbers in ${held} held frames`);
    return `crowd ${biggest}, display ${(cover * 100).toFixed(1)}%, ${held} held frames`;
  });
  await check('show it: a lost level', async () => {
    await startOn(3);  // Level_04, walked down the middle: the worse gates, too few for any block
    const end = await play(() => 0, async () => {});
    assert(end.state === 'Gameover', `the level ended in ${end.state}`);
    await page.waitForTimeout(1000);
    await settle(page, 5);
    const colours = colourCount(await shoot(page, 'show-lost'));
    assert(colours > 20, `only ${colours} colours`);
    assert(run.errors.length === 0, `console errors: ${run.errors.join(' | ')}`);
  });
  await run.ctx.close();
}

const failed = results.filter((r) => !r.ok);
console.log(`[e2e] ${results.length - failed.length} of ${results.length} passed` +
            `${results.some((r) => r.skipped) ? ` (${results.filter((r) => r.skipped).length} skipped)` : ''}`);
process.exit(failed.length ? 1 : 0);
