#!/usr/bin/env bash
# Benchmark of a whole `korvanex /r` run (release build) against the least I/O of the same
# work (bench/io_floor), on the largest board the format allows as an earlier run left it,
# once with 200 areas and once with the same base and 1 area. Every timed run starts from
# a fresh copy of the earlier state (tally files, reports, korvan.num), since a run
# changes it. Prints, per board: the median wall-clock time of RUNS runs of KORVANEX, of
# the floor and of the floor with an intent record, taking turns, and their ratios; the
# system calls of one run of each (strace -c -f); the peak memory and the page faults of
# one run of each (GNU time, %M %R %F); the instructions of one run of each (callgrind),
# with KORVANEX's five costliest functions; then a table of all of it side by side, and
# first runs (no tallies, no korvan.num) and repeat runs (nothing new) of KORVANEX.
# Then the costs of the board's history (korvan.db): daily runs, a run that finds the
# whole base new and a /r /n that closes a full period, each against the same run of the
# suite as it was before the history (built from the commit this branch started from),
# and a simulated year of the largest board: its korvan.db's size and the time of each
# example query of korvan.db(5).
# The hard boards (make_board CROWDED: the same base by about 9000 authors, every message
# new): 1 area, 200 areas and the daily run of the 200 areas (33 new messages in 33
# areas), and korvastat's four exports on the 200-area board of 1,024 posters per area
# (make_tally_board); each beside its floors (io_floor file by file, io_floor --once, and
# both on a copy in memory) in one interleaved run, with the instructions per credited
# message and per area.
#   scripts/bench.sh [RUNS]            default 11
#   scripts/bench.sh history [RUNS]    only the history's costs
#   scripts/bench.sh crowded [RUNS]    only the hard boards and the exports
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
scripts/setup.sh test
only_history=false
only_crowded=false
if [ "${1:-}" = history ]; then
  only_history=true
  shift
elif [ "${1:-}" = crowded ]; then
  only_crowded=true
  shift
fi
runs=${1:-11}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset release >/dev/null
cmake --build build/release -j "${jobs}" --target korvanex korvastat make_board make_tally_board \
  io_floor >/dev/null
bin=${PWD}/build/release/bin
work=${PWD}/build/bench
rm -rf "${work}"
mkdir -p "${work}"

# board NAME: the folder; NAME.state: what a run changes, as it was before; NAME.restore:
# puts that state back and flushes it, so that no earlier write is left for a run's flush.
write_board() {
  local name=$1 areas=$2
  "${bin}/make_board" LARGEST "${work}/${name}" "${areas}" >/dev/null
  snapshot "${name}" "${name}"
}
snapshot() {
  local name=$1 state=$2
  rm -rf "${work:?}/${state}.state"
  mkdir -p "${work}/${state}.state"
  cp -a "${work}/${name}"/{data,reports} "${work}/${state}.state/"
  local kept
  for kept in korvan.num korvan.db; do
    [ -e "${work}/${name}/${kept}" ] && cp -a "${work}/${name}/${kept}" "${work}/${state}.state/"
  done
  cat >"${work}/${state}.restore" <<EOF
rm -rf '${work}/${name}/data' '${work}/${name}/reports' '${work}/${name}/korvan.num' '${work}/${name}/korvan.db'
cp -a '${work}/${state}.state/.' '${work}/${name}/'
sync -f '${work}/${name}'
EOF
}

# Writes korvan.num of board NAME with the scan pointer NUMBER.
set_pointer() {
  printf "\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))" >"${work}/$1/korvan.num"
}

