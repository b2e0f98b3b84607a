#!/usr/bin/env bash
# Installs with apt-get what a fresh Debian machine lacks for one purpose, and nothing
# for the others. Does nothing when all are there.
#   scripts/setup.sh run        building the programs and running them (scripts/demo.sh)
#   scripts/setup.sh test       that, and the tests, fuzz targets and benchmark (scripts/test.sh)
#   scripts/setup.sh package    that, and making and checking the .deb (scripts/deb_roundtrip.sh)
#   scripts/setup.sh PURPOSE --list   names the purpose's packages, one a line; installs none
# A package goes into the first list whose purpose needs it: a library the programs link
# into run_packages, a tool only a test or the benchmark calls into test_packages.
set -euo pipefail

# Building and running: the compiler and build tools, the JSON library of korvastat,
# liburing (the commit's flushes through io_uring; a build without it uses threads) and
# SQLite (the board's history, korvan.db).
run_packages=(cmake ninja-build g++ nlohmann-json3-dev liburing-dev libsqlite3-dev)

# The tests, the fuzz targets and the benchmark, on top of run_packages: GoogleTest, tmux
# (the terminal tests), man-db (the manual page tests), dpkg-dev (the package's library
# dependencies), the browser that opens korvastat's pages, the JSON Schema validator that
# checks its JSON, strace, GNU time and valgrind (the benchmark), clang 19 with its
# libFuzzer runtime (llvm 14 for its symbolizer) and its clang-format (the sources' layout),
# the Fidonet tosser that takes korvastat's packets, and pdftotext (the page tests read the
# printed page). Node and npm (the page tests' packages) are added below.
test_packages=(libgtest-dev tmux man-db dpkg-dev chromium python3-jsonschema strace time
               valgrind clang-19 libclang-rt-19-dev clang-format-19 llvm-14 crashmail
               poppler-utils)

# The Debian package, on top of run_packages: cpack's dependency lookup, lintian, man.
package_packages=(dpkg-dev lintian man-db)

purpose=${1:-test}
case "${purpose}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh run | test | package [--list]" >&2; exit 2 ;;
esac
if [ "${2:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}" | sort -u
  [ "${purpose}" = test ] && printf '%s\n' nodejs npm
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  # "installed", not merely known (a removed package keeps its status entry)
  status=$(dpkg-query -W -f='${Status}' "${package}" 2>/dev/null || true)
  [ "${status}" = "install ok installed" ] || missing+=("${package}")
done
if [ "${purpose}" = test ]; then
  # Node may come from elsewhere than Debian (with its own npm): only a missing command counts.
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi
if [ "${#missing[@]}" -ne 0 ]; then
  echo "setup.sh ${purpose}: installing ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "${purpose}" = test ]; then
  # The page tests' npm packages, exactly as the lock file names them; again only when the
  # lock file changed since they were installed.
  cd "$(dirname "$0")/.."
  if ! [ node_modules/.installed-from -nt package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
    touch node_modules/.installed-from
  fi
fi
