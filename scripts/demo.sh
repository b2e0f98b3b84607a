#!/usr/bin/env bash
# Builds the five programs and the fixture writer (release), writes the demo board into
# build/demo-board, runs the traffic report there with area reports, and shows the summary
# and one area report, turned from code page 437 into UTF-8 for this terminal. It first
# installs what building and running need and a fresh Debian machine lacks, nothing more.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cmake --preset release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" --target korvanex korvacfg talverin pinmark korvastat make_board
board=build/demo-board
rm -rf "${board}"
build/release/bin/make_board DEMO "${board}"
( cd "${board}" && ../release/bin/korvanex /r ) | cat
show() {
  echo "== $1"
  iconv -f CP437 -t UTF-8 "$1" | tr -d '\r'
}
echo
show "${board}/reports/SUMMARY.RPT"
first=$(ls "${board}/reports" | grep -i '\.rpt$' | grep -vi '^summary' | head -n 1)
show "${board}/reports/${first}"
echo
echo "Programs in build/release/bin: $(cd build/release/bin && ls korvanex korvacfg talverin pinmark korvastat make_board | tr '\n' ' ')"
