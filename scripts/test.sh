#!/usr/bin/env bash
# Builds everything and runs every test; widgets run on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j2
