#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets from the sample content.

content/: each input is a small build, its files separated by NUL bytes (the manifest, a scene, a
template, an asset file; fuzz/content_fuzzer.cpp): the sample manifest as it is, each scene of the
content as the build's only scene, each template instanced by a scene, each asset file beside the
sample's assets.
replay/: every replay file of the content and the tests.

Usage: make_corpus.py SOURCE_DIR OUT_DIR
"""
import hashlib
import pathlib
import shutil
import sys

MANIFEST = '{ "format": 1, "scenes": ["scenes/fuzz.scene.json"], "assets": ["assets/"] }'
INSTANCE_SCENE = '{ "format": 1, "objects": [ { "template": "templates/fuzz.json", "id": "instance" } ] }'
EMPTY_SCENE = '{ "format": 1, "objects": [] }'


def write(folder: pathlib.Path, data: bytes) -> None:
    # Named by content, as libFuzzer names its own finds.
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def build(*parts: str) -> bytes:
    return b"\0".join(part.encode() if isinstance(part, str) else part for part in parts)


def main() -> None:
    source = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    content_dir, replay_dir = out / "content", out / "replay"
    for folder in (content_dir, replay_dir):
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)

    content = source / "content"
    write(content_dir, (content / "build.json").read_bytes())
    for scene in sorted(content.rglob("*.scene.json")):
        write(content_dir, build(MANIFEST, scene.read_text()))
    for template in sorted((content / "templates").glob("*.json")):
        write(content_dir, build(MANIFEST, INSTANCE_SCENE, template.read_text()))
    for assets in sorted(content.rglob("*.asset.json")):
        write(content_dir, build(MANIFEST, EMPTY_SCENE, "", assets.read_text()))

    for replay in sorted(list(content.rglob("*.replay")) + list((source / "tests").rglob("*.replay"))):
        write(replay_dir, replay.read_bytes())


if __name__ == "__main__":
    main()
