#!/usr/bin/env python3
"""Checks that every C++ source the repository tracks is laid out as .clang-format says.

Runs `clang-format --dry-run -Werror` over `git ls-files '*.cpp' '*.h'` and writes one JUnit
test case per file that is not, with clang-format's first complaint, to
$TH_RESULTS/clang-format.xml. Exits non-zero when any file is not formatted.
"""
import os
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]


def main() -> int:
    files = subprocess.run(
        ["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, check=True, capture_output=True, text=True
    ).stdout.split()
    suite = ET.Element("testsuite", name="clang-format")
    unformatted = 0
    for name in files:
        check = subprocess.run(
            ["clang-format", "--dry-run", "-Werror", name], cwd=ROOT, capture_output=True, text=True
        )
        case = ET.SubElement(suite, "testcase", classname="clang-format", name=name)
        if check.returncode != 0:
            unformatted += 1
            first = check.stderr.strip().splitlines()[:3]
            ET.SubElement(case, "failure", message="not formatted").text = "\n".join(first)
            print(f"clang-format: {name} is not formatted (clang-format -i {name})", file=sys.stderr)
    suite.set("tests", str(len(files)))
    suite.set("failures", str(unformatted))
    results = pathlib.Path(os.environ.get("TH_RESULTS", ROOT / "build" / "test-results"))
    results.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(suite).write(results / "clang-format.xml", encoding="unicode")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())
