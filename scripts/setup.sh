#!/usr/bin/env bash
# Installs with apt-get what the build, the tests and the benchmark need and a fresh
# Debian machine lacks: CMake, Ninja, g++, GoogleTest, tmux, man-db (the manual page
# tests), dpkg-dev (the package's library dependencies), the JSON library of korvastat,
# the browser that opens its page in the tests, strace, GNU time and valgrind (the
# benchmark), and
# clang 19 with its libFuzzer runtime for the fuzz targets (llvm 14 for its symbolizer).
# Does nothing when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev tmux man-db dpkg-dev nlohmann-json3-dev chromium
          strace time valgrind clang-19 libclang-rt-19-dev llvm-14)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "${package}" >/dev/null 2>&1 || missing+=("${package}")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
