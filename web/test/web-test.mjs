// The game in headless Chromium: the bot's first cake in the page against the desktop's trace, screenshots at
// the menu and mid-cake, a reload that must find the progress kept, and a finger on a phone held sideways. Prints what it measured; exits 1 on a fault.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

const require = createRequire(path.join(process.env.NODE_PATH, '/'));
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
const seed = 7;
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// The browser is the machine's own: CHROMIUM, else the first found on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium-headless-shell', 'chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium found: install chromium-headless-shell or set CHROMIUM');
}

const executablePath = findChromium();
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-gl=swiftshader'];
// Chromium refuses to start as root with its sandbox on; the game's players are not root.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath,
  headless: path.basename(executablePath).includes('headless-shell') ? 'shell' : true,
  args,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'cakery-web-test-')),
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A page whose console lines are collected as they come: the trace, and the page's own messages.
async function openPage(context, query, viewport) {
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const lines = [];
  const errors = [];
  const said = [];
  page.on('console', (message) => {
    const text = message.text();
    said.push(text);
    if (text.startsWith('{')) lines.push(text);
    else if (/error|abort|exception/i.test(text) && !/GL Driver/.test(text)) errors.push(text);
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}${query}`);
  return { page, lines, errors, said };
}

// Waits until test gives something other than null, undefined or false (0 counts: an exit code).
async function waitFor(what, test, timeoutMs) {
  const start = Date.now();
  for (;;) {
    const value = await test();
    if (value !== null && value !== undefined && value !== false) return value;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(200);
  }
}

const sceneOpened = (lines, name) => lines.some((line) => JSON.parse(line).ev === 'scene' && JSON.parse(line).name === name);

try {
  const native = fs.readFileSync(path.join(out, 'trace-native.txt'), 'utf8').trimEnd().split('\n');
  // 1. A phone held sideways: the canvas fills its screen, a finger presses the privacy policy's accept button
  // where the bot pressed it (its world point, on this screen), and sound starts with that first touch.
  const phoneContext = await browser.createBrowserContext();
  const phoneView = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
  const phone = await openPage(phoneContext, '?trace=1', phoneView);
  // Watched through the console alone: a script run by the test counts as a gesture and would let sound start.
  await waitFor('the splash on the phone', () => phone.said.some((text) => text.startsWith('cakery: first frame')), 60000);
  await sleep(3000);
  const canvasBox = await phone.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  check(canvasBox.width === phoneView.width && canvasBox.height === phoneView.height,
    `the canvas fills the phone's landscape screen (${canvasBox.width} x ${canvasBox.height})`);
  const soundBefore = await phone.page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'none');
  const accept = native.map((line) => JSON.parse(line)).find((e) => e.ev === 'press' && e.path.endsWith('AcceptBtn'));
  const pixelsPerUnit = phoneView.height / (2 * 3.6);  // the splash camera shows 7.2 world units top to bottom
  await phone.page.touchscreen.tap(phoneView.width / 2 + accept.x * pixelsPerUnit, phoneView.height / 2 - accept.y * pixelsPerUnit);
  await waitFor('the accept button to take the finger', () => phone.lines.some((line) => line.includes('"ev":"click"')), 10000)
    .catch(() => false);
  const clicked = phone.lines.filter((line) => line.includes('"ev":"click"'));
  check(clicked.length === 1 && clicked[0].includes(accept.path), `a finger on the phone presses ${accept.path} (${clicked[0] ?? 'no click'})`);
  await sleep(1000);
  const soundAfter = await phone.page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'none');
  check(soundBefore === 'suspended' && soundAfter === 'running',
    `sound waits for the first touch (${soundBefore} before it, ${soundAfter} after)`);
  await phone.page.screenshot({ path: path.join(out, 'web-phone.png') });
  // The corner button asks for full screen, for the game's canvas.
  await phone.page.tap('#fullscreen');
  const fullscreen = await waitFor('full screen', () => phone.page.evaluate(() => document.fullscreenElement?.id ?? null), 5000)
    .catch(() => 'none');
  check(fullscreen === 'canvas', `the full-screen button puts the canvas in full screen (${fullscreen})`);
  check(phone.errors.length === 0, `the phone's page reports no error${phone.errors.length ? ': ' + phone.errors[0] : ''}`);
  await phoneContext.close();

  // 2. Headless runs in the page, each in a fresh profile of its own, against the desktop's traces: the second
  // fetches the remote configuration with the browser's fetch, as the desktop does with libcurl.
  for (const run of [
    { name: '', query: '' },
    { name: '-remote', query: `&remote-config=${encodeURIComponent(url + 'remote-config.json')}` },
  ]) {
    const expected = fs.readFileSync(path.join(out, `trace-native${run.name}.txt`), 'utf8').trimEnd().split('\n');
    const headlessContext = await browser.createBrowserContext();
    const started = Date.now();
    const headless = await openPage(headlessContext, `?headless=1&autoplay=1&seed=${seed}&trace=1${run.query}`);
    const exitCode = await waitFor('the headless run to end', () => headless.page.evaluate(() => window.cakery.exitCode), 300000);
    fs.writeFileSync(path.join(out, `trace-web${run.name}.txt`), headless.lines.join('\n') + '\n');
    const label = run.name ? 'with the remote configuration' : 'on the built-in configuration';
    check(exitCode === 0, `${label}: the headless bot's first cake ends with exit code 0 (got ${exitCode}) in ` +
      `${((Date.now() - started) / 1000).toFixed(1)} s`);
    const firstDiff = expected.findIndex((line, i) => line !== headless.lines[i]);
    check(expected.length === headless.lines.length && firstDiff === -1,
      `${label}: the page's trace equals the desktop's for seed ${seed} (${headless.lines.length} and ${expected.length} lines` +
        (firstDiff === -1 ? ')' : `; first difference at line ${firstDiff + 1}: ${headless.lines[firstDiff]} / ${expected[firstDiff]})`));
    check(headless.errors.length === 0, `${label}: the page reports no error${headless.errors.length ? ': ' + headless.errors[0] : ''}`);
    await headlessContext.close();
  }
  const remoteTrace = fs.readFileSync(path.join(out, 'trace-web-remote.txt'), 'utf8');
  check(remoteTrace.includes('\\"OvenAd\\":false'), 'the fetched remote configuration reached the game (OvenAd off)');

  // 3. The bot plays the first cake in the canvas of a 1280 x 720 page; screenshot mid-cake.
  const context = await browser.createBrowserContext();
  const viewport = { width: 1280, height: 720 };
  const play = await openPage(context, `?autoplay=1&seed=${seed}&trace=1`, viewport);
  const firstFrameMs = await waitFor('the first frame', () => play.page.evaluate(() => window.cakery.firstFrameMs), 60000);
  console.log(`page load to first drawn frame: ${firstFrameMs.toFixed(0)} ms`);
  fs.writeFileSync(path.join(out, 'first-frame.txt'), `${firstFrameMs.toFixed(0)} ms\n`);
  await waitFor('the batter scene', () => sceneOpened(play.lines, 'BatterMake'), 120000);
  await sleep(4000);
  await play.page.screenshot({ path: path.join(out, 'web-mid-cake.png') });
  const playCode = await waitFor('the cake to be finished', () => play.page.evaluate(() => window.cakery.exitCode), 300000);
  check(playCode === 0, `the bot finishes the first cake in the canvas (exit code ${playCode})`);
  check(play.lines.some((line) => line.includes('"Level_1":"Complete"')), 'the first cake is reported complete');
  // Every store write is copied out to IndexedDB a moment after it returns; the reload waits for the last copy.
  const pendingAtEnd = await play.page.evaluate(() => window.Module.cakerySaves.pending());
  await waitFor('the saves to reach IndexedDB', () => play.page.evaluate(() => window.Module.cakerySaves.pending() === 0), 10000);
  const longestWaitMs = await play.page.evaluate(() => window.Module.cakerySaves.longestWaitMs);
  console.log(`store writes not yet in IndexedDB as the game ended: ${pendingAtEnd}; ` +
    `the longest a write waited for IndexedDB: ${longestWaitMs.toFixed(1)} ms`);
  check(play.errors.length === 0, `the playing page reports no error${play.errors.length ? ': ' + play.errors[0] : ''}`);

  // 4. Reloaded, the menu offers the second cake and the bot starts it: the progress was kept.
  play.lines.length = 0;
  await play.page.goto(`${url}?autoplay=1&seed=${seed}&trace=1`);
  await waitFor('the menu after the reload', () => sceneOpened(play.lines, 'Mainmenu'), 60000);
  await sleep(300);
  await play.page.screenshot({ path: path.join(out, 'web-menu.png') });
  await waitFor('a level to start after the reload', () => play.lines.some((line) => /"Level_\d+":"Start"/.test(line)), 60000);
  const startedLevel = play.lines.find((line) => /"Level_\d+":"Start"/.test(line));
  check(startedLevel.includes('"Level_2":"Start"'), `after the reload the bot starts the second cake (${startedLevel})`);
  await context.close();

} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
}
const checks = failures.length;
console.log(failures.length ? `test-web: ${failures.length} failed` : 'test-web: all passed');
process.exit(checks ? 1 : 0);
