#!/usr/bin/env python3
"""The build walls' rule (check_walls.py), run as the build runs it, on small
trees with one fault planted in each: what it must say, word for word, so that
whoever meets it knows what to change where."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_walls.py")

# Two libraries under src/, vl_a (a/a.h, a/a.cpp) and vl_b (b/b.h, b/b.cpp),
# a third one, vl_c, and a test; each case adds its own includes and links.
FILES = {
    "src/a/a.h": "#pragma once\n",
    "src/a/a.cpp": '#include "a.h"\n',
    "src/b/b.h": "#pragma once\n",
    "src/b/b.cpp": '#include "b.h"\n',
    "src/c/c.h": "#pragma once\n",
    "src/c/c.cpp": '#include "c/c.h"\n',
    "tests/b/test_b.cpp": "",
    "src/scripture/navigation.cpp": "",
    "src/keyword_search/search.h": "",
    "src/keyword_search/core/hits.cpp": "",
    "src/app/loop.h": "",
    "src/windows/main_window.h": "",
    "src/helpers/ops.h": "",
}
TARGETS = {
    "vl_a": ("STATIC_LIBRARY", "src/a", ["a.h", "a.cpp"]),
    "vl_b": ("STATIC_LIBRARY", "src/b", ["b.h", "b.cpp"]),
    "vl_c": ("STATIC_LIBRARY", "src/c", ["c.h", "c.cpp"]),
    "test_b": ("EXECUTABLE", "tests/b", ["test_b.cpp"]),
    # Modules of the program, for the arrows between them.
    "vl_scripture": ("STATIC_LIBRARY", "src/scripture", ["navigation.cpp"]),
    "vl_search": ("STATIC_LIBRARY", "src/keyword_search", ["search.h"]),
    "vl_search_core": ("STATIC_LIBRARY", "src/keyword_search/core", ["hits.cpp"]),
    "vl_app": ("STATIC_LIBRARY", "src/app", ["loop.h"]),
    "vl_windows": ("STATIC_LIBRARY", "src/windows", ["main_window.h"]),
    "vl_helpers": ("STATIC_LIBRARY", "src/helpers", ["ops.h"]),
}

CASES = [
    # (name, extra text per file, links (target, library, how), expected lines)
    ("a header includes what its library links PUBLIC",
     {"src/b/b.h": '#include "a/a.h"\n', "src/b/b.cpp": '#include "a/a.h"\n'},
     [("vl_b", "vl_a", "public")], []),
    ("a source includes a header of a library its target does not link",
     {"src/b/b.cpp": '#include "c/c.h"\n'}, [],
     ['src/b/b.cpp includes "c/c.h" of vl_c, which vl_b does not link: add vl_c to '
      'target_link_libraries(vl_b PRIVATE ...) in src/b/CMakeLists.txt']),
    ("the same, from a header of the library, and from its source too",
     {"src/b/b.h": '  #  include "c/c.h"\n', "src/b/b.cpp": '#include "c/c.h"\n'}, [],
     ['src/b/b.cpp includes "c/c.h" of vl_c, which vl_b does not link: add vl_c to '
      'target_link_libraries(vl_b PRIVATE ...) in src/b/CMakeLists.txt',
      'src/b/b.h includes "c/c.h" of vl_c, which vl_b does not link: add vl_c to '
      'target_link_libraries(vl_b PUBLIC ...) in src/b/CMakeLists.txt']),
    ("many includes of one library, one line",
     {"src/b/b.cpp": '#include "c/c.h"\n#if 1\n#include "c/c.h"\n#endif\n'}, [],
     ['src/b/b.cpp includes "c/c.h" (and 1 more include(s)) of vl_c, which vl_b does not link: add vl_c to '
      'target_link_libraries(vl_b PRIVATE ...) in src/b/CMakeLists.txt']),
    ("a header includes what its library links PRIVATE",
     {"src/b/b.h": '#include "a/a.h"\n'}, [("vl_b", "vl_a", "private")],
     ['src/b/b.h, a header of vl_b, includes "a/a.h" of vl_a, which vl_b links PRIVATE: '
      'link it PUBLIC, target_link_libraries(vl_b PUBLIC vl_a) in src/b/CMakeLists.txt']),
    ("a library reaches a header only through another library",
     {"src/b/b.cpp": '#include "a/a.h"\n#include "c/c.h"\n', "src/c/c.h": '#include "a/a.h"\n'},
     [("vl_b", "vl_c", "private"), ("vl_c", "vl_a", "public")],
     ['src/b/b.cpp includes "a/a.h" of vl_a, which vl_b does not link: add vl_a to '
      'target_link_libraries(vl_b PRIVATE ...) in src/b/CMakeLists.txt']),
    ("a module includes one the arrows do not let it use",
     {"src/scripture/navigation.cpp": '#include "keyword_search/search.h"\n#include "app/loop.h"\n',
      "src/keyword_search/core/hits.cpp": '#include "windows/main_window.h"\n#include "helpers/ops.h"\n'},
     [],
     ['src/scripture/navigation.cpp includes "keyword_search/search.h" of src/keyword_search, which '
      'src/scripture may not use (it uses helpers, platform, platform/core, scripture/core, windows): '
      'move what both need where both may reach it',
      'src/scripture/navigation.cpp includes "app/loop.h" of src/app, which src/scripture may not use '
      '(it uses helpers, platform, platform/core, scripture/core, windows): move what both need where '
      'both may reach it',
      'src/keyword_search/core/hits.cpp includes "windows/main_window.h" of src/windows, which '
      'src/keyword_search/core may not use (it uses helpers, platform/core, scripture/core): '
      'move what both need where both may reach it',
      'src/keyword_search/core/hits.cpp includes "helpers/ops.h" of vl_helpers, which vl_search_core does not '
      'link: add vl_helpers to target_link_libraries(vl_search_core PRIVATE ...) in '
      'src/keyword_search/core/CMakeLists.txt']),
    ("a test may reach a header through what it links",
     {"tests/b/test_b.cpp": '#include "a/a.h"\n#include "b/b.h"\n', "src/b/b.h": '#include "a/a.h"\n'},
     [("test_b", "vl_b", "private"), ("vl_b", "vl_a", "public")], []),
    ("a test including what nothing it links gives",
     {"tests/b/test_b.cpp": '#include "c/c.h"\n'}, [("test_b", "vl_b", "private")],
     ['tests/b/test_b.cpp includes "c/c.h" of vl_c, which test_b does not link: add vl_c to '
      'target_link_libraries(test_b PRIVATE ...) in tests/b/CMakeLists.txt']),
    ("a library links one it does not include",
     {}, [("vl_b", "vl_a", "private")],
     ['vl_b links vl_a, whose headers none of its sources includes: remove vl_a from '
      'target_link_libraries(vl_b ...) in src/b/CMakeLists.txt']),
    ("a library links PUBLIC one only its sources include",
     {"src/b/b.cpp": '#include "a/a.h"\n'}, [("vl_b", "vl_a", "public")],
     ['vl_b links vl_a PUBLIC, though none of its headers includes one of its: link it PRIVATE, '
      'target_link_libraries(vl_b PRIVATE vl_a) in src/b/CMakeLists.txt']),
    ("two headers answer one include",
     {"src/b/b.cpp": '#include "names.h"\n', "src/a/names.h": "", "src/c/names.h": ""}, [],
     ['src/b/b.cpp includes "names.h", which names src/a/names.h and src/c/names.h alike: '
      'give the headers names of their own']),
    ("a header no target lists, outside the includer's folder",
     {"src/b/b.cpp": '#include "a/unlisted.h"\n', "src/a/unlisted.h": ""}, [],
     ['src/b/b.cpp includes "a/unlisted.h" (src/a/unlisted.h), which no target lists: add it to '
      'the sources of vl_a in src/a/CMakeLists.txt']),
    ("an unlisted header beside the includer, a generated one, a system one and a comment",
     {"src/b/b.cpp": '#include "local.h"\n#include "b.moc"\n#include <QString>\n// #include "c/c.h"\n',
      "src/b/local.h": ""}, [], []),
]


def write_tree(root, extra, links):
    for path, text in FILES.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text + extra.get(path, ""))
    for path, text in extra.items():
        if path not in FILES:
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
    lines = []
    for name, (kind, folder, sources) in TARGETS.items():
        lines.append("target\t%s\t%s\t%s" % (name, kind, os.path.join(root, folder)))
        lines += ["source\t%s\t%s" % (name, os.path.join(root, folder, s)) for s in sources]
    # Links to targets outside the project (Qt's) are in the map too, and
    # say nothing about our headers.
    lines.append("link\tvl_b\tQt6::Core\tpublic")
    lines += ["link\t%s\t%s\t%s" % link for link in links]
    map_file = os.path.join(root, "link_map.txt")
    with open(map_file, "w") as f:
        f.write("\n".join(lines) + "\n")
    return map_file


class Rule(unittest.TestCase):
    def test_cases(self):
        for name, extra, links, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                map_file = write_tree(root, extra, links)
                run = subprocess.run([sys.executable, CHECKER, root, map_file],
                                     capture_output=True, text=True)
                said = run.stdout.splitlines()
                if expected:
                    self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                    self.assertEqual(said[:-1], expected)
                    self.assertEqual(said[-1], "%d fault(s) in the build walls" % len(expected))
                else:
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    self.assertEqual(said, [])


if __name__ == "__main__":
    unittest.main()
