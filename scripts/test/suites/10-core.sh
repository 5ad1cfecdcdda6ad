#!/usr/bin/env bash
# Native unit tests of the core.
exec build/native/core/tests/tallyhall_core_tests --gtest_brief=1 --gtest_output="xml:$TH_RESULTS/core.xml"
