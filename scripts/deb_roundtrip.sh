#!/usr/bin/env bash
# The Debian package from end to end: builds the release, makes the package with
# `cpack -G DEB`, installs it with dpkg, runs the installed korvanex on the demo board in a
# scratch folder, finds its manual page with `man -w`, removes the package again and checks
# that none of its files is left. dpkg needs root; sudo is used when not root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh package
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
cmake --preset release >/dev/null
cmake --build build/release -j "${JOBS:-$(nproc)}" >/dev/null
rm -f build/release/korvanex_*.deb
( cd build/release && cpack -G DEB ) | grep -v '^CPack: -'
deb=$(ls build/release/korvanex_*.deb)
echo "== ${deb}"
dpkg-deb --field "${deb}" Package Version Section Maintainer Depends
dpkg-deb --contents "${deb}" | awk '{ print $NF }' | grep -v '/$'

echo "== dpkg -i"
"${sudo[@]}" dpkg -i "${deb}"
mapfile -t files < <(dpkg -L korvanex | while read -r path; do [ -f "${path}" ] && echo "${path}"; done)
echo "korvanex is $(command -v korvanex)"

scratch=$(mktemp -d)
trap 'rm -rf "${scratch}"' EXIT
build/release/bin/make_board DEMO "${scratch}/board" >/dev/null
echo "== korvanex /r on the demo board"
status=0
( cd "${scratch}/board" && korvanex /r >../run.log ) || status=$?
tail -n 3 "${scratch}/run.log"
echo "exit code ${status}; reports: $(ls "${scratch}/board/reports" | tr '\n' ' ')"
if [ "${status}" -ne 0 ] || [ ! -f "${scratch}/board/reports/SUMMARY.RPT" ]; then
  echo "the installed korvanex did not complete its run"
  exit 1
fi
echo "== man -w"
man -w korvanex
man -w 5 korvanex.cfg

echo "== dpkg -r"
"${sudo[@]}" dpkg -r korvanex
left=0
for path in "${files[@]}"; do
  if [ -e "${path}" ]; then
    echo "still there: ${path}"
    left=1
  fi
done
[ "${left}" -eq 0 ] && echo "all ${#files[@]} files of the package are gone"
exit "${left}"
