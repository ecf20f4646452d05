// The web page in a real browser: still pictures equal orvane-render's, the
// live page runs the saver and the setup dialog as the desktop does, keeps its
// settings across a reload, asks for the password, and never leaves its origin.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, describe, test} from 'node:test';

import {activeDialog, canvasPixels, dialogX, dialogY, launch, openPage, renderStill, renderTool, rgbOf,
        serveSite} from './harness.mjs';

let server;
let browser;
before(async () => {
    server = await serveSite();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.close();
});

function assertOwnOrigin(requests) {
    assert.ok(requests.length > 0, 'no request was logged');
    for (const url of requests) {
        assert.ok(url.startsWith(`${server.origin}/`) || url.startsWith('data:'), `a request left the origin: ${url}`);
    }
}

// Polls `check` (async, truthy when done) until it holds or 15 s pass.
async function until(what, check) {
    const deadline = Date.now() + 15000;
    for (;;) {
        const result = await check();
        if (result) return result;
        if (Date.now() > deadline) assert.fail(`timed out waiting for ${what}`);
        await new Promise(done => setTimeout(done, 50));
    }
}

// Settings that change the picture, stored as a visitor's own: still mode
// must never read them.
const storedSettings = '[Screen Saver.Orvane]\nWaves=7\nType=3\nEffect=1\n';

describe('still mode', () => {
    const cases = [
        {name: 'default settings', size: '320x200', start: 5, at: 1000},
        {name: 'the first moment', size: '64x48', start: 0, at: 0},
        {name: 'a start tick about to wrap', size: '200x150', start: 4294967000, at: 3000},
        {name: 'settings from &ini=', size: '240x180', start: 77, at: 2500,
         ini: '[Screen Saver.Orvane]\r\nWaves=5\r\nType=7\r\nEffect=2\r\nShifted=0\r\n'},
        {name: 'two device pixels a CSS pixel', size: '160x120', start: 9, at: 1500, ratio: 2},
    ];
    for (const still of cases) {
        test(`${still.name}: the canvas equals orvane-render's picture byte for byte`, async () => {
            const ratio = still.ratio ?? 1;
            const {context, page, requests, errors} = await openPage(browser, undefined, {deviceScaleFactor: ratio});
            await context.addInitScript(text => localStorage.setItem('orvane/control.ini', text), storedSettings);
            let query = `size=${still.size}&start=${still.start}&at=${still.at}`;
            if (still.ini !== undefined) query += `&ini=${encodeURIComponent(still.ini)}`;
            await page.goto(`${server.origin}/index.html?${query}`);
            await page.waitForFunction(() => document.body.dataset.ready === '1' || document.body.dataset.error);
            assert.equal(await page.evaluate(() => document.body.dataset.error), undefined);
            const shown = await canvasPixels(page);
            const want = renderStill(still);
            assert.deepEqual([shown.width, shown.height], [want.width, want.height]);
            assert.ok(rgbOf(shown.rgba).equals(want.rgb), 'the pixels differ');
            // Shown at the device's pixels, one canvas pixel each.
            const css = await page.evaluate(() => {
                const box = document.getElementById('screen').getBoundingClientRect();
                return [box.width, box.height];
            });
            assert.deepEqual(css, [want.width / ratio, want.height / ratio]);
            assert.deepEqual(errors, []);
            assertOwnOrigin(requests);
            await context.close();
        });
    }

    test('bad parameters: the render tool\'s own one-line reason, and no picture', async () => {
        const {context, page} = await openPage(browser);
        for (const [query, args] of [['size=12', ['--size', '12']],
                                     ['size=64x48&at=soon', ['--size', '64x48', '--at', 'soon']],
                                     ['size=64x48&start=-1', ['--size', '64x48', '--start', '-1']]]) {
            await page.goto(`${server.origin}/index.html?${query}`);
            await page.waitForFunction(() => document.body.dataset.error);
            let reason = '';
            try {
                execFileSync(renderTool, args, {stdio: 'pipe'});
            } catch (failure) {
                reason = failure.stderr.toString().trim().replace(/^orvane-render: /, '');
            }
            assert.equal(await page.evaluate(() => document.body.dataset.error), reason, query);
            assert.equal(await page.evaluate(() => document.body.dataset.ready), undefined, query);
        }
        // Larger than a canvas holds: the page's own limit, not a crash.
        await page.goto(`${server.origin}/index.html?size=9000x10`);
        await page.waitForFunction(() => document.body.dataset.error);
        assert.equal(await page.evaluate(() => document.body.dataset.error),
                     '--size: the page draws at most 8192x8192, got \'9000x10\'');
        await context.close();
    });
});

