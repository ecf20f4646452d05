// What the browser tests share: a static server of build-web/site that logs
// every request it is asked for, Chromium through Playwright, and readings of
// the page's canvas and of orvane-render's pictures.
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize, resolve} from 'node:path';

import {chromium} from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
export const site = process.env.ORVANE_SITE || join(root, 'build-web/site');
export const renderTool = process.env.ORVANE_RENDER || join(root, 'build/orvane-render');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the site on a free local port; resolves to {origin, close}.
export function serveSite() {
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        const file = join(site, path === '/' ? 'index.html' : path);
        if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {'content-type': types[extname(file)] || 'application/octet-stream'});
        response.end(readFileSync(file));
    });
    return new Promise(done => server.listen(0, '127.0.0.1', () => {
        done({origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close()});
    }));
}

export function chromiumPath() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this name
        }
    }
    throw new Error('no chromium on PATH');
}

export function launch() {
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    return chromium.launch({executablePath: chromiumPath(), args});
}

// A page of a fresh context that records every request it makes.
export async function openPage(browser, viewport = {width: 800, height: 600}, options = {}) {
    const context = await browser.newContext({viewport, ...options});
    const page = await context.newPage();
    const requests = [];
    page.on('request', request => requests.push(request.url()));
    const errors = [];
    page.on('pageerror', error => errors.push(error.message));
    return {context, page, requests, errors};
}

// The canvas as {width, height, rgba}.
export async function canvasPixels(page) {
    const {width, height, data} = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        }
        return {width: canvas.width, height: canvas.height, data: btoa(text)};
    });
    return {width, height, rgba: Buffer.from(data, 'base64')};
}

export function rgbOf(rgba) {
    const rgb = Buffer.alloc(rgba.length / 4 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

// orvane-render's picture at one moment, as {width, height, rgb}.
export function renderStill({size, start, at, ini}) {
    const folder = mkdtempSync(join(tmpdir(), 'orvane-web-'));
    try {
        const args = ['--size', size, '--start', String(start), '--at', String(at), '--format', 'ppm',
                      '--out', folder];
        if (ini !== undefined) {
            writeFileSync(join(folder, 'control.ini'), ini, 'latin1');
            args.push('--ini', join(folder, 'control.ini'));
        }
        execFileSync(renderTool, args);
        return readPpm(readFileSync(join(folder, `frame-${at}.ppm`)));
    } finally {
        rmSync(folder, {recursive: true, force: true});
    }
}

function readPpm(bytes) {
    // "P6\n<width> <height>\n255\n" then the triples; no comments in ours.
    const header = bytes.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    if (!header) throw new Error('not a binary PPM');
    return {width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length)};
}

// The active dialog of a client width on the canvas, found as the dialog
// tests find it: the first row whose longest navy run is the caption's length
// (the client's width less the menu box) holds its caption, which ends at the
// client area's right edge and is 19 px tall; null when there is none.
export function activeDialog({width, height, rgba}, clientWidth) {
    const navy = (x, y) => {
        const i = (y * width + x) * 4;
        return rgba[i] === 0 && rgba[i + 1] === 0 && rgba[i + 2] === 128;
    };
    for (let y = 0; y < height; ++y) {
        let best = 0, run = 0, right = -1;
        for (let x = 0; x < width; ++x) {
            run = navy(x, y) ? run + 1 : 0;
            if (run > best) {
                best = run;
                right = x;
            }
        }
        if (Math.abs(best - (clientWidth - 19)) <= 3) return {x: right - clientWidth + 1, y: y + 19};
    }
    return null;
}

// Dialog units to pixels with the dialog font's base units (6 x 13).
export const dialogX = units => Math.floor(units * 6 / 4);
export const dialogY = units => Math.floor(units * 13 / 8);
