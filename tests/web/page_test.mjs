// The web page in headless chromium, as a player meets it: served without the isolation headers it says so in
// words; served by scripts/serve-web it starts at a key, a key moves the menu's highlight (read from the DevTools
// protocol's screenshots) and a gamepad moves it back, a hidden tab stands the game still, F11 gives full screen, and
// the highscore file kept in IndexedDB is the one the game reads after a reload; a browser that cannot store is told
// so, and the game goes on.
//   node tests/web/page_test.mjs SOURCE PAGE_FOLDER     (exit 77: skipped, no page or no chromium)
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import assert from 'node:assert/strict';
import { Browser, serve, servePage } from './page_client.mjs';
import { readPng } from './png_pixels.mjs';

const [source, folder] = process.argv.slice(2);
// scripts/test makes the web build and installs chromium first, and wants this test run, not skipped.
const skip = (why) => {
  console.log(process.env.KOKMELO_WEB_REQUIRED ? `${why}: failed` : `${why}: skipped`);
  process.exit(process.env.KOKMELO_WEB_REQUIRED ? 1 : 77);
};
if (!existsSync(`${folder}/index.html`) || !existsSync(`${folder}/kokmelo.js`))
  skip(`no web build in ${folder} (scripts/web makes one)`);
if (spawnSync('chromium', ['--version']).status !== 0) skip('no chromium');

// Near-white pixels in the screenshot within the game's rows [top, bottom) of the picture.
function whiteIn(shot, rect, top, bottom) {
  const scale = rect.width / 480;
  let count = 0;
  for (let y = Math.round(rect.top + top * scale); y < rect.top + bottom * scale; ++y)
    for (let x = Math.round(rect.left); x < rect.left + rect.width; ++x)
      if ((shot.at(x, y) >>> 8 & 0xff) > 240 && (shot.at(x, y) >>> 16 & 0xff) > 240 && (shot.at(x, y) >>> 24) > 240)
        ++count;
  return count;
}

const SAVED = '/saved';
// A word of the program's page link (host/web/page_link.h), read in the page: 0 the frames published so far.
const linkWord = (n) => `Atomics.load(new Int32Array(Module.HEAPU8.buffer), Module._kokmelo_page_link() / 4 + ${n})`;
const START_ROWS = [70, 86], GAME_TYPE_ROWS = [87, 103];
// The menu line in white, read off the canvas in the page at each animation frame.
const lineIsWhite = ([top, bottom]) => `(() => {
  const c = document.getElementById('screen').getContext('2d');
  const d = c.getImageData(140, ${top}, 200, ${bottom - top}).data;
  for (let i = 0; i < d.length; i += 4) if (d[i] > 240 && d[i + 1] > 240 && d[i + 2] > 240) return true;
  return false; })()`;