// The dialogs' client widths and controls, in dialog units from the client area.
const SetupWidth = dialogX(287);
const PasswordWidth = dialogX(174);
const controls = {
    ok: [239, 6, 46, 21],
    protected: [11, 112, 77, 16],
    setPassword: [95, 111, 84, 16],
    wavesNumber: [152, 16, 24, 12],
};

function box(dialog, [x, y, width, height]) {
    return {x: dialog.x + dialogX(x), y: dialog.y + dialogY(y), width: dialogX(width), height: dialogY(height)};
}

async function click(page, dialog, control) {
    const {x, y, width, height} = box(dialog, control);
    await page.mouse.click(x + Math.floor(width / 2), y + Math.floor(height / 2));
}

function crop({width, rgba}, {x, y, width: w, height: h}) {
    const rows = [];
    for (let row = y; row < y + h; ++row) rows.push(rgba.subarray((row * width + x) * 4, (row * width + x + w) * 4));
    return Buffer.concat(rows);
}

const saverRunning = page => page.evaluate(() => document.body.classList.contains('saver'));

async function waitForSaver(page) {
    await page.waitForFunction(() => document.body.classList.contains('saver') && OrvanePage.firstPictureAt !== null);
}

async function waitForDialog(page, width, what) {
    return until(what, async () => activeDialog(await canvasPixels(page), width));
}

// A key ends the saver; the setup dialog takes its place.
async function openSetup(page) {
    await waitForSaver(page);
    await page.keyboard.press('a');
    const dialog = await waitForDialog(page, SetupWidth, 'the setup dialog');
    assert.equal(await saverRunning(page), false);
    return dialog;
}

