#!/usr/bin/env bash
# The Debian package from end to end: builds the release, makes the package with
# `cpack -G DEB`, has lintian check it (no error, no warning, no hardening-no-bindnow,
# -relro or -pie; an override is shown with its reason), checks that it holds the
# compressed manual pages, the copyright, the changelog and the logrotate example,
# installs it with dpkg, runs the installed korvanex on the demo board in a scratch
# folder, finds its manual page with `man -w`, removes the package again and checks that
# none of its files is left. dpkg needs root; sudo is used when not root.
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
contents=$(dpkg-deb --contents "${deb}" | awk '{ print $NF }' | grep -v '/$')
echo "${contents}"

echo "== lintian"
# lintian warns when run as root; that line is not about the package. The overrides,
# with the reason for each, are shown by a second run, which does not judge.
lint() { lintian "$@" "${deb}" 2>&1 | grep -v '^running with root privileges' || true; }
lint_status=0
lintian --fail-on error,warning "${deb}" >/dev/null 2>&1 || lint_status=$?
report=$(lint)
[ -n "${report}" ] && echo "${report}"
lint --show-overrides | grep -E '^(N|O): ' || true
if [ "${lint_status}" -ne 0 ] || grep -q '^[EW]: ' <<<"${report}"; then
  echo "lintian found errors or warnings in ${deb}"
  exit 1
fi
# Those hardening tags are only information to lintian; the programs must have them.
# (hardening-no-fortify-functions is left to lintian's judgement: it also names a program
# that calls no function with a checked variant.)
hardening=$(lint -I | grep -E '^I: .*hardening-no-(bindnow|relro|pie)' || true)
if [ -n "${hardening}" ]; then
  echo "${hardening}"
  echo "lintian finds programs without the usual hardening in ${deb}"
  exit 1
fi
echo "lintian: no error, no warning, no missing bindnow, relro or pie"
for wanted in ./usr/share/doc/korvanex/copyright ./usr/share/doc/korvanex/changelog.Debian.gz \
              ./usr/share/doc/korvanex/README.md ./usr/share/doc/korvanex/examples/logrotate \
              ./usr/share/man/man1/korvanex.1.gz \
              ./usr/share/man/man5/korvanex.cfg.5.gz; do
  if ! grep -qx -- "${wanted}" <<<"${contents}"; then
    echo "missing from the package: ${wanted}"
    exit 1
  fi
done
if grep -E '^\./usr/share/man/.*\.[0-9]$' <<<"${contents}"; then
  echo "uncompressed manual pages in the package"
  exit 1
fi

echo "== dpkg -i"
"${sudo[@]}" dpkg -i "${deb}"
mapfile -t files < <(dpkg -L korvanex | while read -r path; do [ -f "${path}" ] && echo "${path}"; done)
echo "korvanex is $(command -v korvanex)"
# Every installed program shows the package's version without its Debian revision.
version=$(dpkg-deb --field "${deb}" Version)
for program in korvanex korvacfg talverin pinmark korvastat; do
  shown=$("${program}" --version)
  echo "${shown}"
  if [ "${shown##* }" != "${version%-*}" ]; then
    echo "${program} is not version ${version%-*}"
    exit 1
  fi
done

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
