// The page's own helpers, included in the program's script before its code.

// Text as the program's bytes: one byte per character code (Latin-1), so that
// whatever bytes control.ini holds survive local storage unchanged.
var OrvaneBytes = {
    toHeap(text) {
        const address = _malloc(text.length + 1);
        for (let i = 0; i < text.length; ++i) {
            const code = text.charCodeAt(i);
            HEAPU8[address + i] = code <= 0xFF ? code : 0x3F;  // '?' for what Latin-1 lacks
        }
        HEAPU8[address + text.length] = 0;
        return address;
    },
    fromHeap(address, length) {
        let text = '';
        for (let i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[address + i]);
        return text;
    },
};

// What a run changed is stored when it ends; what the current one changed,
// when the page goes away.
addEventListener('pagehide', () => {
    if (Module._OrvaneWebStoreSettings) Module._OrvaneWebStoreSettings();
});
