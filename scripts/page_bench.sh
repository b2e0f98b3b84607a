#!/usr/bin/env bash
# The speed of korvastat's pages in headless Chromium: builds the release programs,
# writes the demo board and the largest board (200 areas of 1024 posters,
# make_tally_board) with their pages under build/page-bench, and prints the load time
# and browser memory of the largest board's index and area page against the demo's
# index, and the time of a sorting click on 1024 rows (tests/exporter/page_bench.mjs).
#   scripts/page_bench.sh [RUNS]        (default 5 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" \
      --target korvanex korvastat make_board make_tally_board >/dev/null
bin=$PWD/build/release/bin
work=$PWD/build/page-bench
rm -rf "${work}"
mkdir -p "${work}"
"${bin}/make_board" DEMO "${work}/demo" >/dev/null
"${bin}/make_tally_board" "${work}/largest" >/dev/null
(cd "${work}/demo" && "${bin}/korvanex" /r >/dev/null && mkdir site &&
   "${bin}/korvastat" --html site/index.html)
(cd "${work}/largest" && mkdir site && "${bin}/korvastat" --html site/index.html)
site=${work}/largest/site
echo "pages: demo $(du -sh "${work}/demo/site" | cut -f1)," \
     "largest $(ls "${site}" | wc -l) files, $(du -sh "${site}" | cut -f1)" \
     "($(stat -c %s "${site}/index.html") bytes index," \
     "$(stat -c %s "${site}/index-area-1.html") bytes area page)"
node tests/exporter/page_bench.mjs --demo "${work}/demo/site" --largest "${work}/largest/site" \
     --runs "${1:-5}"
