// The browser build played in headless Chromium, as a player would: the page is served from
// build-web/ on 127.0.0.1, the title is drawn, a tap of a finger on it reaches the selection
// screen, an Action game starts and a pair is rescued by clicks on the board's cells; the page
// hidden in the middle of the game (as a tab being closed is) keeps it for Continue after a
// reload, which resumes it with its points; quitting to the menu saves it, and after another
// reload the selection screen offers Continue again. The game's
// state is read through the page's probe (Module.orrinProbe, the web build's only test hook);
// everything else is taps, clicks and canvas pixels.
//
//   node --no-experimental-fetch tests/web/web_test.mjs BUILD_WEB_DIR
//
// Exit code 0 passed, 1 failed, 77 skipped (only when Chromium cannot start). Besides the verdict
// it prints what the page measured: the time to the title, frames per second and the page's CPU
// share in play. Those are figures for the report, never checked.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kSkip = 77;
const kWait = 60000; // generous: the machine may be busy; a step that never happens fails here
const root = path.resolve(process.argv[2] || 'build-web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

for (const file of ['index.html', 'orrinsdor.js', 'orrinsdor.wasm', 'orrinsdor.data'])
    if (!fs.existsSync(path.join(root, file))) {
        console.error(`web test: ${file} is missing from ${root}; build it with tools/build-web.sh`);
        process.exit(1);
    }

// A static server for the page, as any web server would serve it.
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
function serve(folder) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
        const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
        if (!file.startsWith(folder + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, bytes) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
            response.end(bytes);
        });
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

class Failure extends Error {}
function expect(condition, what) {
    if (!condition) throw new Failure(what);
}

// The page's view of the game, and clicks at screen pixels of the 640x480 game.
class GamePage {
    constructor(page) {
        this.page = page;
    }
    probe() {
        return this.page.evaluate(() => Module.orrinProbe());
    }
    async waitFor(what, test) {
        const start = Date.now();
        let last;
        while (Date.now() - start < kWait) {
            last = await this.probe().catch(() => null);
            if (last && test(last)) return last;
            await sleep(50);
        }
        throw new Failure(`${what}: not seen within ${kWait / 1000} s; the game said ${JSON.stringify(last)}`);
    }
    // The page's point over the middle of a game pixel.
    async pagePoint(x, y) {
        const box = await this.page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            return {left: r.left, top: r.top, width: r.width, height: r.height};
        });
        return {x: box.left + (x + 0.5) * box.width / 640, y: box.top + (y + 0.5) * box.height / 480};
    }
    async click(x, y) {
        const at = await this.pagePoint(x, y);
        await this.page.mouse.move(at.x, at.y);
        await sleep(60);
        await this.page.mouse.down();
        await sleep(60);
        await this.page.mouse.up();
        await sleep(120);
    }
    // A finger's tap: a click on the desktop.
    async tap(x, y) {
        const at = await this.pagePoint(x, y);
        await this.page.touchscreen.tap(at.x, at.y);
        await sleep(120);
    }
    // Pixels of the canvas as [r, g, b] at the given points.
    pixels(points) {
        return this.page.evaluate(points => {
            const canvas = document.getElementById('canvas');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            return points.map(([x, y]) => Array.from(data.slice((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 3)));
        }, points);
    }
}

// Where the title and selection screens are pressed (the desktop's end-to-end tests use the same).
// Easy is the difficulty dialog's first choice, and the saved-game dialog lists one game there.
const kAt = {play: [320, 459], action: [198, 188], continueGame: [198, 350], easy: [320, 195], onlySave: [320, 230],
             cornerQuit: [30, 450]};

