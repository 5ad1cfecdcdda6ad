#!/usr/bin/env python3
"""Checks that every C++ source the repository tracks is laid out as .clang-format says.

Runs `clang-format --dry-run -Werror` over `git ls-files '*.cpp' '*.h'` and writes one JUnit
test case to $TH_RESULTS/clang-format.xml, failing with each unformatted file and
clang-format's first complaint about it. Exits non-zero when any file is not formatted.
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
    complaints = []
    for name in files:
        check = subprocess.run(
            ["clang-format", "--dry-run", "-Werror", name], cwd=ROOT, capture_output=True, text=True
        )
        if check.returncode != 0:
            complaints.append("\n".join(check.stderr.strip().splitlines()[:3]))
            print(f"clang-format: {name} is not formatted (clang-format -i {name})", file=sys.stderr)
    suite = ET.Element("testsuite", name="clang-format", tests="1", failures=str(min(1, len(complaints))))
    case = ET.SubElement(suite, "testcase", classname="clang-format", name="every C++ source is formatted")
    if complaints:
        ET.SubElement(case, "failure", message=f"{len(complaints)} files not formatted").text = "\n\n".join(complaints)
    results = pathlib.Path(os.environ.get("TH_RESULTS", ROOT / "build" / "test-results"))
    results.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(suite).write(results / "clang-format.xml", encoding="unicode")
    return 1 if complaints else 0


if __name__ == "__main__":
    sys.exit(main())