describe('the live page', () => {
    test('the saver\'s colours move; a key ends it and the setup dialog appears', async () => {
        const {context, page, requests, errors} = await openPage(browser);
        await page.goto(`${server.origin}/`);
        await waitForSaver(page);
        const first = await canvasPixels(page);
        await until('the colours to move', async () => !(await canvasPixels(page)).rgba.equals(first.rgba));
        await openSetup(page);
        assert.deepEqual(errors, []);
        assertOwnOrigin(requests);
        await context.close();
    });

    // The saver's own rules, as on the desktop; the first move only sets
    // where the pointer rests.
    const endings = [
        {name: 'a key', act: page => page.keyboard.press('a')},
        {name: 'a button', act: page => page.mouse.click(100, 100)},
        {name: 'a move of more than 3 px',
         act: async page => {
             await page.mouse.move(100, 100);
             await page.mouse.move(102, 101);
             await new Promise(done => setTimeout(done, 300));
             assert.equal(await saverRunning(page), true, 'a move of 3 px ended the saver');
             await page.mouse.move(103, 101);
         }},
        {name: 'a tap', touch: true, act: page => page.touchscreen.tap(120, 80)},
    ];
    for (const ending of endings) {
        test(`${ending.name} ends the saver into the setup dialog`, async () => {
            const {context, page, errors} = await openPage(browser, undefined, {hasTouch: ending.touch === true});
            await page.goto(`${server.origin}/`);
            await waitForSaver(page);
            await ending.act(page);
            await waitForDialog(page, SetupWidth, 'the setup dialog');
            assert.equal(await saverRunning(page), false);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }

    test('a setting changed with the mouse and OK survives a reload', async () => {
        const {context, page, requests, errors} = await openPage(browser);
        await page.goto(`${server.origin}/`);
        let dialog = await openSetup(page);
        const number = box(dialog, controls.wavesNumber);
        const before = crop(await canvasPixels(page), number);
        // The right arrow of the Number of Waves bar (70 to 148 units across).
        const bar = box(dialog, [70, 16, 78, 12]);
        await page.mouse.click(bar.x + bar.width - Math.floor(bar.height / 2), bar.y + Math.floor(bar.height / 2));
        const changed = await until('the number to change',
                                    async () => {
                                        const now = crop(await canvasPixels(page), number);
                                        return !now.equals(before) && now;
                                    });
        await click(page, dialog, controls.ok);
        await waitForSaver(page);
        assert.match(await page.evaluate(() => localStorage.getItem('orvane/control.ini')), /^Waves=3\r?$/m);

        await page.reload();
        dialog = await openSetup(page);
        assert.ok(crop(await canvasPixels(page), box(dialog, controls.wavesNumber)).equals(changed),
                  'the setup dialog shows the default again');
        assert.deepEqual(errors, []);
        assertOwnOrigin(requests);
        await context.close();
    });

    test('the full-screen control is hidden while the saver runs and uses the browser\'s full screen', async () => {
        const {context, page, errors} = await openPage(browser);
        await page.goto(`${server.origin}/`);
        await waitForSaver(page);
        assert.equal(await page.isVisible('#full-screen'), false);
        await openSetup(page);
        await page.click('#full-screen');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        await page.click('#full-screen');
        await page.waitForFunction(() => document.fullscreenElement === null);
        // A new size starts the setup again at it.
        await waitForDialog(page, SetupWidth, 'the setup dialog after the full screen');
        assert.deepEqual(errors, []);
        await context.close();
    });

    test('F1 in the change-password dialog opens the help, which closes back to it', async () => {
        const {context, page, errors} = await openPage(browser);
        await page.goto(`${server.origin}/`);
        const dialog = await openSetup(page);
        await click(page, dialog, controls.protected);
        await click(page, dialog, controls.setPassword);
        await waitForDialog(page, PasswordWidth, 'the change-password dialog');
        await page.keyboard.press('F1');
        await until('the help window', async () => {
            const shown = await canvasPixels(page);
            return activeDialog(shown, PasswordWidth) === null && activeDialog(shown, SetupWidth) === null;
        });
        await page.keyboard.press('Enter');
        await waitForDialog(page, PasswordWidth, 'the change-password dialog again');
        assert.deepEqual(errors, []);
        await context.close();
    });

    test('with protection on, a wrong password is refused and the right one ends the saver', async () => {
        const {context, page, requests, errors} = await openPage(browser);
        await page.goto(`${server.origin}/`);
        let dialog = await openSetup(page);
        await click(page, dialog, controls.protected);
        await click(page, dialog, controls.setPassword);
        await waitForDialog(page, PasswordWidth, 'the change-password dialog');
        await page.keyboard.type('Secret7');
        await page.keyboard.press('Tab');
        await page.keyboard.type('secret7');
        await page.keyboard.press('Enter');
        dialog = await waitForDialog(page, SetupWidth, 'the setup dialog again');
        await click(page, dialog, controls.ok);
        await waitForSaver(page);

        const centreIsGrey = async () => {
            const shown = await canvasPixels(page);
            const i = (Math.floor(shown.height / 2) * shown.width + Math.floor(shown.width / 2)) * 4;
            return shown.rgba[i] === 192 && shown.rgba[i + 1] === 192 && shown.rgba[i + 2] === 192;
        };
        await page.keyboard.press('Shift');
        await until('the password prompt', centreIsGrey);
        // The pointer shows over the prompt, and nowhere on the picture.
        const viewport = page.viewportSize();
        const pointerAt = async (x, y, shown) => {
            await page.mouse.move(x, y);
            await until(`the pointer ${shown ? 'shown' : 'hidden'} at ${x},${y}`, () =>
                page.evaluate(want => (getComputedStyle(document.getElementById('screen')).cursor !== 'none') === want, shown));
        };
        await pointerAt(5, 5, false);
        await pointerAt(viewport.width / 2, viewport.height / 2, true);
        await pointerAt(5, 5, false);
        await page.keyboard.type('wrong99');
        await page.keyboard.press('Enter');
        // The refusal is a message box over the saver, which runs on.
        await until('the refusal', async () => activeDialog(await canvasPixels(page), SetupWidth) === null);
        await page.keyboard.press('Enter');
        await new Promise(done => setTimeout(done, 300));
        assert.equal(await saverRunning(page), true, 'a wrong password ended the saver');

        await page.keyboard.press('Shift');
        await until('a fresh prompt', centreIsGrey);
        await page.keyboard.type('secret7');
        await page.keyboard.press('Enter');
        await waitForDialog(page, SetupWidth, 'the setup dialog after the right password');
        assert.equal(await saverRunning(page), false);
        assert.deepEqual(errors, []);
        assertOwnOrigin(requests);
        await context.close();
    });
});

// The canvas' size in device pixels and in CSS pixels, and how many runs the
// page has opened.
const geometry = page => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
            runs: OrvanePage.runs};
});

