#!/usr/bin/env python3
"""Packs the browser build's files: pictures that compress, fonts cut to the letters the texts
use, and the split into a first load (what the first screen needs) and a later one.

  web-pack.py pack --native-assets DIR --source-assets DIR --src DIR --first LIST \
                   --font DEST=FILE ... --pngquant PROGRAM --out DIR
      out/first/   the first load's tree, as the page's file system holds it (emcc preloads it)
      out/rummy-later.data, out/rummy-later.json   the later load: the files one after another,
                   and where each one is
  web-pack.py manifest --web-dir DIR --limit BYTES
      writes DIR/load.json (the files of the first and the later load, their sizes and their
      gzip'd sizes) and fails when the first load's gzip'd bytes are over BYTES.

The pictures are quantised to a palette (pngquant) unless that leaves them far from the drawn
ones; results are kept in out/cache by the drawn file's hash, so only a changed picture costs
time. The fonts keep every letter of every text (screen texts, data files, the sources'
literals), the whole Devanagari and Gujarati blocks and the Latin letters a typed name may hold,
with all their layout features, so shaping is what the full face gives; a text letter a face had
and its cut lost fails the build.
"""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Letters a typed name may hold beyond the texts': Latin with its accents, both Indian blocks,
# the joiners that shape them, and the dotted circle HarfBuzz shows a lone vowel sign on.
TYPED = [(0x20, 0x7E), (0xA0, 0x17F), (0x900, 0x97F), (0xA80, 0xAFF), (0x200C, 0x200D),
         (0x25CC, 0x25CC), (0x20B9, 0x20B9)]
# Under this (decibels) a quantised picture is too far from the drawn one and stays as drawn.
MIN_QUALITY = "85-98"


def fail(message):
    print("web-pack: " + message, file=sys.stderr)
    sys.exit(1)


