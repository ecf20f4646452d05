// The page's half of the web backend (web_backend.h): the canvas and its size
// in device pixels, the input listeners, the watch on the page's size and the
// sleep that hands control back to the browser. Included in
// the program's script before its own code; the program calls it through
// web_backend.cpp and is called back through the Orvane* exports.
var OrvanePage = {
    canvas: null,
    context: null,
    wake: null,
    listening: false,
    opened: null,          // the page's size and ratio when the run opened
    resizeTimer: 0,
    firstPictureAt: null,  // performance.now() of the first draw, for the figures
    // Frames sent to the canvas, those among them whose pixels changed, and
    // when the last of those came: read by the tests and the figures.
    frames: 0,
    pixelFrames: 0,
    lastPixelFrameAt: null,
    runs: 0,  // the runs opened on the page

    // How long a new size must rest before the run starts again at it, so
    // that dragging a window's edge restarts it once.
    resizeRestMs: 250,

    canvasElement() {
        if (!this.canvas) {
            this.canvas = document.getElementById('screen');
            this.context = this.canvas.getContext('2d', {alpha: false});
        }
        return this.canvas;
    },

    // The page in device pixels: its CSS size times devicePixelRatio.
    measure() {
        const ratio = window.devicePixelRatio || 1;
        const side = css => Math.max(1, Math.min(32767, Math.round(css * ratio)));
        return {width: side(window.innerWidth), height: side(window.innerHeight), ratio};
    },

    open(width, height, ratio) {
        const canvas = this.canvasElement();
        canvas.width = width;
        canvas.height = height;
        this.opened = {width, height, ratio};
        ++this.runs;
        if (!this.listening) {
            this.listening = true;
            this.listen(canvas);
        }
    },

    // A still: one canvas pixel per device pixel.
    showStill(width, height) {
        const canvas = this.canvasElement();
        const ratio = window.devicePixelRatio || 1;
        canvas.width = width;
        canvas.height = height;
        canvas.style.width = `${width / ratio}px`;
        canvas.style.height = `${height / ratio}px`;
    },

    // Resolves when input comes (poke) or after `millis` (negative: never).
    sleep(millis) {
        return new Promise(resolve => {
            let timer = 0;
            this.wake = () => {
                clearTimeout(timer);
                this.wake = null;
                resolve();
            };
            if (millis >= 0) timer = setTimeout(this.wake, millis);
        });
    },

    poke() {
        if (this.wake) this.wake();
    },

    // Rows top to bottom - 1 of the canvas' pixels at `address`.
    draw(address, width, height, top, bottom, pixels) {
        const data = new Uint8ClampedArray(HEAPU8.buffer, address, width * height * 4);
        this.context.putImageData(new ImageData(data, width, height), 0, 0, 0, top, width, bottom - top);
        ++this.frames;
        if (pixels) {
            ++this.pixelFrames;
            this.lastPixelFrameAt = performance.now();
        }
        if (this.firstPictureAt === null) this.firstPictureAt = performance.now();
    },

    // A size or ratio unlike the run's, once it has rested, ends the run.
    sizeChanged() {
        clearTimeout(this.resizeTimer);
        this.resizeTimer = setTimeout(() => {
            const now = this.measure();
            const was = this.opened;
            if (!was || (now.width === was.width && now.height === was.height && now.ratio === was.ratio)) return;
            Module._OrvaneWebResized();
            this.poke();
        }, this.resizeRestMs);
    },

    // A change of devicePixelRatio alone (a window moved to another screen)
    // fires no resize; a media query on the ratio does.
    watchRatio() {
        const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener('change', () => {
            this.sizeChanged();
            this.watchRatio();
        }, {once: true});
    },

    saverMode(on) {
        document.body.classList.toggle('saver', on);
    },

    // Whether the program draws a cursor under the pointer: in saver mode the
    // pointer shows only then (over a dialog on the picture).
    cursorShown(shown) {
        document.body.classList.toggle('cursor-shown', shown);
    },

    // The character a key typed, as a Unicode code point, or 0 for a key that
    // types nothing; the program turns it into its own text (or refuses it).
    typedCode(key) {
        if ([...key].length !== 1) return 0;
        const code = key.codePointAt(0);
        return code >= 0x20 && code !== 0x7F ? code : 0;
    },

    // Keys the browser keeps for itself (reload, its full screen, its tools).
    browserKey(event) {
        return event.ctrlKey || event.metaKey || ['F5', 'F11', 'F12'].includes(event.key);
    },

    listen(canvas) {
        window.addEventListener('resize', () => this.sizeChanged());
        this.watchRatio();
        const key = (event, down) => {
            if (event.keyCode) Module._OrvaneWebKey(down ? 1 : 0, event.keyCode, event.altKey ? 1 : 0);
            if (down && !event.ctrlKey && !event.metaKey) {
                const code = this.typedCode(event.key);
                if (code) Module._OrvaneWebChar(code);
            }
            if (!this.browserKey(event)) event.preventDefault();
            this.poke();
        };
        window.addEventListener('keydown', event => key(event, true));
        window.addEventListener('keyup', event => key(event, false));

        const where = event => {
            const box = canvas.getBoundingClientRect();
            return [Math.floor((event.clientX - box.left) * canvas.width / box.width),
                    Math.floor((event.clientY - box.top) * canvas.height / box.height)];
        };
        // Left, middle, right; back and forward count as the middle button.
        const buttonNumber = button => [1, 2, 3, 2, 2][button] || 0;
        const mouse = (kind, event) => {
            const [x, y] = where(event);
            const button = kind === 0 ? 0 : buttonNumber(event.button);
            if (kind !== 0 && button === 0) return;
            Module._OrvaneWebMouse(kind, x, y, button);
            this.poke();
        };
        canvas.addEventListener('pointermove', event => mouse(0, event));
        canvas.addEventListener('pointerdown', event => {
            // A touch has no move before it: the press is where it lands.
            if (event.pointerType !== 'mouse') mouse(0, event);
            mouse(1, event);
            // Moves and the release outside the canvas still come, as a
            // scroll bar's thumb that is dragged needs.
            canvas.setPointerCapture(event.pointerId);
            event.preventDefault();
        });
        canvas.addEventListener('pointerup', event => mouse(2, event));
        canvas.addEventListener('contextmenu', event => event.preventDefault());
    },
};
