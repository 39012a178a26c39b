#!/usr/bin/env python3
"""Cuts the labels' font down to the characters the game draws, for the build tree.

The characters: printable ASCII, which the texts the game puts together while it runs (level numbers, counts,
percentages) are made of, and every other character in a "text" of the scene, prefab and panel files or in a
string of the code.

  fontsubset.py --pyftsubset PROGRAM --fonts DIR --licence FILE --out DIR --texts DIR... --sources DIR...
                --font FONT [--font FONT...]
writes OUT/FONT for each FONT of DIR, OUT/glyphs.txt (the characters kept) and OUT/LICENSE (a copy of FILE).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

PRINTABLE_ASCII = {chr(code) for code in range(0x20, 0x7F)}
# Strings and character literals of C++, and the comments around them; the scene files' comments are the same.
CPP_TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.DOTALL)


def files_under(folders, suffixes):
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if name.endswith(suffixes):
                    yield os.path.join(root, name)


def texts_in(value):
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "text" and isinstance(item, str):
                yield item
            else:
                yield from texts_in(item)
    elif isinstance(value, list):
        for item in value:
            yield from texts_in(item)


def without_comments(text):
    return CPP_TOKEN.sub(lambda token: token[0] if token[0][0] in "\"'" else " ", text)


def characters(text_folders, source_folders):
    kept = set(PRINTABLE_ASCII)
    for path in files_under(text_folders, (".json",)):
        with open(path, encoding="utf-8") as f:
            for text in texts_in(json.loads(without_comments(f.read()))):
                kept.update(c for c in text if c.isprintable())
    for path in files_under(source_folders, (".cpp", ".h")):
        with open(path, encoding="utf-8") as f:
            for token in CPP_TOKEN.findall(f.read()):
                if token[0] in "\"'":
                    kept.update(c for c in token[1:-1] if c.isprintable())
    return "".join(sorted(kept))


def replace(path, write):
    partial = path + ".part"
    write(partial)
    os.replace(partial, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pyftsubset", required=True)
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--texts", nargs="+", default=[])
    parser.add_argument("--sources", nargs="+", default=[])
    parser.add_argument("--font", action="append", required=True)
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    glyphs = os.path.join(args.out, "glyphs.txt")
    chars = characters(args.texts, args.sources)

    def write_glyphs(path):
        with open(path, "w", encoding="utf-8") as f:
            f.write(chars + "\n")

    replace(glyphs, write_glyphs)
    for font in args.font:
        def subset(path, font=font):
            # Every name record is kept: the font's copyright and licence notices travel with it.
            subprocess.run([args.pyftsubset, os.path.join(args.fonts, font), "--text-file=" + glyphs,
                            "--output-file=" + path, "--name-IDs=*", "--notdef-outline",
                            "--drop-tables+=FFTM"], check=True)
        replace(os.path.join(args.out, font), subset)
    replace(os.path.join(args.out, "LICENSE"), lambda path: shutil.copyfile(args.licence, path))
    return 0


if __name__ == "__main__":
    sys.exit(main())
