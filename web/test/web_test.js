// Plays the browser build in headless Chromium the way a phone player would: taps Play and
// the first map, drags a ragdoll from the side bar into the room, throws it, takes a
// screenshot, then reloads the page and checks that the saved progress came back. Also
// measures the load time to the first frame and the frame rate with 20 ragdolls.
//   node web/test/web_test.js PAGE_DIR OUT_DIR      (make web-test)
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const { spawn } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');
const { fingerFaults, tappableControls } = require('./phone_layout.js');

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

// The page is served as a player gets it: by nginx (tools/web-serve.sh, as make web-serve),
// on a free loopback port, with its compressed copies and cache headers.
async function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers,
        body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}
async function serve(dir) {
  const port = await freePort();
  const script = path.join(__dirname, '..', '..', 'tools', 'web-serve.sh');
  const child = spawn('bash', [script, dir, '127.0.0.1', String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (d) => { output += d; });
  child.stderr.on('data', (d) => { output += d; });
  const url = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + 15000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`the server stopped: ${output.trim()}`);
    try {
      if ((await get(url)).status === 200) break;
    } catch (e) { /* not up yet */ }
    if (Date.now() > deadline) throw new Error(`the server did not start: ${output.trim()}`);
    await sleep(100);
  }
  return { url, close: () => { child.kill('SIGTERM'); } };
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

// ---------------------------------------------------------------------------------------
// The served files: each arrives compressed as the browser asks for it, and only the files
// named by their content may be kept for long.
async function checkServed(url) {
  const html = (await get(url)).body.toString();
  const files = JSON.parse((/var ragyardFiles = (\{[^}]*\})/.exec(html) || [null, '{}'])[1]);
  check(Object.keys(files).length === 3, 'the page names its files by their content',
    JSON.stringify(files));
  const names = ['', 'sw.js', ...Object.values(files)];
  let wire = 0;
  let plain = 0;
  for (const name of names) {
    const br = await get(url + name, { 'Accept-Encoding': 'gzip, deflate, br' });
    const gz = await get(url + name, { 'Accept-Encoding': 'gzip' });
    const raw = await get(url + name);
    const hashed = /\.[0-9a-f]{10}\.[a-z]+$/.test(name);
    const cache = br.headers['cache-control'] || '';
    check(br.headers['content-encoding'] === 'br' && gz.headers['content-encoding'] === 'gzip' &&
      !raw.headers['content-encoding'] && br.body.length < raw.body.length,
      `${name || 'the page'} arrives compressed (br ${br.body.length}, gzip ${gz.body.length}, ` +
      `plain ${raw.body.length} bytes)`, `${br.headers['content-encoding']}/${gz.headers['content-encoding']}`);
    check(hashed ? /max-age=31536000/.test(cache) && /immutable/.test(cache) : /no-cache/.test(cache),
      `${name || 'the page'} is ${hashed ? 'kept for a year' : 'asked for again each time'}`, cache);
    wire += br.body.length;
    plain += raw.body.length;
  }
  console.log(`size: ${(wire / 1024).toFixed(0)} KB on the wire with brotli, ` +
    `${(plain / 1024).toFixed(0)} KB uncompressed`);
}

// The shown controls that take presses, in CSS pixels, with the texts and their sizes.
async function shownControls(page) {
  const d = await dump(page);
  return d.objects.filter((o) => o.control && o.control.shown && o.control.interactable);
}

// Taps the shown control whose path matches; false when there is none.
async function tapControl(page, cdp, pattern) {
  const c = control(await dump(page), pattern);
  if (!c) return false;
  await tap(page, cdp, centre(c));
  return true;
}

async function waitStore(page, what, test, ms = 30000) {
  return waitFor(page, what, (d) => test(d.store || {}), ms);
}

// Into the first sandbox map from the start menu.
async function enterMap(page, cdp) {
  for (let i = 0; i < 5; i++) {
    const d = await dump(page);
    if (d.scene === 1) return d;
    if (!(await tapControl(page, cdp, /\/Map1$/))) await tapControl(page, cdp, /\/Play$/);
    await waitFrames(page, 20);
  }
  return waitFor(page, 'scene 1', (s) => s.scene === 1);
}

// The page's visibility cannot be changed in a headless browser: it is told so as a browser
// tells it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
const soundState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext
  ? Module.SDL2.audioContext.state : 'none'));
const breakShown = async (page) => {
  const d = await dump(page);
  return d.objects.some((o) => o.path === 'Sponsored break' && o.control && o.control.shown);
};

