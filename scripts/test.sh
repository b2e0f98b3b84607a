#!/usr/bin/env bash
# Builds the suite twice, warnings as errors (dev) and with the address and undefined
# behaviour sanitizers (asan), and runs every test in both builds; then builds the
# libFuzzer targets (fuzz, clang 19) and runs each for a few seconds over its seeds, and
# checks the sources' layout (clang-format 19). It first installs what the build, the tests
# and the fuzz targets need (scripts/setup.sh test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
jobs=$(nproc)
status=0
for preset in dev asan; do
  echo "== ${preset} build"
  cmake --preset "${preset}" >/dev/null
  cmake --build "build/${preset}" -j "${jobs}"
  echo "== ${preset} tests"
  ctest --test-dir "build/${preset}" --output-on-failure -j "${jobs}" || status=1
done
echo "== fuzz targets, 5 seconds each"
FUZZ_TIDY=1 scripts/fuzz.sh 5 || status=1
echo "== layout of the sources"
scripts/check_format.sh || status=1
exit "${status}"
