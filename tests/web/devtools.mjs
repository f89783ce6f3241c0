// A small DevTools-protocol client for the page tests: starts headless Chromium (software WebGL 2
// through SwiftShader), talks to one page over the protocol's WebSocket, and decodes its PNG
// screenshots. Uses Node's own WebSocket (node --experimental-websocket on Node 20), else the `ws`
// package from SEASIDE_WS_MODULE (tests/web/web_test.sh installs it into the web cache).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const Socket = globalThis.WebSocket ?? (await import(process.env.SEASIDE_WS_MODULE)).WebSocket;

export async function launch({ width, height, profile }) {
    const folder = profile ?? mkdtempSync(join(tmpdir(), 'seaside-chromium-'));
    const browser = spawn(process.env.CHROMIUM ?? 'chromium', [
        '--headless=new', '--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
        '--autoplay-policy=user-gesture-required', `--user-data-dir=${folder}`,
        `--window-size=${width},${height}`, '--remote-debugging-port=0', 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    browser.stderr.on('data', () => {});
    const portFile = join(folder, 'DevToolsActivePort');
    for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
    if (!existsSync(portFile)) throw new Error('chromium did not start its DevTools server');
    const [port] = readFileSync(portFile, 'utf8').split('\n');
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((t) => t.type === 'page');
    const session = await Session.open(page.webSocketDebuggerUrl);
    return {
        session,
        // Asks the browser to quit, then ends its process group (helpers included).
        async close() {
            const exited = new Promise((done) => browser.once('exit', done));
            await Promise.race([session.send('Browser.close').catch(() => {}), sleep(2000)]);
            session.close();
            await Promise.race([exited, sleep(3000)]);
            try { process.kill(-browser.pid, 'SIGKILL'); } catch { /* already gone */ }
            if (!profile) rmSync(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        },
    };
}

export class Session {
    static open(url) {
        return new Promise((done, fail) => {
            const socket = new Socket(url);
            socket.onopen = () => done(new Session(socket));
            socket.onerror = (event) => fail(new Error('DevTools socket: ' + event.message));
        });
    }
    constructor(socket) {
        this.socket = socket;
        this.next = 1;
        this.pending = new Map();
        this.console = [];
        socket.onmessage = (event) => {
            const message = JSON.parse(event.data);
            if (message.id && this.pending.has(message.id)) {
                const { done, fail } = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (message.error) fail(new Error(message.error.message)); else done(message.result);
            } else if (message.method === 'Runtime.consoleAPICalled') {
                this.console.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
            } else if (message.method === 'Runtime.exceptionThrown') {
                this.console.push('exception: ' + message.params.exceptionDetails.exception?.description);
            }
        };
    }
    send(method, params = {}) {
        const id = this.next++;
        this.socket.send(JSON.stringify({ id, method, params }));
        return new Promise((done, fail) => this.pending.set(id, { done, fail }));
    }
    async evaluate(expression) {
        const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
        if (result.exceptionDetails) throw new Error(result.exceptionDetails.exception?.description ?? expression);
        return result.result.value;
    }
    // Polls `expression` until it is truthy.
    async waitFor(expression, what, seconds = 60) {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const value = await this.evaluate(expression).catch(() => undefined);
            if (value) return value;
            if (Date.now() > until) throw new Error(`timed out waiting for ${what}\n${this.console.join('\n')}`);
            await sleep(100);
        }
    }
    async tap(x, y) {
        const point = [{ x, y, id: 1 }];
        await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
        await sleep(120);
        await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }
    close() { this.socket.close(); }
}

// 8-bit RGB or RGBA, non-interlaced PNG (what Chromium writes) to { width, height, rgba }.
export function decodePng(png) {
    let at = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (at < png.length) {
        const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
        const body = png.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0); height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit non-interlaced PNG');
            channels = { 2: 3, 6: 4 }[body[9]];
            if (!channels) throw new Error('only RGB or RGBA PNG');
        } else if (type === 'IDAT') data.push(body);
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? line[i - channels] : 0, up = previous[i];
            const upLeft = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = left;
            else if (filter === 2) add = up;
            else if (filter === 3) add = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            line[i] = (line[i] + add) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            const to = (y * width + x) * 4, from = x * channels;
            rgba[to] = line[from]; rgba[to + 1] = line[from + 1]; rgba[to + 2] = line[from + 2];
            rgba[to + 3] = channels === 4 ? line[from + 3] : 255;
        }
        previous = line;
    }
    return { width, height, rgba };
}
