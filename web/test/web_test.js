// Plays the browser build in headless Chromium the way a phone player would: taps Play and
// the first map, drags a ragdoll from the side bar into the room, throws it, takes a
// screenshot, then reloads the page and checks that the saved progress came back. Also
// measures the load time to the first frame and the frame rate with 20 ragdolls.
//   node web/test/web_test.js PAGE_DIR OUT_DIR      (make web-test)
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const pageDir = path.resolve(process.argv[2] || 'build/web');
const outDir = path.resolve(process.argv[3] || 'build/web-test');
const width = 1280;
const height = 720;

let passed = 0;
let failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

// A plain static server for the page, on a free loopback port.
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, rel === '/' ? 'index.html' : rel);
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function dump(page) {
  const text = await page.evaluate(() => Module.ccall('ragyard_web_dump_state', 'string', [], []));
  return JSON.parse(text);
}
async function frames(page) {
  return page.evaluate(() => Module.ccall('ragyard_web_frames', 'number', [], []));
}
// Lets the game run at least n frames (touches are read once per frame).
async function waitFrames(page, n) {
  const start = await frames(page);
  const deadline = Date.now() + 20000;
  while ((await frames(page)) < start + n) {
    if (Date.now() > deadline) throw new Error(`the game stopped running frames (at ${start})`);
    await sleep(10);
  }
}
async function waitFor(page, what, test, ms = 20000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const d = await dump(page);
    if (test(d)) return d;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await waitFrames(page, 3);
  }
}

// Touches go in through the browser's own touch events, one finger at a time.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })),
  });
}
async function tap(page, cdp, p) {
  await touch(cdp, 'touchStart', [p]);
  await waitFrames(page, 3);
  await touch(cdp, 'touchEnd', []);
  await waitFrames(page, 3);
}
async function drag(page, cdp, points, framesPerStep = 2) {
  await touch(cdp, 'touchStart', [points[0]]);
  await waitFrames(page, 3);
  for (const p of points.slice(1)) {
    await touch(cdp, 'touchMove', [p]);
    await waitFrames(page, framesPerStep);
  }
  await touch(cdp, 'touchEnd', []);
  await waitFrames(page, 3);
}

// A shown, pressable control whose name or path matches.
function control(d, pattern) {
  return d.objects.find(
    (o) => o.control && o.control.shown && o.control.interactable && pattern.test(o.path),
  );
}
function centre(o) {
  const r = o.control.screen_rect;
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}
function toScreen(d, x, y) {
  const ppu = d.screen.h / (2 * d.camera.size);
  return { x: d.screen.w / 2 + (x - d.camera.x) * ppu, y: d.screen.h / 2 - (y - d.camera.y) * ppu };
}
// Ragdolls are the objects with a ragdoll component; their parts are children.
function ragdolls(d) {
  return d.objects.filter((o) => o.components.some((c) => /^Body_Controller$/.test(c)));
}

// Frames the game ran per second of wall time, measured over `ms`; it is reported, not judged.
// Also samples the time each frame took inside the game and the browser's own rate of
// animation frames, which bounds the game's.
async function frameRate(page, ms) {
  const f0 = await frames(page);
  const t0 = Date.now();
  const probe = await page.evaluate((ms) => new Promise((resolve) => {
    let ticks = 0;
    let gameMs = 0;
    const start = performance.now();
    function tick() {
      ticks++;
      gameMs += Module.ragyardFrameMs || 0;
      if (performance.now() - start < ms) requestAnimationFrame(tick);
      else resolve({ raf: (ticks * 1000) / (performance.now() - start), gameMs: gameMs / ticks });
    }
    requestAnimationFrame(tick);
  }), ms);
  const fps = ((await frames(page)) - f0) / ((Date.now() - t0) / 1000);
  return { fps, raf: probe.raf, gameMs: probe.gameMs,
    text: `${fps.toFixed(1)} fps (browser animation frames ${probe.raf.toFixed(1)}/s, ` +
      `${probe.gameMs.toFixed(1)} ms per frame in the game)` };
}

async function loadPage(page, url) {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
    null, { timeout: 60000 });
  const firstFrame = await page.evaluate(() => Module.ragyardFirstFrameMs);
  return { firstFrame, wall: Date.now() - t0 };
}

async function waitSaved(page) {
  await page.waitForFunction(
    () => !Module.ragyardSaving && !Module.ragyardSavePending && Module.ragyardSaves > 0,
    null, { timeout: 20000 });
}

