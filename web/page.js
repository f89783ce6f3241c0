// The page around the game: the canvas, the start once the saved values are read back, sound on
// the first touch, and `seaside.status()` for tests and tools.
'use strict';

const message = document.getElementById('message');
const canvas = document.getElementById('canvas');

function say(text) {
    message.textContent = text;
    message.style.display = text ? 'flex' : 'none';
}

var Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The loader's progress while the game downloads; the start clears it.
    setStatus: (text) => { if (text.startsWith('Downloading')) say('Loading…'); },
    // The persistent folder has been read back: the game starts at the canvas's size in CSS
    // pixels; the window draws at the device's pixel ratio.
    onSeasideStorageReady: () => {
        const failed = Module.ccall('seaside_web_start', 'number', ['number', 'number'],
                                    [window.innerWidth, window.innerHeight]);
        say(failed ? 'The game cannot start here (see the console).' : '');
    },
    onAbort: (what) => say('The game stopped: ' + what),
};

// Browsers start sound only after a touch, a click or a key: the first one resumes it.
function startSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state !== 'suspended') {
        for (const kind of ['pointerdown', 'touchend', 'keydown'])
            window.removeEventListener(kind, startSound, true);
    }
}
for (const kind of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(kind, startSound, true);

// Long presses and double taps belong to the game, not to the browser.
canvas.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false });

window.seaside = {
    // The run's state: frame, scene, caption, saved values, first frame time.
    status: () => JSON.parse(Module.ccall('seaside_web_status', 'string', [], [])),
};