# The floor's arguments for board NAME: every file the run reads, then every file it
# writes with the size it gets (taken from one run of KORVANEX on a fresh copy).
# MSGTXT.BBS is read from the first block of the first new message to its end, which
# holds every block the run can read; korvan.num is the only pointer to where that is.
floor_arguments() {
  local name=$1 board=${work}/$1 pointer number first offset=0
  bash "${work}/${name}.restore"
  pointer=$(od -An -tu2 -N2 "${board}/korvan.num" | tr -d ' ')
  number=$(od -An -td2 -j $((187 * pointer)) -N2 "${board}/msgbase/MSGHDR.BBS" | tr -d ' ')
  if [ "${number}" = "$((pointer + 1))" ]; then
    first=$(od -An -tu2 -j $((187 * pointer + 8)) -N2 "${board}/msgbase/MSGHDR.BBS" | tr -d ' ')
    offset=$((first * 256))
  fi
  local inputs
  inputs="korvanex.cfg lists/AREAS.BBS korvan.num msgbase/MSGHDR.BBS msgbase/MSGTXT.BBS@${offset}"
  inputs+=" $(cd "${board}" && ls data/* | tr '\n' ' ')"
  (cd "${board}" && "${bin}/korvanex" /r >/dev/null)
  local outputs
  outputs=$(cd "${board}" && find data reports korvan.num -type f -printf '%p=%s ')
  echo "${inputs} -- ${outputs}"
}

# The median of a column of seconds, in milliseconds.
median_ms() {
  sort -n | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.0f", m * 1e3 }'
}

