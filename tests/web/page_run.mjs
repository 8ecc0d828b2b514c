// Runs the web build's program in its page in headless chromium as if it were the kokmelo program on this machine:
// the same arguments, its lines on standard output and error, its exit status. The files the arguments name are
// carried into the page's file system before the run and back out after it: the input script in; the screenshots
// and the audio capture out; and the highscore file of the game folder beside --module both ways (the page runs the
// game packed into its data, whatever module is named). A run of the page's own front end (no --headless) also
// prints how many of the program's frames the page drew and how many it never showed.
//   node tests/web/page_run.mjs SOURCE PAGE_FOLDER [--profile DIR] [--scores] [KOKMELO ARGUMENTS...]
// --profile runs the browser on that profile folder and keeps it, as a player's browser keeps its storage between
// runs, and serves the page at the same address each time (the storage is the address's: a port of its own is
// kept in the folder); --scores keeps the player's scores in the page's IndexedDB, as a player's page does.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { Browser, servePage } from './page_client.mjs';

const [source, folder, ...rest] = process.argv.slice(2);
const profile = rest[0] === '--profile' ? rest.splice(0, 2)[1] : undefined;
const scores = rest[0] === '--scores' ? Boolean(rest.shift()) : false;
const args = rest;
const DATA = '/kokmelo'; // where the page keeps the game's folder
const SCORES = `${DATA}/GAME_Kokmelo/highscore.dat`;

const files = {}; // page path → base64
const wanted = []; // page paths to bring back
const carriedOut = new Map(); // page path → this machine's path
const pageArgs = [];
const take = (path, pagePath) => { files[pagePath] = readFileSync(path).toString('base64'); };
const bring = (pagePath, path) => { wanted.push(pagePath); carriedOut.set(pagePath, path); };
for (let i = 0; i < args.length; ++i) {
  const [arg, value] = [args[i], args[i + 1]];
  if (arg === '--module') {
    const hostScores = `${dirname(value)}/GAME_Kokmelo/highscore.dat`;
    if (existsSync(hostScores)) take(hostScores, SCORES);
    bring(SCORES, hostScores);
    pageArgs.push(arg, `${DATA}/Kokmelo.prx`);
  } else if (arg === '--input') {
    take(value, '/run/input.txt');
    pageArgs.push(arg, '/run/input.txt');
  } else if (arg === '--audio-capture') {
    bring('/run/audio.wav', value);
    pageArgs.push(arg, '/run/audio.wav');
  } else if (arg === '--screenshot') {
    const colon = value.indexOf(':');
    const pagePath = `/run/shot-${wanted.length}.png`;
    bring(pagePath, value.slice(colon + 1));
    pageArgs.push(arg, `${value.slice(0, colon)}:${pagePath}`);
  } else {
    pageArgs.push(arg);
    continue;
  }
  ++i;
}

const portFile = profile && `${profile}/kokmelo-port`;
if (profile) mkdirSync(profile, { recursive: true });
const port = portFile && existsSync(portFile) ? readFileSync(portFile, 'utf8') : 0;
const { server, address } = await servePage(source, folder, port);
if (profile) writeFileSync(portFile, /:(\d+)\/$/.exec(address)[1]);
let browser = null;
let status = 1;
try {
  browser = await Browser.launch({ profile });
  const page = await browser.newPage();
  await page.goto(address);
  const result = await page.evaluate(
    `kokmeloRun(${JSON.stringify(pageArgs)}, ${JSON.stringify(files)}, ${JSON.stringify(wanted)}, ${scores})`);
  for (const line of result.out) process.stdout.write(line + '\n');
  for (const line of result.err) process.stderr.write(line + '\n');
  for (const [pagePath, data] of Object.entries(result.files))
    if (data !== null) writeFileSync(carriedOut.get(pagePath), Buffer.from(data, 'base64'));
  if (!pageArgs.includes('--headless')) {
    const shown = await page.evaluate('kokmeloShown');
    process.stderr.write(`page: ${shown.drawn} frames drawn, ${shown.unseen} never shown\n`);
  }
  status = result.status;
} finally {
  server.kill();
  if (browser) await browser.close();
}
process.exit(status);
