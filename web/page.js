// The page around the program: draws the frames it publishes, plays its sound, hands it the keys and gamepads, keeps
// the player's highscores in the browser's storage, and stands the game still while the tab is hidden.
'use strict';

const WIDTH = 480, HEIGHT = 272;
// Where the program's page link keeps its frames and its audio ring, in bytes from its start (host/web/page_link.h).
const FRAMES_AT = 32, RING_AT = FRAMES_AT + 2 * WIDTH * HEIGHT * 4;
const DATA = '/kokmelo'; // the staged folder, packed into the page's data
const SAVED = '/saved'; // the player's files, kept in IndexedDB
const SCORES = DATA + '/GAME_Kokmelo/highscore.dat';

// The console's buttons, as the desktop's default keys and gamepad buttons give them.
const BUTTON = { SELECT: 0x1, START: 0x8, UP: 0x10, RIGHT: 0x20, DOWN: 0x40, LEFT: 0x80, L: 0x100, R: 0x200,
  TRIANGLE: 0x1000, CIRCLE: 0x2000, CROSS: 0x4000, SQUARE: 0x8000, HOME: 0x10000 };
const KEYS = {
  KeyX: 'CROSS', KeyC: 'CIRCLE', KeyO: 'CIRCLE', KeyZ: 'SQUARE', KeyS: 'TRIANGLE',
  ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT', KeyQ: 'L', KeyE: 'R',
  Enter: 'START', NumpadEnter: 'START', KeyP: 'START', Backspace: 'SELECT', ShiftRight: 'SELECT',
};
// The stick: keys and the keypad's eight directions.
const STICK_KEYS = {
  KeyI: [0, -1], KeyK: [0, 1], KeyJ: [-1, 0], KeyL: [1, 0], Numpad8: [0, -1], Numpad2: [0, 1], Numpad4: [-1, 0],
  Numpad6: [1, 0], Numpad7: [-1, -1], Numpad9: [1, -1], Numpad1: [-1, 1], Numpad3: [1, 1],
};
// The standard gamepad's buttons by index.
const PAD_BUTTONS = ['CROSS', 'CIRCLE', 'SQUARE', 'TRIANGLE', 'L', 'R', null, null, 'SELECT', 'START', null, null,
  'UP', 'DOWN', 'LEFT', 'RIGHT', 'HOME'];

const screen = document.getElementById('screen');
const context = screen.getContext('2d');
const picture = context.createImageData(WIDTH, HEIGHT);
const cover = document.getElementById('cover');
const notice = document.getElementById('notice');
const question = document.getElementById('question');

const held = new Set();
// A key pressed and let go between two of the console's frames is still handed over, for two frames of the
// program: the frame serial at the press, by key.
const tapped = new Map();
let link = 0; // the address of the program's page link
let words = null;
let lastSerial = 0;
// The program's frames this page drew, and those that it never showed (another came before the page's next
// animation frame): the benchmark reads them.
const shown = window.kokmeloShown = { drawn: 0, unseen: 0 };
let audio = null;
let muted = localStorage.getItem('kokmelo.muted') === 'true';
let musicOn = localStorage.getItem('kokmelo.music') !== 'false';
let storeWarned = false;

function say(text) {
  notice.textContent = text;
  notice.hidden = false;
}

// The largest whole-number scale that fits the window, at least 1.
function fit() {
  const scale = Math.max(1, Math.floor(Math.min(innerWidth / WIDTH, innerHeight / HEIGHT)));
  screen.style.width = WIDTH * scale + 'px';
  screen.style.height = HEIGHT * scale + 'px';
}

function word(index) { return Atomics.load(words, link / 4 + index); }
function setWord(index, value) { Atomics.store(words, link / 4 + index, value); }

function draw() {
  const serial = word(0);
  if (serial !== lastSerial) {
    const frames = link + FRAMES_AT;
    const bytes = WIDTH * HEIGHT * 4;
    const from = frames + (serial % 2) * bytes;
    picture.data.set(Module.HEAPU8.subarray(from, from + bytes));
    // The console's alpha means nothing on the screen.
    const pixels = new Uint32Array(picture.data.buffer);
    for (let i = 0; i < pixels.length; ++i) pixels[i] |= 0xff000000;
    context.putImageData(picture, 0, 0);
    if (lastSerial) shown.unseen += serial - lastSerial - 1;
    ++shown.drawn;
    lastSerial = serial;
  }
}