// Hidden during a sponsored break for longer than the break: no frames, no sound, and the
// break has not run out when the page is shown again.
async function hideDuringBreak(page) {
  await setHidden(page, true);
  const f0 = await frames(page);
  await sleep(6000);
  const ran = (await frames(page)) - f0;
  const sound = await soundState(page);
  check(ran === 0, 'a hidden page runs no frames', `${ran} frames`);
  check(sound === 'suspended', 'a hidden page is silent', sound);
  await setHidden(page, false);
  await waitFrames(page, 10);
  const back = await soundState(page);
  check(back === 'running', 'the sound comes back with the page', back);
  check(await breakShown(page), 'a sponsored break counts no time while the page is hidden');
}

// The shop's video: five coins, after the break has run its five seconds.
async function watchShopVideo(page, cdp, hide = false) {
  const before = (await dump(page)).store.Ci888 || 0;
  if (!control(await dump(page), /\/WatchAd$/)) await tapControl(page, cdp, /\/ShopButton$/);
  await waitFrames(page, 5);
  check(await tapControl(page, cdp, /\/WatchAd$/), 'the shop offers a video');
  await waitFrames(page, 5);
  if (hide) await hideDuringBreak(page);
  await waitStore(page, 'the video\'s coins', (s) => (s.Ci888 || 0) === before + 5, 20000);
  return before + 5;
}

// A drag from a point straight up by `dy` CSS px, one small step per frame.
async function fingerDrag(page, cdp, from, dx, dy, steps = 10) {
  const points = [];
  for (let i = 0; i <= steps; i++) points.push({ x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps });
  await drag(page, cdp, points, 1);
}

// Taps the reachable control whose path matches, where a finger would.
async function tapReachable(page, cdp, pattern) {
  const c = tappableControls(await dump(page)).find((t) => t.seen && pattern.test(t.path));
  if (!c) return false;
  await tap(page, cdp, { x: c.seen.x + c.seen.w / 2, y: c.seen.y + c.seen.h / 2 });
  await waitFrames(page, 5);
  return true;
}

// Taps a side-bar tab, first swiping the tab row until the tab is in sight.
async function tapTab(page, cdp, name) {
  const pattern = new RegExp(`/Tab_${name}$`);
  for (let i = 0; i < 4; i++) {
    const d = await dump(page);
    const tab = tappableControls(d).find((t) => pattern.test(t.path));
    if (!tab) return false;
    if (tab.seen && tab.seen.w >= tab.rect.w - 1) break;
    const row = control(d, /\/Tabs_Scroll$/);
    if (!row) break;
    const r = row.control.screen_rect;
    const left = tab.rect.x < r.x;
    await fingerDrag(page, cdp, { x: r.x + r.w * (left ? 0.1 : 0.9), y: r.y + r.h / 2 }, (left ? 1 : -1) * r.w * 0.8, 0);
    await waitFrames(page, 3);
  }
  return tapReachable(page, cdp, pattern);
}

// Every screen a player reaches, looked at as a finger sees it: each tappable control at least
// 44x44 CSS px, none in the safe-area insets, no two overlapping. Each step taps its way on
// from the one before.
async function fingerTour(page, cdp, view, insets) {
  const steps = [
    ['the start menu', []],
    ['the start menu\'s settings', [/Main_Screen\/SettingsButton$/]],
    ['the map choice', [/Settings_Page\/SettingsBox\/Back$/, /Main_Screen\/Play$/]],
    ['the levels screen', [/ChooseMap\/Back$/, /Main_Screen\/Levels$/]],
    ['the sandbox map', [/Levels_Screen\/Back$/, /Main_Screen\/Play$/, /ChooseMap\/Map1$/]],
    ['the pause page', [/Canvas\/PauseButton$/]],
    ['the sandbox\'s settings', [/PauseBox\/Settings$/]],
    ['the shop', [/Settings_Page\/SettingsBox\/Back$/, /PauseBox\/Resume$/, /Canvas\/ShopButton$/]],
    ['the free-coins page', [/Shop_Page\/Close$/, /CoinCounter\/MoreCoins$/]],
    ['the scenes page', [/coin_reward_page\/Close$/, /Canvas\/ScenesButton$/]],
    ['the side bar\'s last tab', [/ScenesBox\/Scenes_Close$/, (p, c) => tapTab(p, c, 'Clothes')]],
    ['a level', [/Canvas\/PauseButton$/, /PauseBox\/Exit$/, /Main_Screen\/Levels$/, /Levels_Screen\/Level1$/]],
    ['the level\'s pause page', [/Canvas\/PauseButton$/]],
  ];
  const size = `${view.w}x${view.h}`;
  for (const [where, taps] of steps) {
    let reached = true;
    for (const t of taps) {
      // A map takes a moment to load; its controls come with it.
      let ok = false;
      for (let i = 0; i < 20 && !ok; i++) {
        ok = typeof t === 'function' ? await t(page, cdp) : await tapReachable(page, cdp, t);
        if (!ok) await waitFrames(page, 10);
      }
      if (!ok) {
        reached = false;
        check(false, `${size}: the way to ${where} can be tapped`, `no reachable ${t}`);
        break;
      }
    }
    if (!reached) return;
    await waitFrames(page, 10);
    const f = fingerFaults(await dump(page), view, insets);
    check(f.count > 0 && f.small.length === 0,
      `${size}: every tappable control of ${where} is a finger wide (${f.count} controls)`, f.small.join(', '));
    check(f.inInsets.length === 0, `${size}: no control of ${where} lies in the safe-area insets`,
      f.inInsets.join(', '));
    check(f.overlaps.length === 0, `${size}: no two controls of ${where} overlap`, f.overlaps.join(', '));
    await page.screenshot({ path: path.join(outDir, `finger-${size}-${where.replace(/\W+/g, '-')}.png`) });
  }
  // Back to the start menu for the next size.
  await tapReachable(page, cdp, /Pause_Page\/Exit$/);
  await waitFor(page, 'the start menu', (d) => d.scene === 0 && !!control(d, /Main_Screen\/Play$/), 30000);
}

