#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says (clang-format
# 19, the version of the suite's clang); prints each file that is not and what would change.
#   scripts/check_format.sh          check; exit 1 when a file is off
#   scripts/check_format.sh --fix    lay every file out in place
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-19
command -v "${format}" >/dev/null || { echo "check_format.sh: ${format} is missing" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cc' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  "${format}" -i "${files[@]}"
  exit 0
fi
# One run over all files; each warning line starts with the file it is in.
mapfile -t off < <("${format}" --dry-run "${files[@]}" 2>&1 |
                   sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ "${#off[@]}" -ne 0 ]; then
  for file in "${off[@]}"; do
    echo "== ${file}"
    "${format}" "${file}" | diff -u "${file}" - | sed -n '3,40p' || true
  done
  echo "check_format.sh: ${#off[@]} of ${#files[@]} files are not laid out as .clang-format" \
       "says; scripts/check_format.sh --fix lays them out" >&2
  exit 1
fi
echo "check_format.sh: all ${#files[@]} sources laid out as .clang-format says"