// The IndexedDB copy of the store file, read straight from the browser's database.
async function storedFileSize(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/data');
    open.onerror = () => resolve(-1);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(-2);
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/progress.db');
      get.onsuccess = () => resolve(get.result && get.result.contents ? get.result.contents.length : 0);
      get.onerror = () => resolve(-3);
    };
  }));
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`no page in ${pageDir}`);
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ragyard-chromium-'));
  const args = [
    '--disable-gpu', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic',
    // As on a phone: no sound until the player touches the page.
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    // Playwright lets pages play sound unasked; a phone's browser does not.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    viewport: { width, height },
    hasTouch: true,
  });
  const logs = [];
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => logs.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => logs.push(`[pageerror] ${e.message}`));
    const cdp = await context.newCDPSession(page);

    const load = await loadPage(page, url);
    console.log(`load: first frame ${load.firstFrame.toFixed(0)} ms after navigation`);
    let d = await dump(page);
    check(d.scene === 0, 'the page opens on the start menu', `scene ${d.scene}`);
    check(d.screen.w === width && d.screen.h === height, 'the game fills the page',
      `${d.screen.w}x${d.screen.h}`);
    // Headless Chromium lets sound start unasked; the sound is held as a phone's browser
    // holds it, so that the first tap has to start it.
    const audioBefore = await page.evaluate(async () => {
      const ctx = Module.SDL2 && Module.SDL2.audioContext;
      if (!ctx) return 'none';
      await ctx.suspend();
      return ctx.state;
    });

    // Play, then the first map.
    const play = control(d, /\/Play$/);
    await tap(page, cdp, play ? centre(play) : { x: 640, y: 380 });
    const audioAfter = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext
      ? Module.SDL2.audioContext.state : 'none'));
    console.log(`sound: ${audioBefore} before the first touch, ${audioAfter} after it`);
    check(audioAfter === 'running', 'sound runs after the first touch', audioAfter);
    for (let i = 0; i < 3 && d.scene !== 1; i++) {
      await waitFrames(page, 20);
      d = await dump(page);
      if (d.scene === 1) break;
      const map = control(d, /\/Map1$/);
      await tap(page, cdp, map ? centre(map) : { x: 260, y: 330 });
    }
    d = await waitFor(page, 'scene 1', (s) => s.scene === 1);
    check(d.scene === 1, 'Play and the first map lead into scene 1');

    // A human from the side bar, let go just above the floor.
    const before = ragdolls(d).length;
    await drag(page, cdp, [{ x: 77, y: 179 }, { x: 90, y: 185 }, { x: 200, y: 300 },
      { x: 450, y: 450 }, { x: 700, y: 555 }]);
    await waitFrames(page, 60);
    d = await dump(page);
    const dolls = ragdolls(d);
    check(dolls.length === before + 1, 'a ragdoll dragged from the side bar lands in the map',
      `${before} -> ${dolls.length}`);

    // Grab it by its middle and fling it up and to the right, away from the side bar.
    if (dolls.length > before) {
      const doll = dolls[dolls.length - 1];
      const parts = d.objects.filter((o) => o.path.startsWith(doll.path + '/'));
      const body = parts.find((o) => /body|torso|chest|spine/i.test(o.name)) || parts[0] || doll;
      const start = toScreen(d, body.x, body.y);
      const x0 = body.x;
      const y0 = body.y;
      await drag(page, cdp, [start, { x: start.x + 15, y: start.y - 40 },
        { x: start.x + 35, y: start.y - 90 }, { x: start.x + 60, y: start.y - 150 }], 1);
      // The farthest it gets from where it stood during its flight.
      let dist = 0;
      for (let sample = 0; sample < 20; sample++) {
        await waitFrames(page, 2);
        d = await dump(page);
        const moved = d.objects.find((o) => o.path === body.path);
        if (moved) dist = Math.max(dist, Math.hypot(moved.x - x0, moved.y - y0));
      }
      check(dist > 1.0, 'the ragdoll is thrown', `moved ${dist.toFixed(2)} world units`);
      await waitFrames(page, 110);
      d = await dump(page);
      const landed = d.objects.find((o) => o.path === body.path);
      const at = landed ? toScreen(d, landed.x, landed.y) : { x: -1, y: -1 };
      check(at.x > 260 && at.x < width && at.y > 0 && at.y < height,
        'the thrown ragdoll comes down in sight', `at ${at.x.toFixed(0)},${at.y.toFixed(0)}`);
    }
    await page.screenshot({ path: path.join(outDir, 'scene1-ragdoll.png') });
    console.log(`screenshot: ${path.join(outDir, 'scene1-ragdoll.png')}`);

    // Two fingers spread apart zoom in; brought together they zoom out again.
    async function pinch(from, to) {
      const at = (gap) => [{ x: 730 - gap / 2, y: 300, id: 1 }, { x: 730 + gap / 2, y: 300, id: 2 }];
      await touch(cdp, 'touchStart', at(from));
      await waitFrames(page, 3);
      for (let step = 1; step <= 8; step++) {
        await touch(cdp, 'touchMove', at(from + ((to - from) * step) / 8));
        await waitFrames(page, 2);
      }
      await touch(cdp, 'touchEnd', []);
      await waitFrames(page, 5);
      return (await dump(page)).camera.size;
    }
    const size0 = (await dump(page)).camera.size;
    const size1 = await pinch(60, 380);
    check(size1 < size0, 'spreading two fingers zooms in', `view size ${size0} -> ${size1}`);
    const size2 = await pinch(380, 60);
    check(size2 > size1, 'pinching two fingers zooms out', `view size ${size1} -> ${size2}`);

    const fpsOne = await frameRate(page, 3000);
    console.log(`frame rate: ${fpsOne.text} with one ragdoll`);

    // Twenty ragdolls, then the frame rate over five seconds.
    // A drop onto another ragdoll can miss; a few spare tries.
    for (let tries = 0; tries < 30; tries++) {
      const i = ragdolls(await dump(page)).length;
      if (i >= 20) break;
      const x = 300 + (i % 10) * 85;
      await drag(page, cdp, [{ x: 77, y: 179 }, { x: 90, y: 185 }, { x: 300, y: 300 },
        { x, y: 450 - Math.floor(i / 10) * 120 }], 1);
    }
    d = await dump(page);
    const count = ragdolls(d).length;
    const fps = await frameRate(page, 5000);
    console.log(`frame rate: ${fps.text} with ${count} ragdolls`);
    check(count >= 20, 'twenty ragdolls in the map', `${count}`);
    await page.screenshot({ path: path.join(outDir, 'scene1-twenty.png') });

    // What was saved must come back after a reload.
    await waitSaved(page);
    d = await dump(page);
    const stored = d.store;
    const bytes = await storedFileSize(page);
    check(Object.keys(stored).length > 0, 'the game stored progress', JSON.stringify(stored));
    check(bytes > 0, 'the store file reached IndexedDB', `${bytes} bytes`);
    const reload = await (async () => {
      const t = Date.now();
      await page.reload();
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
        null, { timeout: 60000 });
      return Date.now() - t;
    })();
    console.log(`reload: first frame after ${reload} ms`);
    d = await dump(page);
    check(JSON.stringify(d.store) === JSON.stringify(stored), 'stored progress survives a reload',
      `${JSON.stringify(stored)} -> ${JSON.stringify(d.store)}`);
    check(d.scene === 0, 'the reloaded page opens on the start menu', `scene ${d.scene}`);
    await page.screenshot({ path: path.join(outDir, 'reloaded.png') });

    // Held upright, the page asks to be turned.
    await page.setViewportSize({ width: 390, height: 844 });
    await sleep(300);
    const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check(rotate !== 'none', 'a phone held upright is asked to turn sideways', rotate);
    await page.screenshot({ path: path.join(outDir, 'portrait.png') });

    // Turned sideways on a phone: the game takes the new size of the page.
    await page.setViewportSize({ width: 844, height: 390 });
    await waitFrames(page, 10);
    d = await dump(page);
    check(d.screen.w === 844 && d.screen.h === 390, 'the game follows the page to a phone size',
      `${d.screen.w}x${d.screen.h}`);
    await page.screenshot({ path: path.join(outDir, 'phone-landscape.png') });

    const errors = logs.filter((l) => /\[(error|pageerror)\]|abort|Aborted/i.test(l));
    check(errors.length === 0, 'no errors in the page', errors.slice(0, 5).join(' | '));
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), logs.join('\n') + '\n');
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main()
  .catch((e) => {
    failed++;
    console.log(`FAILED: ${e.message}`);
  })
  .finally(() => {
    console.log(`web-test: ${passed} passed, ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
  });
