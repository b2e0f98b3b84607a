#!/usr/bin/env bash
# Installs with apt-get what the build, the tests and the benchmark need and a fresh
# Debian machine lacks: CMake, Ninja, g++, GoogleTest, tmux, man-db (the manual page
# tests), dpkg-dev (the package's library dependencies), the JSON library of korvastat,
# the browser that opens its page in the tests, strace and GNU time (the benchmark), and
# clang 19 with its libFuzzer runtime for the fuzz targets (llvm 14 for its symbolizer),
# Node and npm with the page tests' packages pinned in package-lock.json (npm ci), and
# the JSON Schema validator that checks korvastat's JSON. Does nothing when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev tmux man-db dpkg-dev nlohmann-json3-dev chromium
          strace time clang-19 libclang-rt-19-dev llvm-14 python3-jsonschema)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "${package}" >/dev/null 2>&1 || missing+=("${package}")
done
# Node may come from elsewhere than Debian (with its own npm): only a missing command counts.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ "${#missing[@]}" -ne 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The page tests' npm packages, exactly as the lock file names them; again only when the
# lock file changed since they were installed.
cd "$(dirname "$0")/.."
if ! [ node_modules/.installed-from -nt package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
  touch node_modules/.installed-from
fi