async function titleIsDrawn(game) {
    // A grid over the screen: a picture, not a blank or single-colour canvas.
    const grid = [];
    for (let y = 10; y < 480; y += 20)
        for (let x = 10; x < 640; x += 20) grid.push([x, y]);
    const seen = await game.pixels(grid);
    const colours = new Set(seen.map(p => p.join(',')));
    const dark = seen.filter(([r, g, b]) => r + g + b < 30).length;
    expect(colours.size > 100, `the title has only ${colours.size} colours on a 32x24 grid`);
    expect(dark < seen.length / 2, `${dark} of ${seen.length} title pixels are black`);
    // The gold of "CLICK HERE TO PLAY!" along its line, and of the title's letters.
    const gold = ([r, g, b]) => r > 180 && g > 120 && b < 120 && r > b + 80;
    const band = async (y0, y1, x0, x1) => {
        const points = [];
        for (let y = y0; y <= y1; y += 2)
            for (let x = x0; x <= x1; x += 2) points.push([x, y]);
        return (await game.pixels(points)).filter(gold).length;
    };
    expect((await band(30, 100, 100, 540)) > 50, 'no gold title letters');
    // The bar fills up first; the invitation to play follows once the loading is over.
    const start = Date.now();
    while ((await band(452, 468, 220, 420)) <= 20) {
        expect(Date.now() - start < kWait, 'no gold "CLICK HERE TO PLAY!" on the title');
        await sleep(100);
    }
}

// Past the dialogs a game may open first (how to play), until the animals can be picked.
async function playing(game) {
    const first = await game.waitFor('the board, or a dialog before it', p => p.board && (p.dialogs.length > 0 || p.board.state === 1));
    if (first.dialogs.length > 0) {
        expect(first.dialogs[0].yes, `dialog ${first.dialogs[0].id} before the game has no button`);
        await game.click(first.dialogs[0].yes.x, first.dialogs[0].yes.y);
    }
    return game.waitFor('play after the animals have landed',
                        p => p.dialogs.length === 0 && p.board && p.board.state === 1 && p.board.pair);
}

async function reloadToSelection(page, game) {
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.orrinFrames > 0 && Module._orrin_probe, {timeout: kWait});
    await game.waitFor('the loading ends after the reload', p => p.loaded);
    await game.click(...kAt.play);
}

