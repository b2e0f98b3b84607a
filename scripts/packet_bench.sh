#!/usr/bin/env bash
# The time of `korvastat --packet` on the largest board of tallies (200 areas of 1024
# posters, make_tally_board): every area tagged and the summary posted, 601 messages in
# one packet of about 13 MB. Builds the release programs, writes the board under
# build/packet-bench and prints the median, least and most wall-clock time of RUNS runs
# (each with --again, which posts tallies that were posted already) and the system
# calls of one run (strace -c -f).
#   scripts/packet_bench.sh [RUNS]        (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
runs=${1:-11}
cmake --preset release >/dev/null
cmake --build build/release -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" \
      --target korvastat make_tally_board >/dev/null
bin=$PWD/build/release/bin
work=$PWD/build/packet-bench
rm -rf "${work}"
mkdir -p "${work}"
"${bin}/make_tally_board" "${work}/board" >/dev/null
cd "${work}/board"
mkdir inbound
for board in $(seq 1 200); do echo "${board} ECHO${board}"; done >korvastat.tags
post=("${bin}/korvastat" --packet inbound --uplink 2:280/1 --summary STATS --again)
"${post[@]}"
times=()
for _ in $(seq "${runs}"); do
  rm -f inbound/*.pkt
  start=$(date +%s%N)
  "${post[@]}" >/dev/null
  times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "korvastat --packet, 200 areas of 1024 posters, ${runs} runs:" \
     "median ${sorted[$(( runs / 2 ))]} ms, least ${sorted[0]} ms, most ${sorted[$(( runs - 1 ))]} ms"
rm -f inbound/*.pkt
strace -c -f -o "${work}/strace.txt" "${post[@]}" >/dev/null
sleeps=$(awk '$NF == "clock_nanosleep" { print $4 }' "${work}/strace.txt")
echo "system calls of one run: $(awk '/total$/ { print $4 }' "${work}/strace.txt")," \
     "of them ${sleeps:-0} clock_nanosleep"
