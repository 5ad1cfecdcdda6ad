#!/usr/bin/env bash
# Native unit tests of the core, then the layout of every C++ source (.clang-format).
status=0
build/native/core/tests/tallyhall_core_tests --gtest_brief=1 --gtest_output="xml:$TH_RESULTS/core.xml" || status=1
python3 scripts/test/clang_format_check.py || status=1
exit $status
