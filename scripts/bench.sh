#!/usr/bin/env bash
# Benchmark of a whole KORVANEX run with area reports on a large board (release build):
# writes the board once, then times RUNS first runs (every message new, tally files and
# reports created) and RUNS repeat runs (nothing new) with the wall clock.
#   scripts/bench.sh [MESSAGES [AREAS [RUNS]]]     defaults: 32000 200 5
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
messages=${1:-32000}
areas=${2:-200}
runs=${3:-5}
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target korvanex make_board >/dev/null
board=build/bench-board
rm -rf "${board}"
build/release/bin/make_board BENCH "${board}" "${messages}" "${areas}"
echo "MSGHDR.BBS $(stat -c %s "${board}/msgbase/MSGHDR.BBS") bytes, MSGTXT.BBS $(stat -c %s "${board}/msgbase/MSGTXT.BBS") bytes"
time_run() {
  local start end
  start=$(date +%s%N)
  ( cd "${board}" && ../release/bin/korvanex /r >/dev/null )
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
first=()
again=()
for _ in $(seq "${runs}"); do
  rm -f "${board}"/data/*.DAT "${board}"/reports/*.rpt "${board}"/reports/SUMMARY.RPT "${board}/korvan.num"
  first+=("$(time_run)")
  again+=("$(time_run)")
done
echo "first run (all ${messages} messages new), seconds: ${first[*]}"
echo "repeat run (nothing new), seconds:            ${again[*]}"
