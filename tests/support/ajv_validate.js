// Validates content files against a JSON Schema (draft 2020-12) with ajv in strict mode, the way
// an editor's or a CI's validator would: prints each file's errors as JSON and any strict-mode
// warning of the schema. Exit 0 when all files are valid, 1 when one is not, 2 when the schema
// does not compile or draws a warning.
// Usage: NODE_PATH=<folder holding ajv> node ajv_validate.js SCHEMA FILE...
"use strict";
const fs = require("fs");
const Ajv2020 = require("ajv/dist/2020").default;

const warnings = [];
const logger = { log() {}, warn: (...args) => warnings.push(args.join(" ")), error: (...args) => warnings.push(args.join(" ")) };
const [schemaFile, ...files] = process.argv.slice(2);
let validate;
try {
    const ajv = new Ajv2020({ logger });
    validate = ajv.compile(JSON.parse(fs.readFileSync(schemaFile, "utf8")));
} catch (error) {
    console.log(JSON.stringify({ schemaError: String(error.message || error) }));
    process.exit(2);
}
for (const warning of warnings) console.log(JSON.stringify({ warning }));
let invalid = false;
for (const file of files) {
    const valid = validate(JSON.parse(fs.readFileSync(file, "utf8")));
    if (!valid) invalid = true;
    console.log(JSON.stringify({ file, errors: valid ? [] : validate.errors }));
}
process.exit(warnings.length > 0 ? 2 : invalid ? 1 : 0);
