#!/usr/bin/env bash
# Checks the tree's layers: a source of one folder includes headers only from its own
# folder and the folders below it, and a program's library links no other program's.
#   platform/  <  shared/  <  console/, history/  <  program_frame/  <  the programs
# The programs (reporter/, configurator/, area_list_maker/, pointer_setter/, exporter/)
# stand side by side: none includes or links another, and neither do folders of one rank.
# Inside platform/ and exporter/ the topic folders are ranked the same way (the table
# `topic` below): a source includes headers of its own topic and of lower ones. Every
# source of such a folder sits in a ranked topic folder; only a folder whose "." is ranked
# keeps sources of its own (exporter/: the program over its outputs).
# tests/, bench/ and fuzz/ may include anything, and so may a folder's *_test.cc.
# Prints each include or link that runs the wrong way; exit 1 when there is one.
#   scripts/check_layers.sh [ROOT]   default: the source tree this script is in
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
declare -A rank=([platform]=0 [shared]=1 [console]=2 [history]=2 [program_frame]=3
                 [reporter]=4 [configurator]=4 [area_list_maker]=4 [pointer_setter]=4
                 [exporter]=4)
declare -A topic=([platform/host]=0 [platform/stop]=1 [platform/commit]=2
                  [platform/names]=3 [platform/files]=4 [platform/run]=5
                  [platform/database]=6
                  [exporter/export]=0 [exporter/page]=1 [exporter/packet]=1 [exporter/.]=2)
declare -A library=([suite_platform]=platform [suite_shared]=shared [suite_console]=console
                    [suite_history]=history [suite_program_frame]=program_frame
                    [reporter_lib]=reporter [configurator_lib]=configurator
                    [area_list_maker_lib]=area_list_maker [pointer_setter_lib]=pointer_setter
                    [exporter_lib]=exporter)
declare -A topical=()
for key in "${!topic[@]}"; do topical[${key%%/*}]=1; done
wrong=0
allowed() {  # allowed FROM TO: may folder FROM use folder TO?
  local from=$1 to=$2
  [ "${from}" = "${to}" ] && return 0
  [ "${rank[${to}]}" -lt "${rank[${from}]}" ]
}
topic_of() {  # topic_of PATH: "folder/topic" of a path inside a topical folder
  local folder=${1%%/*} rest=${1#*/}
  case "${rest}" in
    */*) echo "${folder}/${rest%%/*}" ;;
    *) echo "${folder}/." ;;
  esac
}
while IFS= read -r file; do
  from=${file%%/*}
  [ -n "${rank[${from}]+set}" ] || continue
  case "${file}" in *_test.cc | *test_support*.h) continue ;; esac
  from_topic=
  if [ -n "${topical[${from}]+set}" ]; then
    from_topic=$(topic_of "${file}")
    if [ -z "${topic[${from_topic}]+set}" ]; then
      echo "${file}: stands in ${from_topic%/.}/, which is no ranked topic folder of ${from}/"
      wrong=1
      continue
    fi
  fi
  while IFS= read -r included; do
    to=${included%%/*}
    [ -n "${rank[${to}]+set}" ] || continue
    if ! allowed "${from}" "${to}"; then
      echo "${file}: includes ${included}, a folder it may not build on"
      wrong=1
    elif [ -n "${from_topic}" ] && [ "${to}" = "${from}" ]; then
      to_topic=$(topic_of "${included}")
      [ "${to_topic}" = "${from_topic}" ] && continue
      if [ -z "${topic[${to_topic}]+set}" ]; then
        echo "${file}: includes ${included}, which is in no ranked topic folder"
        wrong=1
      elif [ "${topic[${to_topic}]}" -ge "${topic[${from_topic}]}" ]; then
        echo "${file}: includes ${included}, a topic (${to_topic%/.}/) not below its own" \
             "(${from_topic%/.}/)"
        wrong=1
      fi
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "${file}")
done < <(find "${!rank[@]}" \( -name '*.cc' -o -name '*.h' \) 2>/dev/null | sort)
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