const browser = await Browser.launch();
const servers = [];
try {
  // Without the headers: words, not a blank canvas.
  const plain = await serve('python3', ['-u', '-c', `import http.server, functools, sys
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(http.server.SimpleHTTPRequestHandler,
    directory=sys.argv[1]))
print(f"http://127.0.0.1:{s.server_address[1]}/", flush=True)
s.serve_forever()`, folder]);
  servers.push(plain.server);
  const bare = await browser.newPage();
  await bare.goto(plain.address);
  assert.match(await bare.evaluate('document.getElementById("notice").textContent'),
    /Cross-Origin-Opener-Policy: same-origin.*Cross-Origin-Embedder-Policy: require-corp/);

  // With them: a key starts the game; Return leaves the intro; Down moves the highlight from START to GAME TYPE.
  const isolated = await servePage(source, folder);
  servers.push(isolated.server);
  const page = await browser.newPage();
  await page.goto(isolated.address);
  await page.tap('Space', ' ');
  await page.waitFor('window.Module && Module.calledRun', 'the program to start');
  await page.waitFor(`${linkWord(0)} > 60`,
    'the intro\'s first second');
  await page.tap('Enter');
  await page.waitFor(lineIsWhite(START_ROWS), 'the menu with START in white');
  const rect = await page.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width }; })()`);
  const before = readPng(await page.screenshot());
  await page.tap('ArrowDown');
  await page.waitFor(lineIsWhite(GAME_TYPE_ROWS), 'GAME TYPE in white');
  const after = readPng(await page.screenshot());
  assert.ok(whiteIn(before, rect, ...START_ROWS) > 50 && whiteIn(before, rect, ...GAME_TYPE_ROWS) === 0,
    'START is highlighted before the key');
  assert.ok(whiteIn(after, rect, ...GAME_TYPE_ROWS) > 50 && whiteIn(after, rect, ...START_ROWS) === 0,
    'GAME TYPE is highlighted after it');

  // A standard gamepad's Up (button 12), as the browser's Gamepad API gives it, moves the highlight back.
  await page.evaluate(`(() => {
    window.testPad = { mapping: 'standard', axes: [0, 0, 0, 0],
                       buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [window.testPad];
    testPad.buttons[12].pressed = true; })()`);
  await page.waitFor(lineIsWhite(START_ROWS), 'START in white after the gamepad\'s Up');
  await page.evaluate('testPad.buttons[12].pressed = false');

  // The sound: the page's worklet has taken a second of the program's mix from its ring, and the mix is not silence
  // (the title's music plays on the menu).
  await page.waitFor(`${linkWord(5)} > 44100`, 'a second of sound taken by the worklet');
  assert.ok(await page.evaluate(`new Int16Array(Module.HEAPU8.buffer, Module._kokmelo_page_link() + RING_AT,
    2 * 4096).some((sample) => sample !== 0)`), 'the sound ring holds the mix');

  // A hidden tab: the picture darkens and the game stands still at its vertical blank (the program says so in its
  // link); back in front, the game goes on.
  const other = await browser.newPage();
  await other.send('Page.bringToFront');
  await page.waitFor(`document.hidden && document.getElementById('screen').classList.contains('still') &&
    ${linkWord(7)} === 1`, 'the game standing still in a hidden tab');
  const stillAt = await page.evaluate(linkWord(0));
  await page.send('Page.bringToFront');
  await page.waitFor(`!document.getElementById('screen').classList.contains('still') && ${linkWord(7)} === 0 &&
    ${linkWord(0)} > ${stillAt}`, 'the game going on in front');

  // F11 gives full screen and takes it back.
  await page.tap('F11');
  await page.waitFor('document.fullscreenElement !== null', 'full screen');
  await page.tap('F11');
  await page.waitFor('document.fullscreenElement === null', 'the page back from full screen');

  // The scores: the game's file reaches IndexedDB when the game saves it (the menu writes the table when there is
  // none); a table changed there is the one the game finds after a reload.
  await page.waitFor(`FS.readdir('${SAVED}').includes('highscore.dat')`, 'the scores in IndexedDB');
  assert.ok(await page.evaluate(`(() => {
    const table = FS.readFile('${SAVED}/highscore.dat');
    table.set([87, 69, 66], 4); // the first CLASSIC name: WEB
    FS.writeFile('${SAVED}/highscore.dat', table);
    return new Promise((resolve) => FS.syncfs(false, (error) => resolve(!error))); })()`));
  await page.goto(isolated.address);
  await page.tap('Space', ' ');
  await page.waitFor('window.Module && Module.calledRun', 'the program to start again');
  assert.equal(await page.evaluate(
    `String.fromCharCode(...FS.readFile('/kokmelo/GAME_Kokmelo/highscore.dat').subarray(4, 7))`), 'WEB');

  // A browser that cannot store: the page says so, and the game goes on with its scores in memory.
  const unstored = await browser.newPage();
  await unstored.send('Page.addScriptToEvaluateOnNewDocument', { source: `Object.defineProperty(window, 'indexedDB',
    { value: { open() { throw new Error('no storage in this browser'); } } });` });
  await unstored.goto(isolated.address);
  await unstored.tap('Space', ' ');
  await unstored.waitFor(`document.getElementById('notice').textContent.includes('cannot store your scores')`,
    'the page saying it cannot store');
  await unstored.waitFor(`Module.calledRun && ${linkWord(0)} > 60`,
    'the game going on without storage');
  console.log('the page: the isolation message, the start, a key and a gamepad that move the highlight, the sound, ' +
    'a hidden tab, full screen, scores kept, and a browser that cannot store');
} finally {
  for (const server of servers) server.kill();
  await browser.close();
}
