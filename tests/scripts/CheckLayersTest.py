#!/usr/bin/env python3
"""Cases of scripts/check-layers on small trees in a temp folder.

    CheckLayersTest.py PATH/TO/check-layers
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

LIB_CMAKE = """\
set(L ${CMAKE_CURRENT_SOURCE_DIR})
korvane_library(low ${L}/low DEPS Threads::Threads)
korvane_library(mid ${L}/mid DEPS low)
korvane_library(top ${L}/top EXCLUDE side DEPS mid)
korvane_library(side ${L}/top/side DEPS low)
korvane_library(wide ${L}/wide/a DIRS ${L}/wide/b DEPS low)
"""


class Tree:
    def __init__(self, root):
        self.root = root

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        return subprocess.run([sys.executable, SCRIPT, self.root], capture_output=True, text=True,
                              timeout=60)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tree = Tree(self.folder.name)
        t = self.tree
        t.write("lib/CMakeLists.txt", LIB_CMAKE)
        t.write("lib/low/Low.h", "#pragma once\n")
        t.write("lib/low/Low.cpp", '#include "low/Low.h"\n')
        t.write("lib/mid/Mid.h", '#pragma once\n#include "low/Low.h"\n')
        t.write("lib/mid/Mid.cpp", '#include "mid/Mid.h"\n#include <vector>\n')
        # top reaches low through mid: a transitive dependency is enough.
        t.write("lib/top/Top.cpp", '#include "mid/Mid.h"\n#include "low/Low.h"\n#include "Top.h"\n')
        t.write("lib/top/Top.h", "#pragma once\n")
        t.write("lib/top/side/Side.cpp", '#include "low/Low.h"\n')
        t.write("lib/wide/a/A.h", "#pragma once\n")
        t.write("lib/wide/b/B.cpp", '#include "wide/a/A.h"\n#include "low/Low.h"\n')
        t.write("app/CMakeLists.txt",
                "add_executable(prog main.cpp)\ntarget_link_libraries(prog PRIVATE top)\n")
        t.write("app/main.cpp", '#include "top/Top.h"\n#include "low/Low.h"\n')

    def tearDown(self):
        self.folder.cleanup()

    def test_a_tree_whose_includes_point_down_passes(self):
        result = self.tree.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_an_upward_include_fails_naming_file_and_line(self):
        self.tree.write("lib/low/Up.cpp", '#include "low/Low.h"\n\n#include "mid/Mid.h"\n')
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/low/Up.cpp:3: includes mid/Mid.h of target mid, which low does not "
                      "depend on", result.stdout)
        self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)

    def test_an_excluded_sub_folder_is_its_own_target(self):
        # side sits inside top's folder but does not depend on mid.
        self.tree.write("lib/top/side/Wrong.h", '#pragma once\n#include "mid/Mid.h"\n')
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/top/side/Wrong.h:2:", result.stdout)
        self.assertIn("which side does not depend on", result.stdout)

    def test_a_sideways_include_into_a_further_folder_fails(self):
        self.tree.write("lib/mid/Sideways.cpp", '#include "wide/b/B.h"\n')
        self.tree.write("lib/wide/b/B.h", "#pragma once\n")
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/mid/Sideways.cpp:1: includes wide/b/B.h of target wide", result.stdout)

    def test_a_program_is_checked_against_what_it_links(self):
        self.tree.write("app/Extra.cpp", '#include "wide/a/A.h"\n')
        self.tree.write("app/CMakeLists.txt", "add_executable(prog main.cpp Extra.cpp)\n"
                        "target_link_libraries(prog PRIVATE top)\n")
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("app/Extra.cpp:1: includes wide/a/A.h of target wide, which prog", result.stdout)

    def test_a_family_sub_folder_belongs_to_the_target_above_it(self):
        self.tree.write("lib/top/family/Part.h", '#pragma once\n#include "mid/Mid.h"\n')
        self.assertEqual(self.tree.check().returncode, 0)
        self.tree.write("lib/mid/Down.cpp", '#include "top/family/Part.h"\n')
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/mid/Down.cpp:1: includes top/family/Part.h of target top, which mid",
                      result.stdout)

    def test_a_source_outside_every_target_fails(self):
        self.tree.write("lib/stray/Stray.cpp", '#include "low/Low.h"\n')
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/stray/Stray.cpp: belongs to no library target", result.stdout)

    def test_a_folder_over_eighty_files_fails_naming_it_and_its_count(self):
        # lib/low holds Low.h and Low.cpp already.
        for n in range(78):
            self.tree.write(f"lib/low/Part{n}.h", "#pragma once\n")
        self.assertEqual(self.tree.check().returncode, 0)
        self.tree.write("lib/low/notes.txt", "one more\n")
        result = self.tree.check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("lib/low: 81 files, more than 80 in one folder", result.stdout)
        self.assertEqual(len(result.stdout.splitlines()), 1, result.stdout)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