async function measurePlay(page, seconds) {
    const cdp = await page.target().createCDPSession();
    await cdp.send('Performance.enable');
    const metric = (list, name) => (list.metrics.find(m => m.name === name) || {value: 0}).value;
    const before = await cdp.send('Performance.getMetrics');
    // The browser's own frames beside the ones the game drew (it draws only when something moved).
    await page.evaluate(() => {
        window.orrinAnimationFrames = 0;
        const count = () => {
            ++window.orrinAnimationFrames;
            requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
    });
    const framesBefore = await page.evaluate(() => Module.orrinFrames);
    const wallBefore = Date.now();
    await sleep(seconds * 1000);
    const after = await cdp.send('Performance.getMetrics');
    const framesAfter = await page.evaluate(() => Module.orrinFrames);
    const animationFrames = await page.evaluate(() => window.orrinAnimationFrames);
    const wall = (Date.now() - wallBefore) / 1000;
    const busy = metric(after, 'TaskDuration') - metric(before, 'TaskDuration');
    const script = metric(after, 'ScriptDuration') - metric(before, 'ScriptDuration');
    await cdp.detach();
    return {fps: (framesAfter - framesBefore) / wall, browserFps: animationFrames / wall, cpu: (100 * busy) / wall,
            script: (100 * script) / wall};
}

async function run(browser, url) {
    const page = await browser.newPage();
    page.on('pageerror', error => console.error(`page error: ${error.message}`));
    page.on('console', message => {
        if (message.type() === 'error') console.error(`page console: ${message.text()}`);
    });
    await page.setViewport({width: 1280, height: 960, hasTouch: true});
    const game = new GamePage(page);
    let step = 'loading the page';
    try {
        await page.goto(url);
        await page.waitForFunction(() => window.Module && Module.orrinFrames > 0 && Module._orrin_probe, {timeout: kWait});
        const toTitle = await page.evaluate(() => Module.orrinFirstFrameAt);
        await game.waitFor('the loading ends', p => p.loaded);

        step = 'the title';
        await titleIsDrawn(game);
        const scale = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().width / 640);
        expect(scale === 2, `a 1280x960 page shows the screen at ${scale} times, not twice`);

        step = 'the selection screen';
        await game.tap(...kAt.play);
        const selection = await game.waitFor('the selection screen after a click on the title', p => p.selection);
        expect(!selection.continue, 'Continue is offered before any game was played');

        step = 'a new Action game';
        await game.click(...kAt.action);
        await game.waitFor('the difficulty dialog', p => p.dialogs.length === 1);
        await game.click(...kAt.easy);
        const state = await playing(game);

        step = 'frames per second and CPU in play';
        const play = await measurePlay(page, 5);

        step = 'rescuing a pair';
        const cellOf = point => [(point.x - 178 - 25) / 50, (point.y - 16 - 25) / 50];
        const [a, b] = state.board.pair;
        const kind = state.board.kinds[cellOf(a)[0]][cellOf(a)[1]];
        expect(kind >= 0 && state.board.kinds[cellOf(b)[0]][cellOf(b)[1]] === kind, 'the pair offered is not two of a kind');
        await game.click(a.x, a.y);
        await game.click(b.x, b.y);
        const rescued = await game.waitFor('the pair rescued (points scored)', p => p.score > 0);
        for (const [col, row] of [cellOf(a), cellOf(b)])
            expect(rescued.board.kinds[col][row] !== kind, `the animal at column ${col}, row ${row} is still there`);

        // A tab being closed or left is hidden first: the game in play is kept then. (Whether the
        // browser still finishes storing it while it tears the page down is up to the browser, so
        // the page is reloaded once it says everything is stored.)
        step = 'the page hidden in the middle of the game, then reloaded';
        const left = await game.probe();
        await page.evaluate(() => {
            Object.defineProperty(document, 'hidden', {value: true, configurable: true});
            Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForFunction(() => !Module.orrinStorageBusy, {timeout: kWait});
        await reloadToSelection(page, game);
        const reloaded = await game.waitFor('the selection screen after the reload', p => p.selection);
        expect(reloaded.continue, 'the game in play was not kept when the page was hidden: Continue is not offered');

        step = 'continuing the game';
        await game.click(...kAt.continueGame);
        await game.waitFor('the saved-game dialog', p => p.dialogs.length === 1);
        await game.click(...kAt.onlySave);
        await playing(game);
        const resumed = await game.probe();
        expect(resumed.score === left.score, `the game continues with ${resumed.score} points, not ${left.score}`);

        step = 'quitting to the menu';
        await game.click(...kAt.cornerQuit);
        const ask = await game.waitFor('the quit dialog', p => p.dialogs.length === 1 && p.dialogs[0].yes);
        await game.click(ask.dialogs[0].yes.x, ask.dialogs[0].yes.y);
        await game.waitFor('the menu after quitting', p => !p.board && p.dialogs.length === 0);
        await page.waitForFunction(() => !Module.orrinStorageBusy, {timeout: kWait});

        step = 'Continue after quitting and a reload';
        await reloadToSelection(page, game);
        const again = await game.waitFor('the selection screen after the reload', p => p.selection);
        expect(again.continue, 'Continue is not offered after quitting and a reload');

        console.log(`web test: title after ${toTitle.toFixed(0)} ms; in play ${play.fps.toFixed(1)} frames/s drawn ` +
                    `(the browser's: ${play.browserFps.toFixed(1)}), page CPU ${play.cpu.toFixed(1)}% ` +
                    `(script ${play.script.toFixed(1)}%)`);
        return true;
    } catch (error) {
        const shot = path.join(os.tmpdir(), 'orrinsdor-web-test-failure.png');
        await page.screenshot({path: shot}).catch(() => {});
        console.error(`web test FAILED at ${step}: ${error.message}\n(the page as it was: ${shot})`);
        if (!(error instanceof Failure)) console.error(error.stack);
        return false;
    }
}

const server = await serve(root);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orrinsdor-web-profile-'));
let browser;
try {
    browser = await puppeteer.launch({
        executablePath: chromium,
        headless: 'new',
        userDataDir: profile,
        args: ['--no-sandbox', '--disable-gpu', '--mute-audio'],
    });
} catch (error) {
    console.log(`web test SKIPPED: Chromium (${chromium}) cannot start here: ${error.message.split('\n')[0]}`);
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
    process.exit(kSkip);
}
let passed = false;
try {
    passed = await run(browser, `http://127.0.0.1:${server.address().port}/`);
} finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
}
console.log(passed ? 'web test passed' : 'web test failed');
process.exit(passed ? 0 : 1);
