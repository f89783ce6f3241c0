// Compares two run reports of `seaside play`, leaving out what depends on the machine (wall-clock
// time, the files' paths). Prints the first difference and exits 1 when they differ.
import { readFileSync } from 'node:fs';

const ignored = new Set(['realSeconds', 'build', 'prefsFile']);
const [first, second] = process.argv.slice(2).map((file) => JSON.parse(readFileSync(file, 'utf8')));

function differ(a, b, path) {
    if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null))
        return `${path}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
    if (a && typeof a === 'object') {
        const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
        for (const key of keys) {
            if (ignored.has(key)) continue;
            const found = differ(a[key], b[key], `${path}/${key}`);
            if (found) return found;
        }
        return null;
    }
    return a === b ? null : `${path}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`;
}

const found = differ(first, second, '');
if (found) {
    console.error('reports differ at ' + found);
    process.exit(1);
}
