#!/usr/bin/env bash
# Writes one board's pages with the built programs and holds them to page_check.mjs in
# headless Chromium:  page_checks.sh BIN_DIR SOURCE_DIR KIND [page_check.mjs options]
# KIND: demo (the demo board counted by KORVANEX), real (the real board mk-3000, counted;
# both with a closed period before the current one),
# hostile (names that try to become markup or formulas), largest (200 areas of 1024
# posters; a sample of its area pages). Ends with 77 (skipped) without node or chromium.
set -euo pipefail
bin=$1 source=$2 kind=$3
shift 3
browser=$(command -v chromium || command -v chromium-browser || true)
if ! command -v node >/dev/null || ! command -v pdftotext >/dev/null || [ -z "${browser}" ]; then
  echo "node, chromium or pdftotext is not installed (scripts/setup.sh installs them);" \
       "pages not checked"
  exit 77
fi
if [ ! -d "${source}/node_modules/puppeteer-core" ]; then
  echo "the page tests' npm packages are missing: scripts/setup.sh runs npm ci" >&2
  exit 1
fi
work=$(mktemp -d /tmp/korvastat-pages-XXXXXX)
trap 'rm -rf "${work}"' EXIT
board=${work}/board
sample=0
case ${kind} in
  demo) "${bin}/make_board" DEMO "${board}" >/dev/null ;;
  real) cp -r "${REAL_BOARDS_DIR:-${source}/tests/fixtures/real-boards}/mk-3000" "${board}"
        chmod -R u+w "${board}" ;;
  hostile) "${bin}/make_tally_board" --hostile "${board}" >/dev/null ;;
  largest) "${bin}/make_tally_board" "${board}" >/dev/null
           sample=2 ;;
  *) echo "unknown board kind ${kind}" >&2; exit 2 ;;
esac
cd "${board}"
# The counted boards get a history of two periods: the count, closed by /n, and the same
# messages counted again from the scan pointer set back to the start.
case ${kind} in
  demo | real) "${bin}/korvanex" /r >/dev/null
               "${bin}/korvanex" /r /n >/dev/null
               printf '\0\0' >korvan.num
               "${bin}/korvanex" /r >/dev/null ;;
esac
mkdir site
"${bin}/korvastat" --json >board.json
"${bin}/korvastat" --html site/index.html
node "${source}/tests/exporter/page_check.mjs" --site site --index index.html --json board.json \
     --label "${kind}" --sample "${sample}" "$@"