# RUNS rounds in board NAME; each round runs every command once, in turn, each from a
# fresh copy of state STATE, so that a change in the machine's load falls on all of them
# alike. A first round fills the caches and is not counted. Prints one line per command:
# the median wall-clock milliseconds, and the median user and system milliseconds.
medians() {
  local name=$1 state=$2
  shift 2
  local TIMEFORMAT='%3R %3U %3S' round k command
  rm -f "${work}"/times.*
  for round in $(seq 0 "${runs}"); do
    k=0
    for command in "$@"; do
      bash "${work}/${state}.restore"
      (cd "${work}/${name}" && time ${command} >/dev/null 2>&1) 2>"${work}/time.one"
      [ "${round}" -gt 0 ] && cat "${work}/time.one" >>"${work}/times.${k}"
      k=$((k + 1))
    done
  done
  for ((k = 0; k < $#; k++)); do
    echo "$(cut -d' ' -f1 "${work}/times.${k}" | median_ms) ms" \
      "(user $(cut -d' ' -f2 "${work}/times.${k}" | median_ms)," \
      "system $(cut -d' ' -f3 "${work}/times.${k}" | median_ms))"
  done
}

# "TOTAL calls: kind n, ..." of one run on a fresh copy (strace -c -f, by count).
syscalls() {
  local name=$1
  shift
  bash "${work}/${name}.restore"
  (cd "${work}/${name}" && strace -c -f -S calls -o "${work}/strace.txt" "$@" >/dev/null)
  awk '$1 ~ /^-/ { part++; next }
       part == 1 { kinds = kinds (n++ < 8 ? sprintf("%s%s %s", n > 1 ? ", " : "", $NF, $4) : "") }
       part == 2 { total = $4 }
       END { printf "%6d calls: %s\n", total, kinds }' "${work}/strace.txt"
}

# "PEAK MINOR MAJOR": peak resident memory in KB and the minor and major page faults of
# one run on a fresh copy.
memory_and_faults() {
  local name=$1
  shift
  bash "${work}/${name}.restore"
  (cd "${work}/${name}" && /usr/bin/time -f '%M %R %F' -o "${work}/time.txt" "$@" >/dev/null)
  tail -n 1 "${work}/time.txt"
}

# The instructions of one run on a fresh copy (callgrind); its profile is kept in
# ${work}/callgrind.NAME.TAG for the functions below.
instructions() {
  local name=$1 tag=$2
  shift 2
  bash "${work}/${name}.restore"
  (cd "${work}/${name}" && valgrind --tool=callgrind \
    --callgrind-out-file="${work}/callgrind.${name}.${tag}" "$@" >/dev/null 2>"${work}/vg.txt")
  sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "${work}/vg.txt"
}

# The five functions of a profile with the most instructions of their own.
top_functions() {
  callgrind_annotate "$1" 2>/dev/null | sed -n '/file:function/,$p' | sed -n 3,7p |
    sed -E 's/^ *([0-9,]+) +\(([0-9. %]+)\) +/    \1 (\2) /; s/\[[^]]*\]$//' | cut -c1-140
}

# Each board's figures, for the table: figure[BOARD.COMMAND.KEY].
declare -A figure

# "korvanex A   floor B   floor+intent C": figure KEY of board NAME.
three() {
  local name=$1 key=$2
  echo "korvanex ${figure[${name}.korvanex.${key}]}   floor ${figure[${name}.floor.${key}]}" \
    "  floor+intent ${figure[${name}.intent.${key}]}"
}

report_board() {
  local name=$1 title=$2 arguments
  arguments=$(floor_arguments "${name}")
  local korvanex="${bin}/korvanex /r"
  local floor="${bin}/io_floor ${arguments}"
  local intent="${bin}/io_floor --intent ${arguments}"
  local times calls kind memory
  medians "${name}" "${name}" "${korvanex}" "${floor}" "${intent}" >"${work}/medians.txt"
  mapfile -t times <"${work}/medians.txt"
  echo "${title}"
  echo "  median, korvanex      ${times[0]}"
  echo "  median, floor         ${times[1]}"
  echo "  median, floor+intent  ${times[2]}"
  awk -v k="${times[0]%% *}" -v f="${times[1]%% *}" -v i="${times[2]%% *}" 'BEGIN {
    printf "  ratio korvanex / floor %.2f, korvanex / floor+intent %.2f\n", k / f, k / i }'
  figure[${name}.korvanex.ms]=${times[0]%% *}
  figure[${name}.floor.ms]=${times[1]%% *}
  figure[${name}.intent.ms]=${times[2]%% *}
  for kind in korvanex floor intent; do
    local -n command=${kind}
    calls=$(syscalls "${name}" ${command})
    figure[${name}.${kind}.calls]=$(awk '{ print $1 }' <<<"${calls}")
    printf '  system calls, %-14s%s\n' "${kind/intent/floor+intent}" "${calls}"
  done
  local minor major
  for kind in korvanex floor intent; do
    local -n command=${kind}
    read -r memory minor major <<<"$(memory_and_faults "${name}" ${command})"
    figure[${name}.${kind}.kb]=${memory}
    figure[${name}.${kind}.minor]=${minor}
    figure[${name}.${kind}.faults]=${minor}/${major}
    figure[${name}.${kind}.instructions]=$(instructions "${name}" "${kind}" ${command})
  done
  echo "  peak memory KB:  $(three "${name}" kb)"
  echo "  page faults (minor/major):  $(three "${name}" faults)"
  echo "  instructions (callgrind):  $(three "${name}" instructions)"
  echo "  korvanex's five costliest functions (instructions of their own):"
  top_functions "${work}/callgrind.${name}.korvanex"
}

# One row of the table: a label, then per board KORVANEX, the floor and their ratio.
table_row() {
  local label=$1 key=$2 board
  printf '  %-22s' "${label}"
  for board in largest-200 largest-1; do
    local k=${figure[${board}.korvanex.${key}]} f=${figure[${board}.floor.${key}]}
    printf '%12s %10s %6s' "${k}" "${f}" "$(awk -v k="${k}" -v f="${f}" \
      'BEGIN { if (f > 0) printf "%.2f", k / f; else print "-" }')"
  done
  echo
}

print_table() {
  echo "Side by side (korvanex, floor, ratio):"
  printf '  %-22s%30s%30s\n' "" "200 areas" "1 area"
  printf '  %-22s' ""
  printf '%12s %10s %6s' korvanex floor ratio korvanex floor ratio
  echo
  table_row "wall time, median ms" ms
  table_row "instructions" instructions
  table_row "peak memory KB" kb
  table_row "system calls" calls
  table_row "minor page faults" minor
}

# ---- the history's costs ------------------------------------------------------------

# korvanex as it was before the history: the release build of the commit before the one
# that added the history's schema, made once in build/bench-before.
build_before() {
  local base source=${PWD}/build/bench-before/source
  base=$(git rev-parse "$(git log --format=%H --diff-filter=A -1 -- history/schema.cc)^")
  if [ "$(cat build/bench-before/commit 2>/dev/null)" != "${base}" ]; then
    rm -rf build/bench-before
    mkdir -p "${source}"
    git archive "${base}" | tar -x -C "${source}"
    cmake -S "${source}" -B build/bench-before/build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DSUITE_TESTS=OFF >/dev/null
    echo "${base}" >build/bench-before/commit
  fi
  cmake --build build/bench-before/build -j "${jobs}" --target korvanex >/dev/null
  before=${PWD}/build/bench-before/build/bin/korvanex
}

# "A ms against B ms before the history (+P%, +D ms)": the medians of RUNS rounds of this
# korvanex and the one before the history, with SWITCHES, on board NAME from state STATE.
against_before() {
  local name=$1 state=$2 switches=$3 times
  mapfile -t times < <(medians "${name}" "${state}" "${bin}/korvanex ${switches}" \
    "${before} ${switches}")
  awk -v a="${times[0]%% *}" -v b="${times[1]%% *}" 'BEGIN {
    printf "%d ms against %d ms before the history (%+.0f%%, %+d ms)\n", a, b, (a / b - 1) * 100, a - b }'
}

