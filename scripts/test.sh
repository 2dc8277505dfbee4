#!/usr/bin/env bash
# Builds everything and runs all tests (unit and transcript tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh tests
# Tests on even in a build directory that run-example.sh set up without them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKZ_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
