#!/usr/bin/env bash
# Checks the tree's layers: a source of one folder includes headers only from its own
# folder and the folders below it, and a program's library links no other program's.
#   platform/  <  shared/  <  history/, console/  <  program_frame/  <  the programs
# history/ (korvan.db) and console/ stand side by side: neither includes or links the other.
# The programs (reporter/, configurator/, area_list_maker/, pointer_setter/, exporter/)
# stand side by side: none includes or links another. tests/, bench/ and fuzz/ may include
# anything. Prints each include or link that runs the wrong way; exit 1 when there is one.
#   scripts/check_layers.sh [ROOT]   default: the source tree this script is in
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
declare -A rank=([platform]=0 [shared]=1 [history]=2 [console]=2 [program_frame]=3
                 [reporter]=4 [configurator]=4 [area_list_maker]=4 [pointer_setter]=4
                 [exporter]=4)
declare -A library=([suite_platform]=platform [suite_shared]=shared [suite_history]=history
                    [suite_console]=console
                    [suite_program_frame]=program_frame [reporter_lib]=reporter
                    [configurator_lib]=configurator [area_list_maker_lib]=area_list_maker
                    [pointer_setter_lib]=pointer_setter [exporter_lib]=exporter)
wrong=0
allowed() {  # allowed FROM TO: may folder FROM use folder TO?
  local from=$1 to=$2
  [ "${from}" = "${to}" ] && return 0
  [ "${rank[${to}]}" -lt "${rank[${from}]}" ]
}
while IFS= read -r file; do
  from=${file%%/*}
  [ -n "${rank[${from}]+set}" ] || continue
  case "${file}" in *_test.cc | *test_support*.h) continue ;; esac
  while IFS= read -r included; do
    to=${included%%/*}
    [ -n "${rank[${to}]+set}" ] || continue
    if ! allowed "${from}" "${to}"; then
      echo "${file}: includes ${included}, a folder it may not build on"
      wrong=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "${file}")
done < <(find "${!rank[@]}" -name '*.cc' -o -name '*.h' 2>/dev/null | sort)
for from in "${!rank[@]}"; do
  cmake_file=${from}/CMakeLists.txt
  [ -f "${cmake_file}" ] || continue
  # The libraries of the folder's own targets, tests excluded (TEST_LIBS may use anything).
  links=$(sed -e 's/TEST_LIBS.*//' "${cmake_file}" | grep -o '\b[a-z_]*\b' || true)
  for lib in ${links}; do
    to=${library[${lib}]:-}
    [ -n "${to}" ] || continue
    if ! allowed "${from}" "${to}"; then
      echo "${cmake_file}: links ${lib}, the library of ${to}/"
      wrong=1
    fi
  done
done
[ "${wrong}" -eq 0 ] && echo "check_layers.sh: every include and link keeps to the layers"
exit "${wrong}"