function gamepadInput() {
  let buttons = 0, x = 0, y = 0;
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (!pad || pad.mapping !== 'standard') continue;
    pad.buttons.forEach((button, i) => { if (button.pressed && PAD_BUTTONS[i]) buttons |= BUTTON[PAD_BUTTONS[i]]; });
    if (Math.abs(pad.axes[0]) > 0.2) x = pad.axes[0];
    if (Math.abs(pad.axes[1]) > 0.2) y = pad.axes[1];
  }
  return { buttons, x, y };
}

function handPad() {
  let buttons = 0, x = 0, y = 0;
  const serial = word(0);
  for (const [code, pressedAt] of tapped) if (serial - pressedAt >= 2) tapped.delete(code);
  for (const code of new Set([...held, ...tapped.keys()])) {
    if (KEYS[code]) buttons |= BUTTON[KEYS[code]];
    if (STICK_KEYS[code]) { x += STICK_KEYS[code][0]; y += STICK_KEYS[code][1]; }
  }
  const pad = gamepadInput();
  buttons |= pad.buttons;
  x = Math.max(-1, Math.min(1, x + pad.x));
  y = Math.max(-1, Math.min(1, y + pad.y));
  const axis = (v) => Math.max(0, Math.min(255, Math.round(128 + v * 127)));
  setWord(1, buttons);
  setWord(2, axis(x) | (axis(y) << 8));
}

function frame() {
  if (words) {
    draw();
    handPad();
  }
  requestAnimationFrame(frame);
}

function setStill() {
  const still = document.hidden || !document.hasFocus() || !question.hidden;
  screen.classList.toggle('still', still);
  if (words) setWord(3, still ? 1 : 0);
  if (audio) (still || muted ? audio.context.suspend() : audio.context.resume());
}

async function startAudio() {
  const context = new AudioContext({ sampleRate: 44100 });
  await context.audioWorklet.addModule('audio-worklet.js');
  const node = new AudioWorkletNode(context, 'kokmelo-audio', { numberOfInputs: 0, outputChannelCount: [2] });
  node.connect(context.destination);
  node.port.postMessage({ memory: Module.HEAPU8.buffer, link, ring: link + RING_AT,
    ringFrames: 4 * 1024 });
  audio = { context, node };
  setStill();
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById('stage').requestFullscreen();
}

function onKey(event, down) {
  if (!words) return;
  if (!question.hidden) {
    if (down && (event.code === 'KeyY')) location.reload();
    if (down && (event.code === 'KeyN' || event.code === 'Escape' || event.code === 'Enter')) closeQuestion();
    event.preventDefault();
    return;
  }
  if (down && !event.repeat) {
    if (event.code === 'Escape') { askToLeave(); event.preventDefault(); return; }
    if (event.code === 'F11') { toggleFullScreen(); event.preventDefault(); return; }
    if (event.code === 'KeyM') { muted = !muted; localStorage.setItem('kokmelo.muted', muted); setStill(); }
    if (event.code === 'KeyN') {
      musicOn = !musicOn;
      localStorage.setItem('kokmelo.music', musicOn);
      Module._kokmelo_page_set_music(musicOn ? 1 : 0);
    }
  }
  if (KEYS[event.code] || STICK_KEYS[event.code]) {
    if (down) {
      held.add(event.code);
      if (!event.repeat) tapped.set(event.code, word(0));
    } else {
      held.delete(event.code);
    }
    handPad();
    event.preventDefault();
  }
}

// Esc asks, as the desktop's window does; No (also Esc and Return) is the answer a stray key gives.
function askToLeave() {
  question.hidden = false;
  held.clear();
  setStill();
  document.getElementById('leave-no').focus();
}
function closeQuestion() {
  question.hidden = true;
  screen.focus();
  setStill();
}

