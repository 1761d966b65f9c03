#!/usr/bin/python3
"""tools/lint's cache, on a small project of its own in a scratch folder (its name has a space,
as the preprocessor's dependency lists escape them): a result is used again exactly while nothing
the analysis read or was given has changed, and a source clang-tidy could not analyse is never
kept. Runs clang-tidy, as tools/lint does, on sources that include no system header.
"""
import importlib.machinery
import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

TOOL = Path(__file__).resolve().parents[2] / "tools" / "lint"
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
loader = importlib.machinery.SourceFileLoader("lint", str(TOOL))
lint = importlib.util.module_from_spec(importlib.util.spec_from_loader("lint", loader))
loader.exec_module(lint)

CONFIG = "Checks: '-*,cppcoreguidelines-init-variables'\nWarningsAsErrors: '*'\n"
TESTS_CONFIG = "InheritParentConfig: true\n"
SHARED_H = "#pragma once\ninline int twice(int value) { return 2 * value; }\n"
SOURCE_DIRS = lint.SOURCE_DIRS
UNINITIALISED = "inline int uninitialised() { int value; value = 1; return value; }\n"


class Project:
    """A root .clang-tidy and tests/.clang-tidy, and three sources: one that includes a header,
    one with a finding of its own, and a test."""

    def __init__(self, root):
        self.root = root
        self.version = lint.clang_tidy_version()
        self.extra_args = []
        self.write(".clang-tidy", CONFIG)
        self.write("tests/.clang-tidy", TESTS_CONFIG)
        self.write("values/shared.h", SHARED_H)
        self.write("values/uses.cpp",
                   '#include "values/shared.h"\nint four() { return twice(2); }\n')
        self.write("values/finding.cpp", "int one() { int value; value = 1; return value; }\n")
        self.write("tests/alone_test.cpp", "int zero() { return 0; }\n")
        self.entries = {name: self.entry(name) for name in
                        ("values/uses.cpp", "values/finding.cpp", "tests/alone_test.cpp")}

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")

    def entry(self, name):
        source = str(self.root / name)
        return {"directory": str(self.root), "file": source,
                "arguments": ["clang++", "-std=c++20", f"-I{self.root}", "-c", source]}

    def run(self):
        """Every source through the cache: {name: (result, cached)}."""
        cache = lint.Cache(self.root / "build/lint/cache", self.version)
        lint_pass = lint.Pass("linux", list(self.entries.values()), self.extra_args)
        results = lint.lint([lint_pass], 2, cache)
        return {str(Path(source).relative_to(self.root)): (result, cached)
                for source, result, cached in results}


def relinted(results):
    return {name for name, (_, cached) in results.items() if not cached}


class LintCacheTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="lint cache ")
        self.addCleanup(folder.cleanup)
        self.scratch = Path(folder.name)
        self.cases = 0
        for name in ("ROOT", "LINT_DIR", "SOURCE_DIRS"):
            self.addCleanup(setattr, lint, name, getattr(lint, name))

    def project(self, linted=True):
        """A fresh project, linted once unless told; each has its own root, which the header
        filter names."""
        self.cases += 1
        root = self.scratch / f"project {self.cases}"
        lint.ROOT, lint.LINT_DIR, lint.SOURCE_DIRS = root, root / "build/lint", SOURCE_DIRS
        project = Project(root)
        if linted:
            project.fresh = project.run()
            self.assertEqual(relinted(project.fresh), set(project.entries))
        return project

    def test_unchanged_sources_come_from_the_cache_as_clang_tidy_gave_them(self):
        project = self.project()
        again = project.run()
        self.assertEqual(relinted(again), set())
        for name, (result, _) in again.items():
            fresh, _ = project.fresh[name]
            self.assertEqual((result.returncode, result.stdout), (fresh.returncode, fresh.stdout))
        result, _ = again["values/finding.cpp"]
        self.assertEqual(result.returncode, 1)
        self.assertIn("finding.cpp:1:17: error: variable 'value' is not initialized "
                      "[cppcoreguidelines-init-variables,-warnings-as-errors]", result.stdout)
        self.assertEqual(again["values/uses.cpp"][0].returncode, 0)

    def test_each_input_relints_the_sources_it_reaches(self):
        cases = [
            ("a source", lambda p: p.write("tests/alone_test.cpp", "int zero() { return 1; }\n"),
             {"tests/alone_test.cpp"}),
            ("a header", lambda p: p.write("values/shared.h", SHARED_H + "// changed\n"),
             {"values/uses.cpp"}),
            ("a compile command",
             lambda p: p.entries["values/finding.cpp"]["arguments"].insert(1, "-DEXTRA"),
             {"values/finding.cpp"}),
            ("the pass's arguments", lambda p: p.extra_args.append("-DEXTRA"),
             {"values/uses.cpp", "values/finding.cpp", "tests/alone_test.cpp"}),
            ("the root .clang-tidy", lambda p: p.write(".clang-tidy", CONFIG + "# changed\n"),
             {"values/uses.cpp", "values/finding.cpp", "tests/alone_test.cpp"}),
            ("tests/.clang-tidy", lambda p: p.write("tests/.clang-tidy", TESTS_CONFIG + "#\n"),
             {"tests/alone_test.cpp"}),
            ("a new .clang-tidy", lambda p: p.write("values/.clang-tidy", TESTS_CONFIG),
             {"values/uses.cpp", "values/finding.cpp"}),
            ("the header filter", lambda p: setattr(lint, "SOURCE_DIRS", ("values",)),
             {"values/uses.cpp", "values/finding.cpp", "tests/alone_test.cpp"}),
            ("clang-tidy's version", lambda p: setattr(p, "version", p.version + "patched\n"),
             {"values/uses.cpp", "values/finding.cpp", "tests/alone_test.cpp"}),
        ]
        for name, change, expected in cases:
            with self.subTest(changed=name):
                project = self.project()
                change(project)
                self.assertEqual(relinted(project.run()), expected)
                self.assertEqual(relinted(project.run()), set())

    def test_a_finding_put_in_a_header_shows_in_its_includer(self):
        project = self.project()
        project.write("values/shared.h", SHARED_H + UNINITIALISED)
        changed = project.run()
        result, cached = changed["values/uses.cpp"]
        self.assertFalse(cached)
        self.assertEqual(result.returncode, 1)
        self.assertIn("shared.h:3:34: error: variable 'value' is not initialized", result.stdout)
        result_again, cached = project.run()["values/uses.cpp"]
        self.assertTrue(cached)
        self.assertEqual((result_again.returncode, result_again.stdout), (1, result.stdout))

        project.write("values/shared.h", SHARED_H)
        self.assertEqual(project.run()["values/uses.cpp"][0].returncode, 0)

    def test_a_source_clang_tidy_cannot_analyse_is_never_kept(self):
        later_h = "#pragma once\ninline int later() { return 3; }\n"
        cases = [
            # Once the header is there, the source is analysed, and clean.
            ("a missing header", '#include "values/later.h"\nint three() { return later(); }\n',
             lambda p: p.write("values/later.h", later_h)),
            ("a syntax error", "int three() { return 3 }\n",
             lambda p: p.write("values/broken.cpp", "int three() { return 3; }\n")),
        ]
        for name, text, repair in cases:
            with self.subTest(name):
                project = self.project()
                project.write("values/broken.cpp", text)
                project.entries["values/broken.cpp"] = project.entry("values/broken.cpp")
                for _ in range(2):
                    result, cached = project.run()["values/broken.cpp"]
                    self.assertFalse(cached)
                    self.assertEqual(result.returncode, 1)
                repair(project)
                result, cached = project.run()["values/broken.cpp"]
                self.assertFalse(cached)
                self.assertEqual((result.returncode, result.stdout), (0, ""))

    def test_a_result_is_not_kept_when_a_file_changed_while_clang_tidy_ran(self):
        project = self.project(linted=False)
        run_clang_tidy = lint.run_clang_tidy

        def edited_meanwhile(database_dir, extra_args, source):
            result = run_clang_tidy(database_dir, extra_args, source)
            if source.endswith("uses.cpp"):  # the one that includes it
                project.write("values/shared.h", SHARED_H + UNINITIALISED)
            return result

        with mock.patch.object(lint, "run_clang_tidy", edited_meanwhile):
            self.assertEqual(project.run()["values/uses.cpp"][0].returncode, 0)
        # What it analysed is not what the header now holds: its finding must not be missed.
        result, cached = project.run()["values/uses.cpp"]
        self.assertFalse(cached)
        self.assertIn("shared.h:3:34: error: variable 'value' is not initialized", result.stdout)


if __name__ == "__main__":
    unittest.main()
