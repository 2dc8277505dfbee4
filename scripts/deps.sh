#!/usr/bin/env bash
# Installs the Debian packages that one or more uses of the tree need, only those missing.
# Usage: deps.sh USE...   with USE one of
#   example  building the two programs and the example road (example-road.sh)
#   tests    building everything and every ctest test (scripts/test.sh)
#   fuzz     the libFuzzer targets of .ci/run: clang and its fuzzing runtime
# As root the missing packages are installed; any other user is stopped with their names,
# and only when something is missing.
set -euo pipefail

# Compilers (the C one for HDF5's CMake module), CMake and make, and the HDF5 library
# that the .RDF writer links.
build=(cmake make gcc g++ libhdf5-dev)
packages=()
fuzz=0
[ $# -gt 0 ] || { echo "usage: deps.sh example|tests|fuzz..." >&2; exit 2; }
for use in "$@"; do
  case "$use" in
    # h5ls and h5dump show the blocks of the example's .RDF file.
    example) packages+=("${build[@]}" hdf5-tools) ;;
    # GoogleTest for the unit tests; /usr/bin/python3 runs the transcript and oracle
    # scripts, which import gemmi, numpy, h5py and ase; the example-road test uses h5ls and
    # h5dump. Two tests skip without theirs: the real-files CIF test reads the CIF files of
    # gdis-data, the list reader's locale test wants a decimal-comma locale (locales-all).
    tests) packages+=("${build[@]}" libgtest-dev python3 python3-gemmi python3-numpy
                      python3-h5py python3-ase hdf5-tools gdis-data locales-all) ;;
    # The runtime's package name carries clang's major version, so it is settled below,
    # once clang is there.
    fuzz) packages+=(clang); fuzz=1 ;;
    *) echo "deps.sh: unknown use '$use' (example, tests or fuzz)" >&2; exit 2 ;;
  esac
done

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

updated=0
# Installs those of the named packages that are missing; a user who is not root is stopped
# with their names (and the note given after them) instead.
install_missing() {
  local note="$1"
  shift
  local missing=() p
  for p in "$@"; do
    installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Missing packages: ${missing[*]}${note}; install them as root (apt-get install)" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  if [ "$updated" = 0 ]; then
    apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

note=""
if [ "$fuzz" = 1 ] && ! installed clang; then
  note=" (and then libclang-rt-N-dev, N the major version of that clang)"
fi
install_missing "$note" "${packages[@]}"

if [ "$fuzz" = 1 ]; then
  # clang finds its fuzzing runtime only in the package of its own major version
  # ("Debian clang version 14.0.6" wants libclang-rt-14-dev).
  major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
  if [ -z "$major" ]; then
    echo "deps.sh: cannot tell the major version of clang from 'clang --version'" >&2
    exit 1
  fi
  install_missing "" "libclang-rt-$major-dev"
fi
