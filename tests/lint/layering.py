#!/usr/bin/env python3
"""Fails, naming the file and the line, when a library of src/ includes a
header it may not use. The rules are those of docs/ARCHITECTURE.md:

- Each library (tavlin_library in a folder's CMakeLists.txt) includes
  headers only of the libraries it links, directly or through the libraries
  it links, and of the outside libraries among them (Qt's modules, ICU,
  libical, nlohmann_json, the X11 keyboard libraries). A header of a library
  that is not linked would build only by luck of another library's link.
- The folders form layers in this order; a folder uses only those before it.
- keybindings uses the platform alone.
- The implementations behind the platform's interfaces (the vdir and
  in-memory event stores, the vCard contacts, GeoClue, the hot-key backends,
  the place services) are wired together by app and devmodes alone: every
  other folder reaches them through an interface (mcp reaches the reminders
  through store).
- The program's entry (src/app/main.cpp) may use every folder.
- src/panel is widget-free: outside src/panel/widgets it includes nothing
  of panel/widgets (and no Qt Widgets header: panel_without_widgets checks
  that).

Usage: layering.py <source root> [<Qt's include folder>]
"""

import pathlib
import re
import sys

PLATFORM = ["platform/core", "platform/datedetector", "platform/eventstore", "platform/net",
            "platform/model", "platform/places", "platform/desktop", "platform/alarms"]
LAYERS = PLATFORM + ["parsing", "store", "mcp", "rows", "panel", "keybindings", "preferences", "app", "devmodes"]

# What a folder may include besides itself, where it is not every layer before it.
ONLY = {"keybindings": set(PLATFORM)}

IMPLEMENTATIONS = {
    "platform/eventstore/VdirEventStore.h",
    "platform/eventstore/MemoryEventStore.h",
    "platform/places/VCardContacts.h",
    "platform/desktop/LocationGeoClue.h",
    "platform/desktop/X11HotKeyBackend.h",
    "platform/places/PhotonMapSearch.h",
    "platform/places/NominatimGeocoder.h",
    "platform/places/TileMapSnapshotter.h",
    "platform/desktop/PortalHotKeyBackend.h",
    "platform/model/LocalLanguageModel.h",
}
WIRING = set(PLATFORM) | {"app", "devmodes"}

# The program's entry is no library: it puts every layer together.
PROGRAMS = {"app/main.cpp"}

# The outside libraries, by the first folder of their headers.
OUTSIDE = {"unicode": "PkgConfig::ICU", "libical": "PkgConfig::LIBICAL", "nlohmann": "nlohmann_json::nlohmann_json",
           "xcb": "PkgConfig::X11_KEYS", "xkbcommon": "PkgConfig::X11_KEYS"}
QT_MODULES = ["Core", "Gui", "Widgets", "DBus", "Network"]
# Linking a Qt module links what it is built on.
QT_BASES = {"Qt6::Gui": {"Qt6::Core"}, "Qt6::Widgets": {"Qt6::Gui", "Qt6::Core"},
            "Qt6::DBus": {"Qt6::Core"}, "Qt6::Network": {"Qt6::Core"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY = re.compile(r"tavlin_library\(\s*(\w+)(.*?)\)", re.S)


def libraries(source):
    """Each library's folder (relative to source) and the targets it links."""
    found = {}
    for cmake in source.rglob("CMakeLists.txt"):
        text = re.sub(r"#[^\n]*", "", cmake.read_text(encoding="utf-8"))
        for match in LIBRARY.finditer(text):
            body = match.group(2)
            depends = body.split("DEPENDS", 1)[1].split() if "DEPENDS" in body else []
            folder = cmake.parent.relative_to(source).as_posix()
            found[match.group(1)] = (folder, depends)
    return found


def linked(name, found, seen=None):
    """Every target `name` links, through the libraries it links."""
    seen = set() if seen is None else seen
    for target in found[name][1]:
        if target in seen:
            continue
        seen.add(target)
        seen |= QT_BASES.get(target, set())
        if target in found:
            linked(target, found, seen)
    return seen


def folder_of(header, folders):
    """The library folder a project header belongs to: the longest match."""
    best = None
    for folder in folders:
        if header.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def layer_of(folder):
    for layer in sorted(LAYERS, key=len, reverse=True):
        if folder == layer or folder.startswith(layer + "/"):
            return layer
    return None


def qt_module(header, qt_include):
    if qt_include is None or "/" in header:
        return None
    for module in QT_MODULES:
        if (qt_include / f"Qt{module}" / header).exists():
            return f"Qt6::{module}"
    return None


def outside_target(header, qt_include):
    first = header.split("/", 1)[0]
    if "/" in header and first in OUTSIDE:
        return OUTSIDE[first]
    return qt_module(header, qt_include)


def allowed(layer):
    return ONLY.get(layer, set(LAYERS[:LAYERS.index(layer)])) | {layer}


def problems(source, qt_include=None):
    found = libraries(source)
    by_folder = {folder: name for name, (folder, _) in found.items()}
    for name, (folder, _) in sorted(found.items()):
        layer = layer_of(folder)
        if layer is None:
            yield f"{source / folder}: a library of src/ that is in no layer; add it to docs/ARCHITECTURE.md and {__file__}"
            continue
        links = linked(name, found) | {name}
        sub_folders = [f for f in by_folder if f != folder and f.startswith(folder + "/")]
        for path in sorted((source / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(source).as_posix()
            if relative in PROGRAMS or any(relative.startswith(f + "/") for f in sub_folders):
                continue
            widget_free = layer == "panel" and not relative.startswith("panel/widgets/")
            lines = path.read_text(encoding="utf-8").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quote, header = match.groups()
                where = f"{path}:{number}: includes {header}"
                if quote == "<":
                    target = outside_target(header, qt_include)
                    if target and target not in links:
                        yield f"{where}: {name} does not link {target}"
                    continue
                used_folder = folder_of(header, by_folder)
                if used_folder is None:
                    continue
                used = layer_of(used_folder)
                if used not in allowed(layer):
                    order = "the platform only" if layer in ONLY else "only the layers before it"
                    yield f"{where}: {layer} may use {order} (docs/ARCHITECTURE.md)"
                elif by_folder[used_folder] not in links:
                    yield f"{where}: {name} does not link {by_folder[used_folder]}"
                elif header in IMPLEMENTATIONS and layer not in WIRING:
                    yield f"{where}: only app and devmodes wire in an implementation; {layer} uses its interface"
                elif widget_free and header.startswith("panel/widgets/"):
                    yield f"{where}: src/panel is widget-free (widgets go in src/panel/widgets)"
    for folder in sorted(p for p in source.iterdir() if p.is_dir()):
        relative = folder.relative_to(source).as_posix()
        if layer_of(relative) is None and relative != "platform":
            yield f"{folder}: a folder of src/ that is in no layer; add it to docs/ARCHITECTURE.md and {__file__}"


def main():
    source = pathlib.Path(sys.argv[1])
    qt_include = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    found = list(problems(source, qt_include))
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
