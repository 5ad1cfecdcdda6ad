#!/usr/bin/env python3
"""Runs every test suite and prints one closing line: 'N passed, N failed'.

A suite is an executable file in scripts/test/suites/, run in name order from the project
root with TH_RESULTS set to a folder where it writes one JUnit XML report per runner. The
totals are counted from those reports. A suite that exits non-zero, or writes no report,
counts as a failure even when its reports show none.
"""
import os
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUITES = ROOT / "scripts" / "test" / "suites"
RESULTS = ROOT / "build" / "test-results"


def count(report: pathlib.Path) -> tuple[int, int, int]:
    """(passed, failed, skipped) of one JUnit XML report."""
    passed = failed = skipped = 0
    for case in ET.parse(report).getroot().iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.find("skipped") is not None or case.get("status") == "notrun":
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped


def main() -> int:
    RESULTS.mkdir(parents=True, exist_ok=True)
    for old in RESULTS.glob("*.xml"):
        old.unlink()
    only = set(sys.argv[1:])
    totals = [0, 0, 0]
    broken = []
    for suite in sorted(SUITES.iterdir()):
        if not os.access(suite, os.X_OK) or (only and suite.stem not in only):
            continue
        print(f"=== {suite.stem}", flush=True)
        before = set(RESULTS.glob("*.xml"))
        code = subprocess.run([str(suite)], cwd=ROOT, env={**os.environ, "TH_RESULTS": str(RESULTS)}).returncode
        reports = sorted(set(RESULTS.glob("*.xml")) - before)
        suite_totals = [0, 0, 0]
        for report in reports:
            try:
                for i, n in enumerate(count(report)):
                    suite_totals[i] += n
            except ET.ParseError as error:
                broken.append(f"{suite.stem}: unreadable report {report.name}: {error}")
        for i in range(3):
            totals[i] += suite_totals[i]
        print(f"--- {suite.stem}: {suite_totals[0]} passed, {suite_totals[1]} failed, {suite_totals[2]} skipped", flush=True)
        if code != 0 and suite_totals[1] == 0:
            broken.append(f"{suite.stem}: exited with status {code}")
            totals[1] += 1
        elif not reports:
            broken.append(f"{suite.stem}: wrote no test report")
            totals[1] += 1
    for line in broken:
        print(f"!!! {line}")
    print(f"{totals[0]} passed, {totals[1]} failed, {totals[2]} skipped")
    return 1 if totals[1] else 0


if __name__ == "__main__":
    sys.exit(main())
