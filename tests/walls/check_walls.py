#!/usr/bin/env python3
"""Holds every source file's includes to what its target links.

Reads the link map that cmake/link_map.cmake writes (each target's folder,
sources and the project's targets it links) and every `#include "..."` of
every source, and fails, saying what to change in which CMakeLists.txt, when:
- a source includes a header of a library its target does not link: our
  libraries and programs (src/, tools/) link it themselves, PUBLIC when one of
  the library's own headers includes it; tests, benchmarks and fuzz targets
  may have it through what they link;
- a library or program (src/, tools/) links one of ours that none of its
  sources includes, or links PUBLIC one that none of its headers includes;
- a source of src/ includes a header of a module of src/ that its module may
  not use (ARROWS);
- an include names a header that two files of the tree answer to, or a header
  no target lists outside the includer's own folder.

  check_walls.py ROOT LINK_MAP
"""

import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
WALLED = ("src/", "tools/")  # folders whose targets link exactly what they include
SKIPPED_DIRS = {".git"}

# The arrows between the modules of src/: app uses keyword_search,
# side_by_side and scripture; keyword_search and side_by_side use scripture; they use helpers, windows and
# platform; helpers uses platform's text files; windows uses platform;
# platform uses nothing of ours; nothing but main() uses app. A core/ part
# needs Qt Core alone, so it uses core/ parts and helpers only. A module's
# own core/ part is always in reach.
ARROWS = {
    "platform/core": set(),
    "platform": {"platform/core"},
    "windows": {"platform", "platform/core"},
    "helpers": {"platform/core"},
    "scripture/core": {"platform/core", "helpers"},
    "scripture": {"scripture/core", "windows", "helpers", "platform", "platform/core"},
    "keyword_search/core": {"scripture/core", "platform/core", "helpers"},
    "keyword_search": {"keyword_search/core", "scripture", "scripture/core", "windows", "helpers", "platform",
                       "platform/core"},
    "side_by_side": {"scripture", "scripture/core", "windows", "helpers", "platform", "platform/core"},
    "app/core": {"keyword_search/core", "scripture/core", "helpers", "platform/core"},
    "app": {"app/core", "keyword_search", "keyword_search/core", "side_by_side", "scripture", "scripture/core",
            "windows", "helpers", "platform", "platform/core"},
}


class Target:
    def __init__(self, name, kind, folder):
        self.name = name
        self.kind = kind
        self.folder = folder
        self.sources = []
        self.links = {}  # library -> "public" | "private" | "interface"


def read_map(path):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "target":
                targets[fields[1]] = Target(fields[1], fields[2], os.path.realpath(fields[3]))
            elif fields[0] == "source":
                targets[fields[1]].sources.append(os.path.realpath(fields[2]))
            elif fields[0] == "link":
                targets[fields[1]].links[fields[2]] = fields[3]
    for t in targets.values():
        t.links = {lib: how for lib, how in t.links.items() if lib in targets}
    return targets


def headers_in_tree(root):
    """Every .h file under root, build folders and .git left out."""
    found = []
    for folder, dirs, files in os.walk(root):
        if "CMakeCache.txt" in files:
            dirs[:] = []
            continue
        dirs[:] = [d for d in dirs if d not in SKIPPED_DIRS]
        found.extend(os.path.join(folder, f) for f in files if f.endswith(".h"))
    return found


