#!/usr/bin/env bash
# Builds the suite, writes the demo board into build/demo-board, runs the traffic
# report there with area reports, and shows the summary and one area report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target korvanex make_board
board=build/demo-board
rm -rf "${board}"
build/release/bin/make_board DEMO "${board}"
( cd "${board}" && ../release/bin/korvanex /r ) | cat
echo
echo "== ${board}/reports/SUMMARY.RPT"
cat "${board}/reports/SUMMARY.RPT"
first=$(ls "${board}/reports" | grep -i '\.rpt$' | grep -vi '^summary' | head -n 1)
echo "== ${board}/reports/${first}"
cat "${board}/reports/${first}"
