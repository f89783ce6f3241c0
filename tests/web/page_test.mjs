// The page in headless Chromium: the level is drawn, a tap on the start button starts level 1
// (the caption says "LEVEL 1"), and the value the start saved is there again after a reload.
//   node --experimental-websocket tests/web/page_test.mjs URL [SCREENSHOT.png]
import { writeFileSync } from 'node:fs';
import { decodePng, launch } from './devtools.mjs';

const [url, screenshotFile] = process.argv.slice(2);
const width = 540, height = 960;
let failures = 0;
const check = (ok, what) => {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
    if (!ok) failures++;
};

// Share of the picture's pixels near `colour` inside the box [x0, x1) × [y0, y1) (fractions).
function share(picture, colour, box = [0, 0, 1, 1], tolerance = 40) {
    const [x0, y0, x1, y1] = box.map((f, i) => Math.round(f * (i % 2 ? picture.height : picture.width)));
    let near = 0, all = 0;
    for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x, ++all) {
            const at = (y * picture.width + x) * 4;
            const d = Math.abs(picture.rgba[at] - colour[0]) + Math.abs(picture.rgba[at + 1] - colour[1]) +
                      Math.abs(picture.rgba[at + 2] - colour[2]);
            if (d <= tolerance) near++;
        }
    return near / all;
}

const status = (session) => session.evaluate('window.seaside && Module.seasideStorageReady ? seaside.status() : null');
const started = 'window.seaside && Module.seasideStorageReady && seaside.status().frame > 30';

const browser = await launch({ width, height, profile: process.env.SEASIDE_CHROMIUM_PROFILE });
const session = browser.session;
try {
    await session.send('Runtime.enable');
    await session.send('Page.enable');
    await session.send('Page.navigate', { url });
    await session.waitFor(started, 'the first frames');
    const idle = await status(session);
    check(idle.gameState === 'game_idle' && idle.activeScene.name === 'level_01', `level 1 waits for a tap (${idle.gameState})`);
    check(idle.firstFrameMilliseconds > 0, `first frame after ${Math.round(idle.firstFrameMilliseconds)} ms`);
    check(JSON.stringify(idle.prefs) === '{}', 'a fresh browser has no saved values');

    // The start button: the middle of the screen, 70 % of the way down.
    const viewport = await session.evaluate('[window.innerWidth, window.innerHeight]');
    await session.tap(viewport[0] / 2, viewport[1] * 0.7);
    await session.waitFor('seaside.status().gameState === "level_started"', 'the level to start', 30);
    await new Promise((done) => setTimeout(done, 1500));
    const playing = await status(session);
    check(playing.caption === 'LEVEL 1', `the caption shows ${JSON.stringify(playing.caption)}`);

    const png = await session.screenshot();
    if (screenshotFile) writeFileSync(screenshotFile, png);
    const picture = decodePng(png);
    // The road (grey) fills the middle of the view, the sea (blue) its sides, the car (red) the
    // lower middle: the level is drawn, not only the sky.
    const road = share(picture, [112, 114, 122], [0.4, 0.5, 0.6, 0.95], 45);
    const sea = share(picture, [40, 110, 200], [0, 0.1, 0.12, 0.35], 90);
    const car = share(picture, [200, 30, 30], [0.3, 0.35, 0.7, 0.75], 90);
    check(road > 0.3, `the road is drawn (${(road * 100).toFixed(0)} % grey in the middle)`);
    check(sea > 0.3, `the sea is drawn (${(sea * 100).toFixed(0)} % blue at the side)`);
    check(car > 0.01, `the car is drawn (${(car * 100).toFixed(1)} % red)`);
    check(playing.prefs.display_index === 1, `the start saved display_index (${JSON.stringify(playing.prefs)})`);

    // The saved value comes back from the browser's storage after a reload.
    await session.waitFor('Module.seasideSaved > 0 && !Module.seasideSyncing', 'the save to be flushed', 10);
    await session.evaluate('window.beforeReload = true');
    await session.send('Page.reload', { ignoreCache: true });
    await session.waitFor(`!window.beforeReload && ${started}`, 'the first frames after the reload');
    const reloaded = await status(session);
    check(reloaded.prefs.display_index === 1, `after a reload the saved values are ${JSON.stringify(reloaded.prefs)}`);
} catch (error) {
    check(false, error.message);
} finally {
    await browser.close();
}
if (failures) {
    console.log(session.console.join('\n'));
    process.exit(1);
}