def text_letters(source_assets, src):
    """Every text the game can show, as (where, text) pairs."""
    texts = []
    table = os.path.join(source_assets, "localization", "strings.tsv")
    with open(table, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            cols = line.rstrip("\n").split("\t")
            for text in cols[1:]:
                texts.append((f"{table}:{n}", text.replace("\\n", "\n")))

    def strings_of(value, where):
        if isinstance(value, str):
            texts.append((where, value))
        elif isinstance(value, dict):
            for k, v in value.items():
                strings_of(k, where)
                strings_of(v, where)
        elif isinstance(value, list):
            for v in value:
                strings_of(v, where)

    for root, _, files in os.walk(source_assets):
        for name in sorted(files):
            if name.endswith(".json"):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    strings_of(json.load(f), path)
    # The sources' own texts (toasts, marks, log lines): their letters as written and as
    # \u escapes. Comments come along; a few letters more cost nothing.
    escape = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    body = f.read()
                letters = "".join(c for c in body if ord(c) > 0x7E)
                letters += "".join(chr(int(a or b, 16)) for a, b in escape.findall(body))
                if letters:
                    texts.append((path, letters))
    return texts


def subset_fonts(fonts, texts, out_dir):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    wanted = set()
    for _, text in texts:
        wanted.update(ord(c) for c in text)
    for lo, hi in TYPED:
        wanted.update(range(lo, hi + 1))
    wanted = {u for u in wanted if u >= 0x20}
    lost = []
    for dest, src in fonts:
        target = os.path.join(out_dir, dest)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        options = subset.Options()
        options.layout_features = ["*"]  # every feature: conjuncts and vowel signs as the face has them
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.glyph_names = False
        font = TTFont(src)
        had = set(font.getBestCmap())
        sub = subset.Subsetter(options)
        sub.populate(unicodes=sorted(wanted & had))
        sub.subset(font)
        font.save(target)
        kept = set(TTFont(target).getBestCmap())
        for where, text in texts:
            for c in set(text):
                if ord(c) >= 0x20 and ord(c) in had and ord(c) not in kept:
                    lost.append(f"{where}: U+{ord(c):04X} '{c}' is in {src} but not in its cut")
        print(f"web-pack: {dest}: {os.path.getsize(src)} -> {os.path.getsize(target)} bytes, "
              f"{len(kept)} letters")
    if lost:
        fail("the cut fonts lack letters the texts use:\n  " + "\n  ".join(sorted(set(lost))[:40]))
    # A letter no face has is drawn as a box on the desktop too; say so, but it is no fault here.
    faces = set()
    for dest, _ in fonts:
        faces |= set(TTFont(os.path.join(out_dir, dest)).getBestCmap())
    missing = sorted({c for _, t in texts for c in t if ord(c) >= 0x20 and ord(c) not in faces
                      and not (0xFE00 <= ord(c) <= 0xFE0F)})
    if missing:
        print("web-pack: note: no face has " + " ".join(f"U+{ord(c):04X}" for c in missing))


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def quantise(pngquant, src, cache_dir):
    """The picture to ship for `src`: its quantised copy, or itself when that would not do."""
    key = os.path.join(cache_dir, file_hash(src)[:32] + ".png")
    if os.path.exists(key):
        return key
    tmp = key + ".tmp"
    r = subprocess.run([pngquant, "--quality", MIN_QUALITY, "--skip-if-larger", "--strip",
                        "--force", "--output", tmp, src], capture_output=True)
    if r.returncode == 0 and os.path.exists(tmp):
        os.replace(tmp, key)
    elif r.returncode in (98, 99):  # larger, or below the quality floor: keep it as drawn
        shutil.copyfile(src, tmp)
        os.replace(tmp, key)
    else:
        fail(f"pngquant failed on {src}: {r.stderr.decode(errors='replace').strip()}")
    return key


def in_first(page, patterns):
    """Whether `page` is in the first load: fnmatch's * crosses '/', so a pattern matches only
    paths with as many parts as itself."""
    return any(page.count("/") == p.count("/") and fnmatch.fnmatchcase(page, p) for p in patterns)


def pack(args):
    out = args.out
    cache = os.path.join(out, "cache")
    os.makedirs(cache, exist_ok=True)
    tree = {}  # page path -> file to ship

    pictures = []
    for root, dirs, files in os.walk(args.native_assets):
        dirs.sort()
        for name in sorted(files):
            src = os.path.join(root, name)
            rel = os.path.relpath(src, args.native_assets)
            # The contact sheets are for people, the stamps for the build.
            if name.startswith(".") or name.endswith(("sheet.png", ".tmp", ".part")):
                continue
            page = "/assets/" + rel.replace(os.sep, "/")
            if name.endswith(".png"):
                pictures.append((page, src))
            else:
                tree[page] = src
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for page, shipped in zip([p for p, _ in pictures],
                                 pool.map(lambda ps: quantise(args.pngquant, ps[1], cache),
                                          pictures)):
            tree[page] = shipped
    drawn = sum(os.path.getsize(s) for _, s in pictures)
    shipped = sum(os.path.getsize(tree[p]) for p, _ in pictures)
    print(f"web-pack: {len(pictures)} pictures: {drawn} bytes drawn, {shipped} shipped")

    for root, dirs, files in os.walk(args.source_assets):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".md", ".tmp")):
                continue
            src = os.path.join(root, name)
            tree["/assets-src/" + os.path.relpath(src, args.source_assets).replace(os.sep, "/")] = src

    font_dir = os.path.join(out, "fonts")
    fonts = [tuple(f.split("=", 1)) for f in args.font]
    subset_fonts(fonts, text_letters(args.source_assets, args.src), font_dir)
    for dest, _ in fonts:
        tree["/assets-src/fonts/" + dest] = os.path.join(font_dir, dest)

    with open(args.first, encoding="utf-8") as f:
        patterns = [l.strip() for l in f if l.strip() and not l.startswith("#")]

    first_dir = os.path.join(out, "first")
    shutil.rmtree(first_dir, ignore_errors=True)
    later = []
    for page in sorted(tree):
        if in_first(page, patterns):
            dest = os.path.join(first_dir, page.lstrip("/"))
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copyfile(tree[page], dest)
        else:
            later.append(page)
    # The later load: one file, the pictures one after another, and its index.
    index = {"files": []}
    offset = 0
    data_tmp = os.path.join(out, "rummy-later.data.tmp")
    with open(data_tmp, "wb") as data:
        for page in later:
            with open(tree[page], "rb") as f:
                body = f.read()
            data.write(body)
            index["files"].append({"path": page, "offset": offset, "size": len(body)})
            offset += len(body)
    index["bytes"] = offset
    with open(data_tmp, "rb") as f:
        index["version"] = hashlib.sha256(f.read()).hexdigest()[:16]
    os.replace(data_tmp, os.path.join(out, "rummy-later.data"))
    with open(os.path.join(out, "rummy-later.json"), "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1)
    print(f"web-pack: first load {len(tree) - len(later)} files, later load {len(later)} files "
          f"({offset} bytes)")
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("packed\n")


# The page's own files that are not the game's: the first load is everything else in the folder.
LATER_FILES = ["rummy-later.data", "rummy-later.json"]


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=6, mtime=0))


