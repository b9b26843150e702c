#!/usr/bin/env python3
"""Fails when an include crosses a layer the wrong way.

The layers, what each may include and which third-party headers it may use are read from the
table under "## Layers" in docs/ARCHITECTURE.md, so the document and the check cannot drift
apart. Every source file outside tests/ and bench/ must belong to a layer; an include of the
project's own headers must name a file of the same layer or of one the layer may include; an
include in angle brackets must be a standard header (no dot, no slash: <vector>, <cstdint>) or
start with one of the layer's third-party prefixes.

Usage: scripts/check-layers.py [repository root]   (exit 0: clean, 1: violations, 2: bad table)
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp"}
UNCHECKED_FOLDERS = ("tests/", "bench/", "build/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_layers(document: pathlib.Path):
    """The rows of the layer table: name -> (folders, may-include names, third-party prefixes)."""
    lines = document.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index("## Layers")
    except ValueError:
        sys.exit(f"{document}: no '## Layers' section")
    layers = {}
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("| `"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 4:
            sys.exit(f"{document}: a layer row needs four cells: {line}")
        names = lambda cell: re.findall(r"`([^`]+)`", cell)
        name = names(cells[0])[0]
        layers[name] = (names(cells[1]), names(cells[2]), names(cells[3]))
    if not layers:
        sys.exit(f"{document}: the layer table under '## Layers' is empty")
    for name, (_, uses, _) in layers.items():
        for used in uses:
            if used not in layers:
                sys.exit(f"{document}: layer {name} may include {used}, which is no layer")
    return layers


def layer_of(path: str, folders_by_layer):
    """The layer whose folder holds the path most closely (platform/core before platform/)."""
    best, best_length = None, -1
    for name, folders in folders_by_layer.items():
        for folder in folders:
            prefix = folder.rstrip("/") + "/"
            if path.startswith(prefix) and len(prefix) > best_length:
                best, best_length = name, len(prefix)
    return best


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    layers = read_layers(root / "docs" / "ARCHITECTURE.md")
    folders_by_layer = {name: folders for name, (folders, _, _) in layers.items()}
    problems = []
    for file in sorted(root.rglob("*")):
        relative = file.relative_to(root).as_posix()
        if file.suffix not in SOURCE_SUFFIXES or relative.startswith(UNCHECKED_FOLDERS) or "/." in "/" + relative:
            continue
        own = layer_of(relative, folders_by_layer)
        if own is None:
            problems.append(f"{relative}: belongs to no layer of docs/ARCHITECTURE.md")
            continue
        _, uses, third_party = layers[own]
        reachable = {own, *uses}
        for number, line in enumerate(file.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, header = match.groups()
            where = f"{relative}:{number}: {own} includes {header}"
            if bracket == "<":
                standard = "." not in header and "/" not in header
                if not standard and not any(header.startswith(prefix) for prefix in third_party):
                    problems.append(f"{where}, a third-party header it may not use")
                continue
            target = layer_of(header, folders_by_layer)
            if target is None:
                if not (file.parent / header).exists():
                    problems.append(f"{where}, which belongs to no layer")
            elif target not in reachable:
                problems.append(f"{where} of layer {target}, which it may not include")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) cross a layer the wrong way; see docs/ARCHITECTURE.md, Layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