// The tour on the phone sizes the issue names, with a notch at each side and a home bar.
// A phone held sideways (844x390 at DPR 3, touch) in a fresh profile, removed afterwards.
async function withPhone(name, options, body) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `ragyard-${name}-`));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true,
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    ...options,
  });
  try {
    return await body(context, context.pages()[0] || (await context.newPage()));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The phone page's messages go to `logs`; a notch on the left and right and the home bar below.
async function notchedPhone(context, page, logs) {
  page.on('console', (m) => logs.push(`[phone ${m.type()}] ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`[phone pageerror] ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const insets = { top: 0, left: 47, right: 47, bottom: 21 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  return { cdp, insets };
}

async function fingerChecks(url, args, logs) {
  await withPhone('finger', { args }, async (context, page) => {
    const { cdp, insets } = await notchedPhone(context, page, logs);
    await loadPage(page, url);
    await waitFrames(page, 70);  // the insets are sent on the first frame and each second
    for (const view of [{ w: 844, h: 390 }, { w: 667, h: 375 }]) {
      await page.setViewportSize({ width: view.w, height: view.h });
      await waitFor(page, `the game at ${view.w}x${view.h}`, (d) => d.screen.w === view.w && d.screen.h === view.h);
      await waitFrames(page, 70);
      await fingerTour(page, cdp, view, insets);
    }
  });
}

async function phoneChecks(url, args, logs) {
  const options = { args, ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'] };
  await withPhone('phone', options, async (context, page) => {
    const { cdp, insets } = await notchedPhone(context, page, logs);
    await loadPage(page, url);

    // Sharp: the canvas has a device pixel for each of the phone's.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio,
        webgl: typeof GL !== 'undefined' && !!GL.currentContext };
    });
    check(canvas.w === canvas.cw * canvas.dpr && canvas.h === canvas.ch * canvas.dpr,
      'the canvas is backed by device pixels', JSON.stringify(canvas));
    check(canvas.webgl, 'the game draws through WebGL');
    let d = await dump(page);
    check(d.screen.w === 844 && d.screen.h === 390, 'the game is laid out in CSS pixels',
      `${d.screen.w}x${d.screen.h}`);
    check(!control(d, /\/Exit$/), 'the start menu has no Exit in the browser');

    // No control inside the safe-area insets, on the menu and in the map.
    await waitFrames(page, 70);  // the insets are sent on the first frame and each second
    const outside = (list) => list.filter((o) => {
      const r = o.control.screen_rect;
      if (r.w >= 844 && r.h >= 390) return false;  // what covers the screen may reach its edges
      return r.x < insets.left - 0.5 || r.x + r.w > 844 - insets.right + 0.5 ||
        r.y < insets.top - 0.5 || r.y + r.h > 390 - insets.bottom + 0.5;
    }).map((o) => o.path);
    // Every text a player can read.
    const small = async () => (await dump(page)).objects.filter((o) => o.control && o.control.shown &&
      o.control.text_px !== undefined && o.control.text_px < 12 - 1e-3).map((o) => `${o.path} ${o.control.text_px}`);
    let tiny = await small();
    check(tiny.length === 0, 'every text of the start menu is at least 12 px', tiny.join(', '));
    let bad = outside(await shownControls(page));
    check(bad.length === 0, 'no control of the start menu lies in the safe-area insets', bad.join(', '));
    d = await enterMap(page, cdp);
    await waitFrames(page, 10);
    check(await page.evaluate(() => !!document.fullscreenElement), 'the first tap goes fullscreen');
    bad = outside(await shownControls(page));
    check(bad.length === 0, 'no control of the map lies in the safe-area insets', bad.join(', '));
    tiny = await small();
    check(tiny.length === 0, 'every text of the map is at least 12 px', tiny.join(', '));
    await page.screenshot({ path: path.join(outDir, 'phone-map.png') });

    // A finger drag straight up on the Clothes page scrolls it until Boots are in the list.
    check(await tapTab(page, cdp, 'Clothes'), 'the Clothes tab can be tapped');
    await waitFrames(page, 5);
    d = await dump(page);
    const list = control(d, /\/items_Scroll$/);
    const first = d.objects.find((o) => /Page_Clothes\/[^/]+$/.test(o.path) && o.control && o.control.shown);
    check(!!list && !!first, 'the Clothes page is open', first ? first.path : 'no item');
    if (list && first) {
      const lr = list.control.screen_rect;
      const boots = () => d.objects.find((o) => /Page_Clothes\/Boots$/.test(o.path));
      const seen = (o) => o && o.control.shown &&
        o.control.screen_rect.y + o.control.screen_rect.h <= lr.y + lr.h + 1;
      const y0 = boots() ? boots().control.screen_rect.y : NaN;
      const count0 = ragdolls(d).length;
      for (let i = 0; i < 4 && !seen(boots()); i++) {
        await fingerDrag(page, cdp, { x: lr.x + lr.w * 0.3, y: lr.y + lr.h * 0.8 }, 0, -lr.h * 0.6);
        await waitFrames(page, 3);
        d = await dump(page);
      }
      const b = boots();
      check(!!b && b.control.screen_rect.y < y0 - 20 && seen(b), 'a finger drag up scrolls the Clothes page to Boots',
        b ? `Boots from y ${y0.toFixed(0)} to ${b.control.screen_rect.y.toFixed(0)}` : 'no Boots');
      check(ragdolls(d).length === count0, 'scrolling the list drops nothing into the map');
      await page.screenshot({ path: path.join(outDir, 'phone-clothes.png') });
    }
    await tapTab(page, cdp, 'Livings');

    // Offline: the service worker's copy plays after a reload with no network.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await context.setOffline(true);
    let offlineOk = false;
    try {
      await page.reload();
      await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
        null, { timeout: 30000 });
      d = await dump(page);
      offlineOk = d.scene === 0;
    } catch (e) {
      logs.push(`[phone offline] ${e.message}`);
    }
    check(offlineOk, 'a reload with the network off plays');
    await context.setOffline(false);

    // Two tabs: a purchase in the first, coins in the second that takes over, then a reload
    // of the second: both changes are kept.
    await page.reload();
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
      null, { timeout: 30000 });
    await enterMap(page, cdp);
    await tapControl(page, cdp, /\/ShopButton$/);
    await waitFrames(page, 5);
    let coins = (await dump(page)).store.Ci888 || 0;
    for (let first = true; coins < 10; first = false) coins = await watchShopVideo(page, cdp, first);
    const owned0 = Object.keys((await dump(page)).store).filter((k) => k !== 'Ci888').length;
    check(await tapControl(page, cdp, /\/Card_0\/buy_Btn$/), 'the shop sells Heavy');
    d = await waitStore(page, 'the purchase', (s) => s.Ci888 === coins - 10);
    const bought = d.store;
    await waitSaved(page);
    check(Object.keys(bought).filter((k) => k !== 'Ci888').length > owned0, 'the purchase is stored',
      JSON.stringify(bought));

    const second = await context.newPage();
    second.on('console', (m) => logs.push(`[tab2 ${m.type()}] ${m.text()}`));
    const cdp2 = await context.newCDPSession(second);
    await second.goto(url);
    await second.waitForSelector('#elsewhere button', { state: 'visible', timeout: 30000 });
    const told = await second.textContent('#elsewhere .text');
    check(told === 'Ragyard is open in another tab', 'a second tab says the game is open in another', told);
    await second.tap('#elsewhere button');
    await second.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
      null, { timeout: 30000 });
    await page.waitForSelector('#elsewhere', { state: 'visible', timeout: 10000 });
    const firstSays = await page.textContent('#elsewhere .text');
    check(/stopped saving/.test(firstSays), 'the first tab stops writing and says so', firstSays);
    d = await dump(second);
    check(JSON.stringify(d.store) === JSON.stringify(bought), 'the second tab starts from the first tab\'s purchase',
      `${JSON.stringify(d.store)} vs ${JSON.stringify(bought)}`);
    await enterMap(second, cdp2);
    await tapControl(second, cdp2, /\/ShopButton$/);
    const after = await watchShopVideo(second, cdp2);
    await waitSaved(second);
    await second.reload();
    await second.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
      null, { timeout: 30000 });
    d = await dump(second);
    const kept = Object.keys(bought).every((k) => k === 'Ci888' || d.store[k] === bought[k]);
    check(kept && d.store.Ci888 === after, 'both tabs\' changes survive a reload',
      `${JSON.stringify(bought)} then ${after} coins -> ${JSON.stringify(d.store)}`);

    // A third tab waits while another plays, and starts by itself once that tab is closed.
    const third = await context.newPage();
    await third.goto(url);
    await third.waitForSelector('#elsewhere button', { state: 'visible', timeout: 30000 });
    await second.close();
    let started = true;
    try {
      await third.waitForFunction(() => typeof Module !== 'undefined' && Module.ragyardFirstFrameMs > 0,
        null, { timeout: 30000 });
    } catch (e) {
      started = false;
    }
    check(started, 'a waiting tab plays once the other tab is closed');
  });
}

