#!/usr/bin/python3
"""Prints the characters the game can draw, for cutting its fonts down to them in the browser build:
   tools/font_glyphs.py FOLDER... > glyphs.txt
Every character of the printable ASCII range (numbers, scores, names typed by a script), and every other
character that appears in a string literal of the C++ sources or in a data file of the given folders."""
import pathlib
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def characters(folder):
    for path in sorted(pathlib.Path(folder).rglob('*')):
        if path.suffix in ('.cpp', '.h'):
            for literal in LITERAL.findall(path.read_text(encoding='utf-8')):
                yield from literal
        elif path.suffix == '.json':
            yield from path.read_text(encoding='utf-8')


def main(folders):
    glyphs = {chr(c) for c in range(0x20, 0x7f)}
    for folder in folders:
        glyphs.update(c for c in characters(folder) if c.isprintable())
    sys.stdout.write(''.join(sorted(glyphs)) + '\n')


if __name__ == '__main__':
    main(sys.argv[1:])
