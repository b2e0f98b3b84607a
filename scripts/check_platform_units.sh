#!/usr/bin/env bash
# Checks the order of the units inside platform/ (a unit is a header and its .cc): each
# includes the headers of units on lower floors only, as the numbered list under "The
# floors of platform/" in DEVELOPING.md draws them, ground floor first. Every unit must
# be on the list once.
# Tests (*_test.cc) may include anything. Prints each include that runs the wrong way and
# each unit missing from the list; exit 1 when there is one.
#   scripts/check_platform_units.sh [ROOT]   default: the source tree this script is in
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "${root}"
declare -A floor=()
# The list: the first numbered list under the heading "The floors of platform/" in
# DEVELOPING.md; each item's backquoted names are the units of that floor.
while IFS= read -r item; do
  number=${item%%.*}
  for unit in $(grep -o '`[a-z_0-9]*`' <<<"${item}" | tr -d '`'); do
    if [ -n "${floor[${unit}]+set}" ]; then
      echo "DEVELOPING.md: unit ${unit} is listed twice"
      exit 1
    fi
    floor[${unit}]=${number}
  done
done < <(awk '/^#+ The floors of platform\// { found = 1; next }
              found && /^[0-9]+\. / { listing = 1; items[++n] = $0; next }
              listing && /^ +[^ ]/ { items[n] = items[n] " " $0; next }
              listing { exit }
              END { for (i = 1; i <= n; i++) print items[i] }' DEVELOPING.md)
if [ "${#floor[@]}" -eq 0 ]; then
  echo "DEVELOPING.md: no numbered list under the heading \"The floors of platform/\""
  exit 1
fi
wrong=0
for file in platform/*.h platform/*.cc; do
  [ -e "${file}" ] || continue
  case "${file}" in *_test.cc) continue ;; esac
  base=${file#platform/}
  unit=${base%.*}
  if [ -z "${floor[${unit}]+set}" ]; then
    echo "${file}: unit ${unit} is on no floor of the list in DEVELOPING.md"
    wrong=1
    continue
  fi
  while IFS= read -r included; do
    [ "${included}" = "${unit}" ] && continue
    if [ -z "${floor[${included}]+set}" ]; then
      echo "${file}: includes platform/${included}.h, a unit on no floor of the list"
      wrong=1
    elif [ "${floor[${included}]}" -ge "${floor[${unit}]}" ]; then
      echo "${file}: includes platform/${included}.h (floor ${floor[${included}]}), not below" \
           "its own floor ${floor[${unit}]}"
      wrong=1
    fi
  done < <(sed -n 's/^#include "platform\/\([^"]*\)\.h".*/\1/p' "${file}")
done
[ "${wrong}" -eq 0 ] && echo "check_platform_units.sh: every include of platform/ runs down the floors"
exit "${wrong}"
