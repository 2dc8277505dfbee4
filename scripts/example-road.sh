#!/usr/bin/env bash
# The example road with built programs: the converter on the bundled rock-salt CIF, then
# the analysis program on the structure file it wrote, each with scripted replies in a
# scratch directory (or an empty WORK_DIR), and what was written.
# Usage: example-road.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="${2:-$(mktemp -d)}"
mkdir -p "$work"
cp "$root/examples/nacl.cif" "$work/"
cd "$work"

echo "== kadro: nacl.cif to the structure file nacl.zarn =="
# Replies: CIF input (default), typed name, the name, default tolerance, default
# ordering list, an ATOMS file, a .urms file from the isotropic B values.
printf '%s\n' "" 2 nacl "" "" 1 "" "" "" | G_F="$root/examples/" "$build/converter/kadro" \
  >kadro.log
echo
cat nacl.zarn

echo
echo "== zarn: distribution functions, distances, bond angles and octahedra of nacl.zarn =="
# Replies, one per question:
#   nacl                the structure file nacl.zarn
#   (empty)             continue after the cell summary (every atom is inside the cell)
#   2                   L = 2 layers of cells around the origin cell (5 x 5 x 5 cells)
#   (empty) x 3         do the distribution functions: default range 10 A in steps of
#                       0.01 A, default minimum distance, histogram area normalisation
#   1, (empty) x 2      the total neutron function with the element scattering lengths
#   1                   write the .RDF file
#   1                   no .coords file
#   2, 2.82 0.1         a distance pass over 2.72 to 2.92 A
#   1, 1, 2             origin atoms of the origin cell, no cell indices, unique atoms only
#   2, 1 2 2.15, (empty)  bond valences with R(Na-Cl) = 2.15 A
#   1                   no further distance pass
#   2, 2.5, 3.0         bond angles of the bonds from 2.5 to 3.0 A
#   2, 6, x             polyhedral distortion of the octahedra, without pauses
#   1                   no further bond-length range: the end
printf '%s\n' nacl "" 2 "" "" "" "" 1 "" "" 1 1 2 "2.82 0.1" 1 1 2 2 "1 2 2.15" "" 1 \
  2 2.5 3.0 2 6 x 1 | "$build/analysis/zarn" >zarn.log
tail -n 4 zarn.log
echo

echo "== files written in $work =="
ls -l
echo
echo "== nacl.RDF: one block per ordered pair of atom types and the total (h5ls, h5dump) =="
h5ls nacl.RDF
for block in $(h5ls nacl.RDF | awk '{print $1}'); do
  label=$(h5dump -d "/$block/ylabel" nacl.RDF | sed -n 's/^ *(0): "\(.*\)"$/\1/p' | sed 's/ *$//')
  points=$(h5ls "nacl.RDF/$block/y" | sed 's/.*{\(.*\)}.*/\1/')
  echo "$block: $label, $points values"
done
echo
echo "== nacl.ana1: the valence summary of the distance pass =="
sed -n '/Average valence sum/,$p' nacl.ana1
echo
echo "== nacl.PAN1: one record per octahedron =="
sed -n '/^  1\. 2\. 3\./,$p' nacl.PAN1
echo
echo "Console transcripts: $work/kadro.log and $work/zarn.log"
