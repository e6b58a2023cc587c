#!/usr/bin/env python3
"""Counts the includes of src/ that run against the folder layering.

Usage: tools/include_layers.py [REPO] [-v]   (-v lists each include counted)

An include "folder/..." in src/<own>/ runs upward when folder's layer lies above own's (the
layers as in the style rules, folders of one layer side by side). Inside one folder an include
counts as base-to-subclass when a class declared in the included header derives, directly or
further down, from a class that the including file's own header pair declares. Prints one line
per folder, then the totals."""
import os, re, sys, collections

LAYERS = [["foundation", "localisation", "export"], ["ids", "definitions"], ["model", "containers"],
          ["network"], ["protocols"], ["live", "modules"], ["compiler", "devices", "controls"],
          ["gui", "drawing", "dialogs", "systemview", "editors"], ["app"]]
LAYER = {f: i for i, group in enumerate(LAYERS) for f in group}

root = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
CLASS = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
MACRO = re.compile(r'^\s*#\s*define(?:[^\n]*\\\n)*[^\n]*', re.M)

files = {}
for d, _, names in os.walk(root):
    for n in names:
        if n.endswith((".h", ".cpp", ".hpp")):
            p = os.path.join(d, n)
            with open(p, encoding="utf-8", errors="replace") as fh:
                files[os.path.relpath(p, root)] = MACRO.sub("", COMMENT.sub("", fh.read()))

declared = collections.defaultdict(set)   # header -> classes declared with a base list or body
bases = collections.defaultdict(set)      # class -> direct bases
for rel, text in files.items():
    for m in CLASS.finditer(text):
        name, baselist = m.group(1), m.group(2)
        declared[rel].add(name)
        for b in re.split(r",(?![^<]*>)", baselist):
            b = re.sub(r"<.*", "", b)
            words = [w for w in re.findall(r"[\w:]+", b) if w not in ("public", "protected", "private", "virtual")]
            if words:
                bases[name].add(words[-1].split("::")[-1])
    for m in re.finditer(r'\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?\{', text):
        declared[rel].add(m.group(1))

def ancestors(c, seen=None):
    seen = set() if seen is None else seen
    for b in bases.get(c, ()):
        if b not in seen:
            seen.add(b)
            ancestors(b, seen)
    return seen

up = collections.Counter(); down = collections.Counter(); sub = collections.Counter()
details = collections.defaultdict(list)
for rel, text in sorted(files.items()):
    own = rel.split(os.sep)[0]
    if own not in LAYER:
        continue
    stem = os.path.splitext(rel)[0]
    mine = declared.get(stem + ".h", set()) | declared.get(rel, set())
    for inc in INCLUDE.findall(text):
        target = inc.split("/")[0]
        if target not in LAYER or "/" not in inc:
            continue
        if LAYER[target] > LAYER[own]:
            up[own] += 1
            details[own].append(f"  {rel} -> {inc}")
        elif target == own and inc in files and not inc.startswith(stem + "."):
            if any(mine & ancestors(c) for c in declared.get(inc, ())):
                sub[own] += 1
                details[own].append(f"  {rel} -> {inc} (base to subclass)")

verbose = "-v" in sys.argv
for f in sorted(LAYER, key=lambda f: (LAYER[f], f)):
    print(f"{f:13} upward {up[f]:3}  base-to-subclass {sub[f]:3}")
    if verbose:
        for line in details[f]:
            print(line)
print(f"{'total':13} upward {sum(up.values()):3}  base-to-subclass {sum(sub.values()):3}")