class Checker:
    def __init__(self, root, targets):
        self.root = os.path.realpath(root)
        self.targets = targets
        self.owners = defaultdict(set)
        for t in targets.values():
            for s in t.sources:
                self.owners[s].add(t.name)
        self.by_suffix = defaultdict(set)
        for h in headers_in_tree(self.root):
            h = os.path.realpath(h)
            parts = h.split(os.sep)
            for i in range(len(parts)):
                self.by_suffix["/".join(parts[i:])].add(h)
        self.faults = []

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def cmakelists(self, t):
        return self.rel(os.path.join(t.folder, "CMakeLists.txt"))

    def walled(self, t):
        return (self.rel(t.folder) + "/").startswith(WALLED)

    def is_library(self, t):
        return t.kind != "EXECUTABLE"

    def resolve(self, source, name):
        """The file `#include "name"` in `source` reads, or None when it is
        not in the tree (generated, or a system header)."""
        beside = os.path.realpath(os.path.join(os.path.dirname(source), name))
        if os.path.isfile(beside):
            return beside
        candidates = self.by_suffix.get(os.path.normpath(name).replace(os.sep, "/"), set())
        if len(candidates) > 1:
            listed = {c for c in candidates if c in self.owners}
            if len(listed) == 1:
                return listed.pop()
            self.faults.append(
                '%s includes "%s", which names %s alike: give the headers names of their own'
                % (self.rel(source), name, " and ".join(sorted(self.rel(c) for c in candidates))))
            return None
        return next(iter(candidates), None)

    def home_of(self, header):
        """Where an unlisted header belongs: the library of its folder."""
        folder = os.path.dirname(header)
        homes = sorted(t.name for t in self.targets.values() if t.folder == folder and self.is_library(t))
        if not homes:
            return "the library of its folder"
        return "%s in %s" % (" or ".join(homes), self.rel(os.path.join(folder, "CMakeLists.txt")))

    def module_of(self, path):
        """The module of src/ a file belongs to ("scripture/core", "app"), or
        None outside src/."""
        parts = self.rel(path).split(os.sep)
        if len(parts) < 3 or parts[0] != "src":
            return None
        return parts[1] + "/core" if len(parts) > 3 and parts[2] == "core" else parts[1]

    def against_arrows(self, source, name, header):
        """A fault when `source` may not use the module of `header`."""
        user, used = self.module_of(source), self.module_of(header)
        if user is None or used is None or user == used or user not in ARROWS or used in ARROWS[user]:
            return False
        self.faults.append(
            '%s includes "%s" of src/%s, which src/%s may not use (it uses %s): move what both need '
            'where both may reach it' % (self.rel(source), name, used, user,
                                        ", ".join(sorted(ARROWS[user])) or "nothing of ours"))
        return True

    def closure(self, t):
        seen, todo = set(), list(t.links)
        while todo:
            lib = todo.pop()
            if lib not in seen:
                seen.add(lib)
                todo.extend(self.targets[lib].links)
        return seen

    def check(self):
        for t in sorted(self.targets.values(), key=lambda t: t.name):
            self.check_target(t)
        return self.faults

    def check_target(self, t):
        walled = self.walled(t)
        reach = set(t.links) if walled else self.closure(t)
        used, used_by_headers = set(), set()
        missing = {}  # (library, from a header) -> [(source, include)]
        for source in sorted(set(t.sources)):
            with open(source, encoding="utf-8", errors="replace") as f:
                text = f.read()
            in_header = source.endswith(".h") and self.is_library(t)
            for name in INCLUDE.findall(text):
                header = self.resolve(source, name)
                if header is None:
                    continue
                owners = self.owners.get(header, set())
                if not owners:
                    if os.path.dirname(header) != os.path.dirname(source):
                        self.faults.append(
                            '%s includes "%s" (%s), which no target lists: add it to the sources of %s'
                            % (self.rel(source), name, self.rel(header), self.home_of(header)))
                    continue
                if t.name in owners or (walled and self.against_arrows(source, name, header)):
                    continue
                have = sorted(owners & reach)
                if not have:
                    missing.setdefault((sorted(owners)[0], in_header), []).append((source, name))
                    continue
                used.update(have)
                if in_header:
                    used_by_headers.update(have)
                    private = [lib for lib in have if t.links.get(lib) != "public"]
                    if walled and len(private) == len(have):
                        lib = private[0]
                        self.faults.append(
                            '%s, a header of %s, includes "%s" of %s, which %s links PRIVATE: '
                            'link it PUBLIC, target_link_libraries(%s PUBLIC %s) in %s'
                            % (self.rel(source), t.name, name, lib, t.name, t.name, lib, self.cmakelists(t)))
        for (lib, in_header), where in sorted(missing.items()):
            (source, name), more = where[0], len(where) - 1
            self.faults.append(
                '%s includes "%s"%s of %s, which %s does not link: add %s to '
                'target_link_libraries(%s %s ...) in %s'
                % (self.rel(source), name, " (and %d more include(s))" % more if more else "", lib,
                   t.name, lib, t.name, "PUBLIC" if in_header else "PRIVATE", self.cmakelists(t)))
        if not walled:
            return
        for lib, how in sorted(t.links.items()):
            if how == "interface":
                continue
            if lib not in used:
                self.faults.append(
                    '%s links %s, whose headers none of its sources includes: remove %s from '
                    'target_link_libraries(%s ...) in %s' % (t.name, lib, lib, t.name, self.cmakelists(t)))
            elif how == "public" and lib not in used_by_headers:
                self.faults.append(
                    '%s links %s PUBLIC, though none of its headers includes one of its: link it PRIVATE, '
                    'target_link_libraries(%s PRIVATE %s) in %s' % (t.name, lib, t.name, lib, self.cmakelists(t)))


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    faults = Checker(argv[1], read_map(argv[2])).check()
    for fault in faults:
        print(fault)
    if faults:
        print("%d fault(s) in the build walls" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
