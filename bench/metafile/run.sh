#!/usr/bin/env bash
# What loading a metafile costs now that it is converted in the converter program: the record
# check, the conversion in the designer's own process (as before) and the whole isolated load,
# per metafile, for small to large EMF and WMF files.
#   bench/metafile/run.sh [BUILD_DIR] [ROUNDS]     (default: build/ of this source tree, 30)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="${1:-$source_dir/build}"
rounds="${2:-30}"
if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" --target metafile_cost ravelund-metafile >/dev/null
RAVELUND_PROGRAM_DIR="$build_dir" "$build_dir/bench/metafile_cost" "$rounds"
