#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ for SECONDS each (default 600), several at once,
# and prints per target the executions and the findings. New inputs go to a scratch
# corpus under build/fuzz/runs/, never into fuzz/corpus/; a finding leaves its input in
# the run's folder and makes the script fail.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (targets: the folders of fuzz/corpus)
# FUZZ_JOBS sets how many run at once (default: the processor count, at most 10);
# FUZZ_TIDY=1 removes the run's folder when nothing was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for folder in fuzz/corpus/*/; do targets+=("$(basename "${folder}")"); done
fi
cores=$(nproc)
jobs=${FUZZ_JOBS:-$((cores < 10 ? cores : 10))}

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$((cores < 8 ? cores : 8))" --target fuzz_targets >/dev/null

run="$(pwd)/build/fuzz/runs/$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "${run}"
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "${symbolizer}" ] && export ASAN_SYMBOLIZER_PATH="${symbolizer}"

# One target: the scratch corpus first (libFuzzer adds new inputs only there), the
# seeds of the tree second, read only.
run_target() {
  local target=$1 folder="${run}/$1"
  mkdir -p "${folder}/corpus" "${folder}/findings"
  nice -n 10 "build/fuzz/bin/fuzz_${target}" -max_total_time="${seconds}" -timeout=25 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="${folder}/findings/" \
    "${folder}/corpus" "fuzz/corpus/${target}" >"${folder}/log" 2>&1 || true
}

for target in "${targets[@]}"; do
  [ -x "build/fuzz/bin/fuzz_${target}" ] || { echo "no fuzz target ${target}" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "${jobs}" ]; do wait -n; done
  run_target "${target}" &
done
wait

status=0
printf '%-14s %8s %12s %9s\n' target seconds executions findings
for target in "${targets[@]}"; do
  folder="${run}/${target}"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "${folder}/log" | tail -1)
  findings=$(find "${folder}/findings" -type f | wc -l)
  printf '%-14s %8s %12s %9s\n' "${target}" "${seconds}" "${executions:-?}" "${findings}"
  if [ "${findings}" -ne 0 ] || [ -z "${executions}" ]; then
    status=1
    grep -m1 -E 'property broken|ERROR:|SUMMARY:' "${folder}/log" | sed 's/^/    /' || true
    find "${folder}/findings" -type f | sed 's/^/    input: /'
  fi
done
if [ "${status}" -eq 0 ] && [ "${FUZZ_TIDY:-0}" = 1 ]; then
  rm -rf "${run}"
else
  echo "logs and scratch corpora: ${run}"
fi
exit "${status}"
