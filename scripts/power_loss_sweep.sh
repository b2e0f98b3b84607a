#!/usr/bin/env bash
# The power-loss sweep of KORVANEX runs (dev build). On the fault sweep's board (4,000
# messages in 20 areas, an earlier run's state, 1,400 new messages and one new area) it
# records `korvanex /r` and `korvanex /r /n` with every file operation, builds from each
# prefix of the operations the states a power loss or crash can leave (only what was
# flushed; everything; renames kept but unflushed data lost; seeded mixes of the
# unflushed folder operations; a temporary that korvan.int names missing; the next start
# with the crashed run's process id), and runs KORVANEX, Pinmark and korvastat as the
# next start on each: every start must find the state wholly old or wholly new, leave no
# temporary and no korvan.int, and the clean run after it must count every message once.
#   scripts/power_loss_sweep.sh [WORKERS]   default 8; "spread" as the first argument
#                                           runs the small spread of the tests
#   BUILD_DIR=...                           another dev-configured build folder
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
size=full
if [ "${1:-}" = spread ]; then
  size=spread
  shift
fi
workers=${1:-8}
build=${BUILD_DIR:-build/dev}
if [ "${build}" = build/dev ]; then
  cmake --preset dev >/dev/null
else
  cmake -S . -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "${build}" -j 8 --target power_loss_sweep power_loss_heir fault_shim korvanex \
  pinmark korvastat >/dev/null
exec "${build}/bin/power_loss_sweep" "${size}" "${workers}"