def manifest(args):
    web = args.web_dir
    entries = {"first": [], "later": []}
    names = []
    for root, dirs, files in os.walk(web):
        dirs.sort()
        names += [os.path.relpath(os.path.join(root, f), web).replace(os.sep, "/")
                  for f in sorted(files)]
    for name in names:
        path = os.path.join(web, name)
        # Not listed: this list itself and the service worker, which names every file (the
        # browser checks the worker for updates on its own).
        if name in ("load.json", "sw.js") or name.endswith(".tmp") or name.startswith("."):
            continue
        part = "later" if name in LATER_FILES else "first"
        entries[part].append({"url": name, "bytes": os.path.getsize(path),
                              "gzip": gzipped(path)})
    for name in LATER_FILES:
        if not any(e["url"] == name for e in entries["later"]):
            fail(f"{web}/{name} is missing")
    h = hashlib.sha256()
    for part in ("first", "later"):
        for e in entries[part]:
            h.update(e["url"].encode())
            with open(os.path.join(web, e["url"]), "rb") as f:
                h.update(hashlib.sha256(f.read()).digest())
    first_gzip = sum(e["gzip"] for e in entries["first"])
    doc = {
        "version": h.hexdigest()[:16],
        # The first load: fetched before the menu. The later load: fetched by the game once the
        # menu is up (web/pre.js), then kept like the first.
        "first": entries["first"],
        "later": entries["later"],
        "firstGzip": first_gzip,
        "laterGzip": sum(e["gzip"] for e in entries["later"]),
        "firstLimit": args.limit,
    }
    tmp = os.path.join(web, "load.json.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
    os.replace(tmp, os.path.join(web, "load.json"))
    print(f"web-pack: first load {first_gzip} bytes gzip'd (limit {args.limit}), "
          f"later load {doc['laterGzip']}")
    for e in entries["first"]:
        print(f"  first  {e['url']}: {e['bytes']} -> {e['gzip']}")
    for e in entries["later"]:
        print(f"  later  {e['url']}: {e['bytes']} -> {e['gzip']}")
    if first_gzip > args.limit:
        fail(f"the first load is {first_gzip} bytes gzip'd, over its limit of {args.limit}: "
             "move what the first screen does not need to the later load (web/first-load.txt)")


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("pack")
    a.add_argument("--native-assets", required=True)
    a.add_argument("--source-assets", required=True)
    a.add_argument("--src", required=True)
    a.add_argument("--first", required=True)
    a.add_argument("--font", action="append", default=[])
    a.add_argument("--pngquant", default="pngquant")
    a.add_argument("--out", required=True)
    a.add_argument("--stamp")
    a.add_argument("--jobs", type=int, default=4)
    m = sub.add_parser("manifest")
    m.add_argument("--web-dir", required=True)
    m.add_argument("--limit", type=int, required=True)
    args = p.parse_args()
    pack(args) if args.cmd == "pack" else manifest(args)


if __name__ == "__main__":
    main()
