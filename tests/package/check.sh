#!/usr/bin/env bash
# Installs the library into a scratch prefix and builds a host project that
# finds it with find_package(vexolin).
set -euo pipefail
build=$1
src=$(cd "$(dirname "$0")" && pwd)
# cmake --install writes install_manifest.txt into the build folder.
if [[ ! -w $build ]]; then echo "skipped: the build folder $build is not writable"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$src" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer"
