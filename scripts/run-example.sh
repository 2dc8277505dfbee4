#!/usr/bin/env bash
# The whole road on the bundled rock-salt example: builds both programs, runs the converter
# on the CIF file, then the analysis program on the structure file it wrote, each with
# scripted replies in a scratch directory, and shows what was written (example-road.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh" example
# A new build directory leaves the tests out, which would want GoogleTest and Python's
# oracles; one that test.sh set up keeps them (test.sh has installed what they need).
tests=()
[ -f "$root/build/CMakeCache.txt" ] || tests=(-DKZ_TESTS=OFF)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release "${tests[@]}" >/dev/null
cmake --build "$root/build" --target kadro zarn -j"$(nproc)" >/dev/null
bash "$root/scripts/example-road.sh" "$root/build"
