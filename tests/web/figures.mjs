// The web page's figures, printed as FIGURE lines (measured, never asserted):
// the time from navigation to the first coloured picture, the time a
// 1920x1080 picture takes to paint, the main thread's busy time per second
// and the frames sent per second while the saver holds an image at 1920x1080
// (beside the desktop saver's CPU, which tests/xvfb/saver_test.sh prints),
// and the site's size gzipped.
import {readdirSync, readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launch, openPage, serveSite, site} from './harness.mjs';

const server = await serveSite();
const browser = await launch();

// Milliseconds from navigation to the first canvas frame that is not all black.
async function firstColour(viewport) {
    const {context, page} = await openPage(browser, viewport);
    await context.addInitScript(() => {
        const look = () => {
            const canvas = document.getElementById('screen');
            if (canvas && canvas.width > 0) {
                const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
                for (let i = 0; i < bytes.length; i += 4) {
                    if (bytes[i] || bytes[i + 1] || bytes[i + 2]) {
                        window.firstColourAt = performance.now();
                        return;
                    }
                }
            }
            requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    });
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => window.firstColourAt !== undefined);
    const times = await page.evaluate(() => [OrvanePage.firstPictureAt, window.firstColourAt]);
    await context.close();
    return times;
}

const median = values => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const draws = [], colours = [];
for (let i = 0; i < 7; ++i) {
    const [draw, colour] = await firstColour({width: 800, height: 600});
    draws.push(draw);
    colours.push(colour);
}
console.log(`FIGURE web first frame drawn: ${median(draws).toFixed(0)} ms after navigation (median of 7, 800x600)`);
console.log(`FIGURE web first coloured picture: ${median(colours).toFixed(0)} ms after navigation (median of 7; ` +
            `${Math.min(...colours).toFixed(0)} to ${Math.max(...colours).toFixed(0)})`);
const [, bigColour] = await firstColour({width: 1920, height: 1080});
console.log(`FIGURE web first coloured picture at 1920x1080: ${bigColour.toFixed(0)} ms`);

// From the first frame to the last that changed pixels, with the image held
// long after it is painted.
{
    const {context, page} = await openPage(browser, {width: 1920, height: 1080});
    await context.addInitScript(text => localStorage.setItem('orvane/control.ini', text),
                                '[Screen Saver.Orvane]\nDelay=1000\n');
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => OrvanePage.lastPixelFrameAt !== null &&
                                     performance.now() - OrvanePage.lastPixelFrameAt > 1000, null, {timeout: 30000});
    const painted = await page.evaluate(() => OrvanePage.lastPixelFrameAt - OrvanePage.firstPictureAt);
    console.log(`FIGURE web picture painted at 1920x1080: ${painted.toFixed(0)} ms from the first frame`);
    await context.close();
}

// Busy time of the page's main thread over a few seconds of a held image, at
// the default Rate and the fastest.
for (const rate of [38, 100]) {
    const {context, page} = await openPage(browser, {width: 1920, height: 1080});
    await context.addInitScript(text => localStorage.setItem('orvane/control.ini', text),
                                `[Screen Saver.Orvane]\nRate=${rate}\nDelay=1000\n`);
    await page.goto(`${server.origin}/`);
    await page.waitForFunction(() => OrvanePage.lastPixelFrameAt !== null &&
                                     performance.now() - OrvanePage.lastPixelFrameAt > 1000, null, {timeout: 30000});
    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const busy = async () => {
        const {metrics} = await session.send('Performance.getMetrics');
        return metrics.find(metric => metric.name === 'TaskDuration').value;
    };
    const seconds = 5;
    const framesBefore = await page.evaluate(() => OrvanePage.frames);
    const before = await busy();
    await page.waitForTimeout(seconds * 1000);
    const after = await busy();
    const frames = await page.evaluate(was => OrvanePage.frames - was, framesBefore);
    console.log(`FIGURE web main thread holding an image at 1920x1080, Rate ${rate}: ` +
                `${((after - before) / seconds * 1000).toFixed(0)} ms per second, ` +
                `${(frames / seconds).toFixed(1)} frames per second`);
    await context.close();
}

let total = 0;
for (const name of readdirSync(site)) total += gzipSync(readFileSync(join(site, name)), {level: 9}).length;
console.log(`FIGURE web site gzipped: ${(total / 1024).toFixed(0)} KiB`);

await browser.close();
server.close();
