// What an editor built on vscode-json-languageservice (VS Code and the editors that use its JSON
// language server) offers in a content file under a schema: for each request, the completion
// labels at the "|" in its text, or the diagnostics of its text. Prints one JSON line per request.
// Usage: NODE_PATH=<folder holding vscode-json-languageservice> node editor_completion.js SCHEMA REQUESTS.json
// where REQUESTS.json is a list of { "complete": text } and { "diagnose": text }.
"use strict";
const fs = require("fs");
const { getLanguageService } = require("vscode-json-languageservice");
const { TextDocument } = require("vscode-languageserver-textdocument");

const [schemaFile, requestsFile] = process.argv.slice(2);
const schema = JSON.parse(fs.readFileSync(schemaFile, "utf8"));
const service = getLanguageService({ schemaRequestService: async () => "{}" });
service.configure({ validate: true, schemas: [{ uri: "file:///content.schema.json", fileMatch: ["*.json"], schema }] });

async function answer(request) {
    const text = request.complete ?? request.diagnose;
    const at = text.indexOf("|");
    const document = TextDocument.create("file:///content/file.json", "json", 1, request.complete ? text.replace("|", "") : text);
    const parsed = service.parseJSONDocument(document);
    if (request.complete) {
        const list = await service.doComplete(document, document.positionAt(at), parsed);
        return { labels: list.items.map((item) => item.label.replace(/^"|"$/g, "")) };
    }
    return { diagnostics: (await service.doValidation(document, parsed)).map((d) => d.message) };
}

(async () => {
    for (const request of JSON.parse(fs.readFileSync(requestsFile, "utf8"))) console.log(JSON.stringify(await answer(request)));
})();
