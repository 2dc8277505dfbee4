#!/bin/sh
# Rebuilds tests/data/fortran_format_cases.txt with gfortran (run from anywhere).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -O0 -o "$tmp/gen" "$here/gen_format_cases.f90"
"$tmp/gen" | awk '!seen[$0]++' > "$here/../data/fortran_format_cases.txt"
wc -l "$here/../data/fortran_format_cases.txt"
