#!/usr/bin/env bash
# Writes the files generated from the registry that editors and readers use: the reference pages
# under docs/kit and the JSON Schemas the editor settings point at. Run it after changing a
# component's or an asset's fields, entry points or hints, or the sample content's assets; the
# tests fail while these files are stale. Uses the release build (SEASIDE=path for another one).
set -euo pipefail
cd "$(dirname "$0")/.."
seaside=${SEASIDE:-build/release/app/seaside}
"$seaside" docs docs/kit
"$seaside" schema content/build.json > content/seaside.schema.json
"$seaside" schema content/kit/build.json > content/kit/seaside.schema.json
"$seaside" schema --tests > content/tests/level-test.schema.json
echo "authoring-files: docs/kit and the schemas of content/, content/kit/ and content/tests/ are current"
