#!/usr/bin/env bash
# Unit tests of the desktop host's commands, asset table and policy (no display needed).
exec build/native/host/tests/corvane_tests --gtest_brief=1 --gtest_output="xml:$TH_RESULTS/host.xml"
