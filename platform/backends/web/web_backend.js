// The page's half of the web backend (web_backend.h): the canvas, the input
// listeners and the sleep that hands control back to the browser. Included in
// the program's script before its own code; the program calls it through
// web_backend.cpp and is called back through the Orvane* exports.
var OrvanePage = {
    canvas: null,
    context: null,
    wake: null,
    frameAsked: false,
    firstPictureAt: null,  // performance.now() of the first draw, for the figures

    canvasElement() {
        if (!this.canvas) {
            this.canvas = document.getElementById('screen');
            this.context = this.canvas.getContext('2d', {alpha: false});
        }
        return this.canvas;
    },

    open(heap16, widthAt, heightAt) {
        const canvas = this.canvasElement();
        const width = Math.max(1, Math.min(32767, Math.floor(window.innerWidth)));
        const height = Math.max(1, Math.min(32767, Math.floor(window.innerHeight)));
        canvas.width = width;
        canvas.height = height;
        heap16[widthAt] = width;
        heap16[heightAt] = height;
        this.listen(canvas);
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

    askForFrame() {
        if (this.frameAsked) return;
        this.frameAsked = true;
        requestAnimationFrame(() => {
            this.frameAsked = false;
            Module._OrvaneWebFrame();
        });
    },

    draw(address, width, height) {
        const canvas = this.canvasElement();
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        const pixels = new Uint8ClampedArray(HEAPU8.buffer, address, width * height * 4);
        this.context.putImageData(new ImageData(pixels, width, height), 0, 0);
        if (this.firstPictureAt === null) this.firstPictureAt = performance.now();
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