// Every `s`-th pixel of the canvas each way: the screen of a run shown at scale `s`.
function shrunk({width, height, rgba}, s) {
    const out = {width: Math.floor(width / s), height: Math.floor(height / s)};
    out.rgba = Buffer.alloc(out.width * out.height * 4);
    for (let y = 0; y < out.height; ++y) {
        for (let x = 0; x < out.width; ++x) rgba.copy(out.rgba, (y * out.width + x) * 4, (y * s * width + x * s) * 4, (y * s * width + x * s) * 4 + 4);
    }
    return out;
}

describe('the page\'s size', () => {
    const resizes = [
        {name: 'one device pixel a CSS pixel', ratio: 1, from: {width: 800, height: 600}, to: {width: 640, height: 400}},
        {name: 'two device pixels a CSS pixel', ratio: 2, from: {width: 640, height: 480}, to: {width: 720, height: 360}},
    ];
    for (const c of resizes) {
        test(`${c.name}: the canvas has the device's pixels, unstretched, and follows a resize`, async () => {
            const {context, page, errors} = await openPage(browser, c.from, {deviceScaleFactor: c.ratio});
            await page.goto(`${server.origin}/`);
            await waitForSaver(page);
            const before = await geometry(page);
            assert.deepEqual([before.width, before.height], [c.from.width * c.ratio, c.from.height * c.ratio]);
            assert.deepEqual([before.cssWidth * c.ratio, before.cssHeight * c.ratio], [before.width, before.height]);
            await page.setViewportSize(c.to);
            const after = await until('the canvas at the new size', async () => {
                const now = await geometry(page);
                return now.width === c.to.width * c.ratio && now.height === c.to.height * c.ratio && now;
            });
            assert.deepEqual([after.cssWidth * c.ratio, after.cssHeight * c.ratio], [after.width, after.height]);
            assert.equal(after.runs, before.runs + 1);
            // The saver again, drawing at the new size.
            const frames = await page.evaluate(() => OrvanePage.frames);
            await page.waitForFunction(was => OrvanePage.frames > was, frames);
            assert.equal(await saverRunning(page), true);
            assert.deepEqual(errors, []);
            await context.close();
        });
    }

    test('a drag of the window\'s edge starts the setup again once, with its settings', async () => {
        const {context, page, errors} = await openPage(browser);
        await context.addInitScript(text => localStorage.setItem('orvane/control.ini', text), storedSettings);
        await page.goto(`${server.origin}/`);
        const dialog = await openSetup(page);
        const waves = crop(await canvasPixels(page), box(dialog, controls.wavesNumber));
        const runs = (await geometry(page)).runs;
        for (let step = 1; step <= 6; ++step) {
            await page.setViewportSize({width: 800 + 20 * step, height: 600 - 10 * step});
            await new Promise(done => setTimeout(done, 40));
        }
        await until('the canvas at the last size', async () => (await geometry(page)).width === 920);
        const again = await waitForDialog(page, SetupWidth, 'the setup dialog at the new size');
        assert.equal((await geometry(page)).runs, runs + 1, 'the run was started more than once');
        assert.equal(await saverRunning(page), false);
        assert.ok(crop(await canvasPixels(page), box(again, controls.wavesNumber)).equals(waves),
                  'the stored Number of Waves is not shown');
        assert.deepEqual(errors, []);
        await context.close();
    });

    test('at two device pixels a CSS pixel the setup dialog is drawn twice as large, sharp, and takes clicks', async () => {
        const {context, page, errors} = await openPage(browser, {width: 640, height: 480}, {deviceScaleFactor: 2});
        await page.goto(`${server.origin}/`);
        await waitForSaver(page);
        await page.keyboard.press('a');
        const dialog = await until('the setup dialog at scale 2', async () => activeDialog(shrunk(await canvasPixels(page), 2), SetupWidth));
        // Each of the dialog's pixels is a 2 x 2 block of one colour.
        const shown = await canvasPixels(page);
        const at = (x, y) => shown.rgba.readUInt32LE((y * shown.width + x) * 4);
        for (let y = dialog.y; y < dialog.y + dialogY(120); ++y) {
            for (let x = dialog.x; x < dialog.x + SetupWidth; ++x) {
                const pixel = at(2 * x, 2 * y);
                if (at(2 * x + 1, 2 * y) !== pixel || at(2 * x, 2 * y + 1) !== pixel || at(2 * x + 1, 2 * y + 1) !== pixel)
                    assert.fail(`the dialog's pixel ${x},${y} is not repeated`);
            }
        }
        // A CSS pixel is one of the dialog's pixels: OK where it is drawn.
        await click(page, dialog, controls.ok);
        await waitForSaver(page);
        assert.deepEqual(errors, []);
        await context.close();
    });

    test('at Rate 100 the frames that change only colours come at most 30 a second', async () => {
        const {context, page, errors} = await openPage(browser);
        await context.addInitScript(text => localStorage.setItem('orvane/control.ini', text),
                                    '[Screen Saver.Orvane]\nRate=100\nDelay=1000\n');
        await page.goto(`${server.origin}/`);
        await waitForSaver(page);
        // The picture painted: from here on only its colours move.
        await page.waitForFunction(() => performance.now() - OrvanePage.lastPixelFrameAt > 500, null, {timeout: 15000});
        const count = () => page.evaluate(() => [performance.now(), OrvanePage.frames, OrvanePage.pixelFrames]);
        const [start, frames, pixelFrames] = await count();
        await new Promise(done => setTimeout(done, 2000));
        const [end, framesAfter, pixelFramesAfter] = await count();
        const seconds = (end - start) / 1000;
        const coloursOnly = framesAfter - frames - (pixelFramesAfter - pixelFrames);
        assert.ok(coloursOnly <= Math.ceil(30 * seconds) + 1,
                  `${coloursOnly} frames of colours only in ${seconds.toFixed(2)} s`);
        // The palette flows all the same.
        assert.ok(coloursOnly >= 10, `only ${coloursOnly} frames of colours in ${seconds.toFixed(2)} s`);
        assert.deepEqual(errors, []);
        await context.close();
    });
});
