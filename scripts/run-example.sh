#!/usr/bin/env bash
# Builds the converter, runs it on the bundled rock-salt CIF in a scratch directory with
# scripted replies and the shipped element ordering list, and shows the structure file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target kadro -j"$(nproc)" >/dev/null
work="$(mktemp -d)"
cp "$root/examples/nacl.cif" "$work/"
cd "$work"
# Replies: CIF input (default), typed name, the name, default tolerance, default
# ordering list, an ATOMS file, a .urms file from the isotropic B values.
printf '%s\n' "" 2 nacl "" "" 1 "" "" "" | G_F="$root/examples/" "$root/build/converter/kadro"
echo
echo "== $work/nacl.zarn =="
cat nacl.zarn