// Timings for the record: the first frame of a cold load on a slow 4G line (150 ms round
// trips, 1.6 Mbit/s down), and with 40 ragdolls at DPR 3 the frame time, also with the CPU
// slowed four times.
async function phoneTimings(url, args) {
  // WebGL's quickest path in a headless browser here: ANGLE on SwiftShader with the GPU
  // process on, rather than no GPU process at all.
  const gpu = ['--use-gl=angle', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--enable-gpu'];
  const options = { args: [...args.filter((a) => a !== '--disable-gpu'), ...gpu] };
  await withPhone('slow', options, async (context, page) => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let wire = 0;
    cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
      uploadThroughput: (750 * 1024) / 8 });
    const slow = await loadPage(page, url);
    console.log(`load on slow 4G: first frame ${(slow.firstFrame / 1000).toFixed(1)} s after navigation, ` +
      `${(wire / 1024).toFixed(0)} KB on the wire`);
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

    await enterMap(page, cdp);
    for (let tries = 0; tries < 70; tries++) {
      const d = await dump(page);
      const i = ragdolls(d).length;
      if (i >= 40) break;
      const human = control(d, /Page_Livings\/Human$/);
      if (!human) break;
      const from = centre(human);
      const x = 260 + (i % 10) * 50;
      await drag(page, cdp, [from, { x: from.x + 12, y: from.y + 3 }, { x: 250, y: 200 },
        { x, y: 250 - Math.floor(i / 10) * 40 }], 1);
    }
    const count = ragdolls(await dump(page)).length;
    const normal = await frameRate(page, 4000);
    console.log(`frame rate at DPR 3: ${normal.text} with ${count} ragdolls`);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const slowCpu = await frameRate(page, 4000);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`frame rate at DPR 3, CPU slowed 4x: ${slowCpu.text} with ${count} ragdolls`);
    await page.screenshot({ path: path.join(outDir, 'phone-forty.png') });
    check(count >= 40, 'forty ragdolls in the map on a phone', `${count}`);
  });
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`no page in ${pageDir}`);
  const server = await serve(pageDir);
  const url = server.url;
  await checkServed(url);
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
    // A tablet held upright has room to play as it is.
    await page.setViewportSize({ width: 820, height: 1180 });
    await sleep(300);
    const tablet = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check(tablet === 'none', 'a tablet held upright is not asked to turn', tablet);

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
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  try {
    await fingerChecks(url, args, logs);
    await phoneChecks(url, args, logs);
    await phoneTimings(url, args);
    const errors = logs.filter((l) => /\[phone (error|pageerror)\]|abort|Aborted/i.test(l));
    check(errors.length === 0, 'no errors in the phone\'s page', errors.slice(0, 5).join(' | '));
  } finally {
    fs.writeFileSync(path.join(outDir, 'console.log'), logs.join('\n') + '\n');
    server.close();
  }
}

main()
  .catch((e) => {
    failed++;
    console.log(`FAILED: ${e.message}`);
    console.log(e.stack);
  })
  .finally(() => {
    console.log(`web-test: ${passed} passed, ${failed} failed`);
    process.exit(failed === 0 ? 0 : 1);
  });