# The example queries of korvan.db(5), one a line, from the page's EXAMPLES.
example_queries() {
  awk '/^\.SH EXAMPLES/ { on = 1; next } /^\.SH / { on = 0 }
       on && /^\.EX/ { q = ""; inq = 1; next }
       on && /^\.EE/ { print q; inq = 0; next }
       on && inq { gsub(/\\-/, "-"); q = q " " $0 }' man/korvan.db.5
}

history_costs() {
  build_before
  cmake --build build/release -j "${jobs}" --target make_tally_board >/dev/null
  echo "The history's costs (korvanex against the build before the history, ${runs} runs each):"
  # The largest board with a history of one earlier run.
  "${bin}/make_board" LARGEST "${work}/history" 200 >/dev/null
  (cd "${work}/history" && "${bin}/korvanex" /r >/dev/null)
  set_pointer history 32734
  snapshot history daily
  echo "  daily /r, 33 of 32,767 messages new (0.1%), 200 areas: $(against_before history daily /r)"
  set_pointer history 0
  snapshot history everything
  echo "  /r with all 32,767 messages new, 200 areas:           $(against_before history everything /r)"
  # 200 areas of 1,024 posters each: a /r /n closes 204,800 records.
  "${bin}/make_tally_board" "${work}/full" 200 1024 32000 >/dev/null
  set_pointer full 32000
  (cd "${work}/full" && "${bin}/korvanex" /r >/dev/null)
  snapshot full closing
  echo "  /r /n closing 200 areas of 1,024 posters, nothing new:  $(against_before full closing '/r /n')"
  # A year of that board: 365 daily runs of 32 new messages each, every 30th with /n over
  # full tally files, 12 periods in all.
  rm -rf "${work}/year" && cp -a "${work}/full" "${work}/year"
  rm -f "${work}/year/korvan.db"
  local day
  for day in $(seq 1 365); do
    set_pointer year 31968
    if [ $((day % 30)) -eq 0 ]; then
      # Full tally files, with the period start of those of the period that ends.
      local full now
      for full in "${work}"/closing.state/data/*; do
        now=${work}/year/data/$(basename "${full}")
        { head -c 4 "${now}"; tail -c +5 "${full}"; } >"${now}.full" && mv "${now}.full" "${now}"
      done
      (cd "${work}/year" && "${bin}/korvanex" /r /n >/dev/null)
    else
      (cd "${work}/year" && "${bin}/korvanex" /r >/dev/null)
    fi
  done
  local db=${work}/year/korvan.db
  echo "  a year (365 runs, $(sqlite3 "${db}" 'SELECT COUNT(*) FROM runs WHERE switches = "/r /n"') periods closed, $(sqlite3 "${db}" 'SELECT COUNT(*) FROM tally') tally records kept): korvan.db $(( $(stat -c %s "${db}") / 1048576 )) MB"
  local query k=0 round TIMEFORMAT='%3R'
  while IFS= read -r query; do
    k=$((k + 1))
    rm -f "${work}/query.times"
    for round in $(seq 0 "${runs}"); do
      { time sqlite3 "${db}" "${query}" >/dev/null; } 2>>"${work}/query.times"
    done
    echo "  example query ${k} of korvan.db(5): median $(tail -n +2 "${work}/query.times" | median_ms) ms"
  done < <(example_queries)
}

# ---- the hard boards and korvastat's exports ---------------------------------------

# Copies of boards in memory (tmpfs), where a flush costs nothing; one folder per tree, so
# that benchmarks of two worktrees at once keep apart.
memory=/dev/shm/korvan-bench-${UID}-$(printf '%s' "${work}" | cksum | cut -d ' ' -f 1)
rm -rf "${memory}"

# A copy of board NAME in memory as board mem-NAME, with its state snapshot.
memory_copy() {
  local name=$1
  mkdir -p "${memory}"
  rm -rf "${memory:?}/${name}" "${work:?}/mem-${name}"
  bash "${work}/${name}.restore"
  cp -a "${work}/${name}" "${memory}/${name}"
  ln -s "${memory}/${name}" "${work}/mem-${name}"
  snapshot "mem-${name}" "mem-${name}"
}

# RUNS rounds of STATE OUTPUT COMMAND triples, taking turns; each run in the folder of
# its state's board, from a fresh copy of that state, its standard output into OUTPUT (in
# that folder). A first round is not counted. Prints the median wall-clock milliseconds
# of each, one a line.
interleaved() {
  local TIMEFORMAT='%3R' round k
  local -a states=() outputs=() commands=()
  while [ $# -gt 0 ]; do
    states+=("$1")
    outputs+=("$2")
    commands+=("$3")
    shift 3
  done
  rm -f "${work}"/times.*
  for round in $(seq 0 "${runs}"); do
    for k in "${!states[@]}"; do
      bash "${work}/${states[k]}.restore"
      (cd "${work}/$(cat "${work}/${states[k]}.board")" &&
        time ${commands[k]} >"${outputs[k]}" 2>/dev/null) 2>"${work}/time.one"
      [ "${round}" -gt 0 ] && cat "${work}/time.one" >>"${work}/times.${k}"
    done
  done
  for k in "${!states[@]}"; do median_ms <"${work}/times.${k}"; echo; done
}

# The instructions of the history's part of a profile: its entry points' inclusive costs
# (the lines of those functions themselves, not of sorts and lambdas named after them,
# which their costs hold already).
history_instructions() {
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    grep -E '[?]{3}:history::(RunLog::(Begin|EnterArea|LeaveArea|NoteMessage|RetireRecord|ClosePeriod|Finish|BeforeRecord|AfterCommit|~RunLog)|HistoryIsPresent|SettleUnprovenRuns)\(' |
    awk '{ gsub(",", "", $1); s += $1 } END { print s + 0 }'
}

# The floor's arguments for korvastat on board NAME with COMMAND and its standard output
# into OUTPUT: what it reads, then every file one run on a fresh copy wrote, with its size.
export_floor_arguments() {
  local name=$1 output=$2 command=$3 board=${work}/$1
  bash "${work}/${name}.restore"
  local inputs
  inputs="korvanex.cfg lists/AREAS.BBS $(cd "${board}" && ls data/* | tr '\n' ' ')"
  touch "${work}/marker"
  sleep 0.01
  (cd "${board}" && ${command} >"${output}")
  local outputs
  outputs=$(cd "${board}" && find . -type f -newer "${work}/marker" ! -name '*.lck' -printf '%P=%s ')
  echo "${inputs} -- ${outputs}"
}

# One board of the hard ones: korvanex against its floors on the disk and in memory,
# interleaved; then its system calls, peak memory and instructions.
crowded_board() {
  local name=$1 title=$2 arguments
  arguments=$(floor_arguments "${name}")
  memory_copy "${name}"
  local -a times
  mapfile -t times < <(interleaved \
    "${name}" /dev/null "${bin}/korvanex /r" \
    "${name}" /dev/null "${bin}/io_floor ${arguments}" \
    "${name}" /dev/null "${bin}/io_floor --once ${arguments}" \
    "mem-${name}" /dev/null "${bin}/korvanex /r" \
    "mem-${name}" /dev/null "${bin}/io_floor ${arguments}")
  figure[${name}.ms]=${times[0]}
  figure[${name}.floor]=${times[1]}
  figure[${name}.once]=${times[2]}
  figure[${name}.mem]=${times[3]}
  figure[${name}.memfloor]=${times[4]}
  figure[${name}.calls]=$(syscalls "${name}" "${bin}/korvanex" /r | awk '{ print $1 }')
  figure[${name}.kb]=$(memory_and_faults "${name}" "${bin}/korvanex" /r | awk '{ print $1 }')
  figure[${name}.instructions]=$(instructions "${name}" korvanex "${bin}/korvanex" /r)
  figure[${name}.history]=$(history_instructions "${work}/callgrind.${name}.korvanex")
  figure[${name}.own]=$((figure[${name}.instructions] - figure[${name}.history]))
  echo "${title}"
  awk -v k="${times[0]}" -v f="${times[1]}" -v o="${times[2]}" -v m="${times[3]}" -v mf="${times[4]}" 'BEGIN {
    printf "  median ms: korvanex %d, floor %d, floor flushed once %d; in memory: korvanex %d, floor %d\n", k, f, o, m, mf
    printf "  korvanex / floor %.2f, / floor flushed once %.2f, in memory / floor in memory %.2f\n", k / f, k / o, m / mf }'
  echo "  instructions ${figure[${name}.instructions]}, of them the history ${figure[${name}.history]}, the rest ${figure[${name}.own]}"
  echo "  system calls ${figure[${name}.calls]}, peak memory ${figure[${name}.kb]} KB"
  echo "  five costliest functions (instructions of their own):"
  top_functions "${work}/callgrind.${name}.korvanex"
  # The writer's batches and its table of texts (a map of strings to ids) are the history's.
  echo "  five costliest functions of korvanex's own code outside the history:"
  callgrind_annotate "${work}/callgrind.${name}.korvanex" 2>/dev/null | sed -n '/file:function/,$p' |
    grep 'bin/korvanex\]' |
    grep -Ev 'history::|dos::(Statement|Database|Transaction|BatchInsert)|_Hashtable<std::__cxx11::basic_string' |
    sed -n 1,5p |
    sed -E 's/^ *([0-9,]+) +\(([0-9. %]+)\) +/    \1 (\2) /; s/\[[^]]*\]$//' | cut -c1-140
}

# The instructions outside the history of one korvanex /r from state STATE of board NAME
# (callgrind, not timed).
own_instructions() {
  local name=$1 state=$2 total
  bash "${work}/${state}.restore"
  (cd "${work}/${name}" && valgrind --tool=callgrind \
    --callgrind-out-file="${work}/callgrind.${state}.own" "${bin}/korvanex" /r >/dev/null 2>"${work}/vg.txt")
  total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "${work}/vg.txt")
  echo $((total - $(history_instructions "${work}/callgrind.${state}.own")))
}

# One of korvastat's exports on the tally board, its standard output into OUTPUT: against
# its floors, as above (the floors flush OUTPUT too, which korvastat leaves to the system).
export_row() {
  local label=$1 output=$2 command=$3 arguments
  arguments=$(export_floor_arguments stat "${output}" "${command}")
  local -a times
  mapfile -t times < <(interleaved \
    stat "${output}" "${command}" \
    stat /dev/null "${bin}/io_floor ${arguments}" \
    stat /dev/null "${bin}/io_floor --once ${arguments}" \
    mem-stat "${output}" "${command}" \
    mem-stat /dev/null "${bin}/io_floor ${arguments}")
  bash "${work}/stat.restore"
  local instructions kb calls
  instructions=$(cd "${work}/stat" && valgrind --tool=callgrind \
    --callgrind-out-file="${work}/callgrind.stat.${label}" ${command} 2>&1 >/dev/null |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p')
  bash "${work}/stat.restore"
  kb=$(cd "${work}/stat" && /usr/bin/time -f '%M' ${command} 2>&1 >/dev/null | tail -n 1)
  bash "${work}/stat.restore"
  calls=$(cd "${work}/stat" && strace -c -f -o "${work}/strace.txt" ${command} >/dev/null &&
    awk '$1 ~ /^-/ { part++; next } part == 2 { print $4 }' "${work}/strace.txt")
  awk -v l="${label}" -v k="${times[0]}" -v f="${times[1]}" -v o="${times[2]}" -v m="${times[3]}" \
    -v mf="${times[4]}" -v i="${instructions}" -v kb="${kb}" -v c="${calls}" 'BEGIN {
    printf "  %-8s %6d %6d %6d %5.2f %6d %6d %5.2f %12.0f %8d %7d\n", l, k, f, o, k / o, m, mf, m / mf, i, kb, c }'
}

crowded_costs() {
  echo "The hard boards (make_board CROWDED: 32,767 messages by about 9,000 authors, all new), ${runs} rounds:"
  "${bin}/make_board" CROWDED "${work}/crowded-1" 1 >/dev/null
  snapshot crowded-1 crowded-1
  echo crowded-1 >"${work}/crowded-1.board"
  "${bin}/make_board" CROWDED "${work}/crowded-200" 200 >/dev/null
  snapshot crowded-200 crowded-200
  echo crowded-200 >"${work}/crowded-200.board"
  # The daily run: the 200 areas after a whole run, the last 33 messages new again.
  "${bin}/make_board" CROWDED "${work}/daily" 200 >/dev/null
  (cd "${work}/daily" && "${bin}/korvanex" /r >/dev/null)
  set_pointer daily 32734
  snapshot daily daily
  echo daily >"${work}/daily.board"
  local name
  for name in crowded-1 crowded-200 daily; do echo "mem-${name}" >"${work}/mem-${name}.board"; done
  crowded_board crowded-1 "1 area holding all 32,767 messages, every one new:"
  crowded_board crowded-200 "200 areas over the same messages, every one new:"
  crowded_board daily "the same 200 areas, daily: 33 new messages in 33 areas:"
  # Runs that find nothing new, in 1 area and in 200, for the fixed cost and the cost of
  # an area with nothing new (both boards after their whole run, the pointer at the end).
  (cd "${work}/crowded-1" && bash ../crowded-1.restore && "${bin}/korvanex" /r >/dev/null)
  snapshot crowded-1 idle-1
  (cd "${work}/daily" && bash ../daily.restore && "${bin}/korvanex" /r >/dev/null)
  snapshot daily idle-200
  local idle1 idle200
  idle1=$(own_instructions crowded-1 idle-1)
  idle200=$(own_instructions daily idle-200)
  echo "Instructions outside the history (korvan.db's writer), per credited message and per area:"
  awk -v one="${figure[crowded-1.own]}" -v all="${figure[crowded-200.own]}" \
    -v daily="${figure[daily.own]}" -v idle1="${idle1}" -v idle200="${idle200}" 'BEGIN {
    message = (one - idle1) / 32767; idle = (idle200 - idle1) / 199
    area = (all - idle1 - 32767 * message) / 200
    printf "  1 area, nothing new: %.1f M (the fixed cost); 200 areas, nothing new: %.1f M\n", idle1 / 1e6, idle200 / 1e6
    printf "  per credited message (1 area, all new): %.0f\n", message
    printf "  per area with nothing new: %.0f K\n", idle / 1e3
    printf "  per area with new messages (200 areas of about 1,000 posters, all new): %.0f K\n", area / 1e3
    printf "  the daily run: %.0f%% of the whole run'"'"'s\n", 100 * daily / all }'
  awk -v all="${figure[crowded-200.instructions]}" -v daily="${figure[daily.instructions]}" 'BEGIN {
    printf "  with the history: the daily run %.0f%% of the whole run'"'"'s\n", 100 * daily / all }' 
  echo "korvastat on the 200-area board of 1,024 posters each (make_tally_board), ${runs} rounds:"
  "${bin}/make_tally_board" "${work}/stat" 200 1024 32000 >/dev/null
  mkdir -p "${work}/stat/inbound" "${work}/stat/site"
  for name in $(seq 1 200); do echo "${name} ECHO${name}"; done >"${work}/stat/korvastat.tags"
  snapshot stat stat
  cp -a "${work}/stat"/{inbound,site,korvastat.tags} "${work}/stat.state/"
  sed -i "1s|^|rm -rf '${work}/stat/inbound' '${work}/stat/site' '${work}/stat/korvastat.last' '${work}/stat/export.json' '${work}/stat/export.csv'\\n|" \
    "${work}/stat.restore"
  echo stat >"${work}/stat.board"
  memory_copy stat
  cp -a "${work}/stat"/{inbound,site,korvastat.tags} "${work}/mem-stat.state/"
  sed -i "1s|^|rm -rf '${work}/mem-stat/inbound' '${work}/mem-stat/site' '${work}/mem-stat/korvastat.last' '${work}/mem-stat/export.json' '${work}/mem-stat/export.csv'\\n|" \
    "${work}/mem-stat.restore"
  echo mem-stat >"${work}/mem-stat.board"
  echo "  (median ms; floor: file by file; once: flushed once; mem: on a copy in memory)"
  echo "  export   korvastat floor  once  /once   mem memfloor /mem  instructions  peak KB   calls"
  export_row json export.json "${bin}/korvastat --json"
  export_row csv export.csv "${bin}/korvastat --csv"
  export_row html /dev/null "${bin}/korvastat --html site/index.html"
  export_row packet /dev/null "${bin}/korvastat --packet inbound --uplink 2:280/1 --summary STATS --again"
  echo "  korvastat --html's five costliest functions (instructions of their own):"
  top_functions "${work}/callgrind.stat.html"
  rm -rf "${memory}"
}

if "${only_crowded}"; then
  crowded_costs
  exit 0
fi

if "${only_history}"; then
  history_costs
  exit 0
fi

write_board largest-200 200
write_board largest-1 1
board=${work}/largest-200
echo "Largest board: $(stat -c %s "${board}/msgbase/MSGHDR.BBS") bytes MSGHDR.BBS, $(stat -c %s "${board}/msgbase/MSGTXT.BBS") bytes MSGTXT.BBS; $(nproc) cores; ${runs} runs each"
report_board largest-200 "200 areas, 800 known posters each, messages 16384 to 32767 new:"
report_board largest-1 "1 area (the same base), 800 known posters:"
print_table

# First runs create every tally file and count the whole base; repeat runs find nothing new.
rm -rf "${board}"/data/* "${board}"/reports/* "${board}/korvan.num"
snapshot largest-200 first
(cd "${board}" && "${bin}/korvanex" /r >/dev/null)
snapshot largest-200 repeat
first=$(medians largest-200 first "${bin}/korvanex /r")
again=$(medians largest-200 repeat "${bin}/korvanex /r")
echo "200 areas, korvanex first run (no tally files, no korvan.num), median: ${first}"
echo "200 areas, korvanex repeat run (nothing new), median:             ${again}"
crowded_costs
history_costs
