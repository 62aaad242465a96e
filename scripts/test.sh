#!/usr/bin/env bash
# Runs every NORVEL test: sets up and builds what is missing, then the test suite.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${NORVEL_BUILD_DIR:-$ROOT/build}"

"$ROOT/scripts/setup.sh"
cmake --build "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