// The player's scores: read from IndexedDB before the game starts, written back after every save of the game.
function restoreScores() {
  FS.mkdir(SAVED);
  FS.mount(IDBFS, {}, SAVED);
  addRunDependency('saved-files');
  FS.syncfs(true, (error) => {
    if (error) storeWarn();
    else if (FS.analyzePath(SAVED + '/highscore.dat').exists)
      FS.writeFile(SCORES, FS.readFile(SAVED + '/highscore.dat'));
    removeRunDependency('saved-files');
  });
}
function storeWarn() {
  if (storeWarned) return;
  storeWarned = true;
  say('This page cannot store your scores in this browser: they are kept until the page is closed.');
}
// The writes to IndexedDB still under way.
let storing = Promise.resolve();
function scoresSaved(path) {
  if (path !== SCORES) return;
  try {
    FS.writeFile(SAVED + '/highscore.dat', FS.readFile(SCORES));
    storing = storing.then(() => new Promise((resolve) => FS.syncfs(false, (error) => {
      if (error) storeWarn();
      resolve();
    })));
  } catch (error) {
    storeWarn();
  }
}

// Runs the program with the arguments. `files` (page path → bytes) are written into its file system just before
// main; `scores` keeps the player's scores in IndexedDB; `live` hands it this page's frames, keys and sound.
// Resolves, when the program ends, with its status and the lines it printed.
function runProgram({ args, files = {}, scores = false, live = false }) {
  return new Promise((resolve) => {
    const out = [], err = [];
    window.Module = {
      arguments: args,
      preRun: scores ? [restoreScores] : [],
      kokmeloSaved: scores ? scoresSaved : () => {},
      onRuntimeInitialized() {
        for (const [path, bytes] of Object.entries(files)) {
          FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes);
        }
        if (!live) return;
        link = Module._kokmelo_page_link();
        words = new Int32Array(Module.HEAPU8.buffer);
        Module._kokmelo_page_set_music(musicOn ? 1 : 0);
        startAudio().catch(() => say('This browser would not play the game\'s sound.'));
        setStill();
      },
      print: (text) => { out.push(text); console.log(text); },
      printErr: (text) => { err.push(text); console.warn(text); },
      onExit: (status) => resolve({ status, out, err }),
      onAbort: (what) => resolve({ status: -1, out, err: [...err, `aborted: ${what}`] }),
    };
    const script = document.createElement('script');
    script.src = 'kokmelo.js';
    document.body.appendChild(script);
  });
}

function start() {
  cover.hidden = true;
  screen.tabIndex = 0;
  screen.focus();
  runProgram({ args: ['--module', DATA + '/Kokmelo.prx'], scores: true, live: true });
  requestAnimationFrame(frame);
}

// For the tests and the benchmark, driven through the DevTools protocol instead of the cover: runs the program with
// the arguments (a --headless run, or this page's own front end with an input script) on the files given (page path
// → base64, written after the scores are restored), and hands back its status, its lines and the files asked for
// (base64; null when missing).
// With `scores` the player's scores are kept in IndexedDB as in a player's run.
window.kokmeloRun = async (args, files = {}, wanted = [], scores = false) => {
  cover.hidden = true;
  const live = !args.includes('--headless');
  if (live) requestAnimationFrame(frame);
  const bytes = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const result = await runProgram({ args, live, scores,
    files: Object.fromEntries(Object.entries(files).map(([path, text]) => [path, bytes(text)])) });
  await storing;
  const base64 = (data) => {
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return btoa(text);
  };
  result.files = Object.fromEntries(wanted.map((path) =>
    [path, FS.analyzePath(path).exists ? base64(FS.readFile(path)) : null]));
  return result;
};

fit();
addEventListener('resize', fit);
if (!self.crossOriginIsolated) {
  cover.hidden = true;
  say('This page must be served with the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
      '"Cross-Origin-Embedder-Policy: require-corp" (scripts/serve-web sends them): without them the browser ' +
      'gives the game no threads, and it cannot run.');
} else {
  const go = (event) => {
    if (cover.hidden) return; // the program was started another way (kokmeloRun)
    event.preventDefault();
    removeEventListener('keydown', go);
    cover.removeEventListener('click', go);
    start();
  };
  addEventListener('keydown', go);
  cover.addEventListener('click', go);
  addEventListener('keydown', (event) => onKey(event, true));
  addEventListener('keyup', (event) => onKey(event, false));
  addEventListener('blur', setStill);
  addEventListener('focus', setStill);
  document.addEventListener('visibilitychange', setStill);
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  document.getElementById('leave-yes').addEventListener('click', () => location.reload());
  document.getElementById('leave-no').addEventListener('click', closeQuestion);
}
