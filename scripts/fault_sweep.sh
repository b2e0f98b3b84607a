#!/usr/bin/env bash
# The fault and crash sweep of KORVANEX runs (dev build). On copies of a board with an
# earlier run's state and 1,400 new messages, each case runs `korvanex /r` or
# `korvanex /r /n` with one file call failing (ENOSPC, EIO, EACCES, EMFILE, EROFS) or
# the process killed at it, starts KORVACFG as the next program, then runs KORVANEX
# clean, and checks that the board is wholly old or wholly one clean run, that no
# temporary file is left, and that the clean run counts every message once.
#   scripts/fault_sweep.sh [WORKERS]        default 8; "spread" as the first argument
#                                           runs the few hundred cases of the tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
size=full
if [ "${1:-}" = spread ]; then
  size=spread
  shift
fi
workers=${1:-8}
cmake --preset dev >/dev/null
cmake --build build/dev -j 8 --target fault_sweep fault_shim korvanex korvacfg >/dev/null
exec build/dev/bin/fault_sweep "${size}" "${workers}"
