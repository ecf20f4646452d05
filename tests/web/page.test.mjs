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
    ];
    for (const still of cases) {
        test(`${still.name}: the canvas equals orvane-render's picture byte for byte`, async () => {
            const {context, page, requests, errors} = await openPage(browser);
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
        assert.ok(activeDialog(await canvasPixels(page), SetupWidth), 'the setup dialog went away');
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
