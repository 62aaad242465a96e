#!/usr/bin/env bash
# Runs every NORVEL test: sets up and builds what is missing, then the test suite.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"

"$ROOT/scripts/setup.sh"
cmake --build "$BUILD"
# The tests that open real windows need an X display: every test runs inside a private Xvfb.
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"

# The state fuzzer: a clang build of its own with AddressSanitizer and UndefinedBehaviorSanitizer
# (JUCE included), then a fixed number of seeded runs starting from chunks that real processors
# saved and from the regression chunks that once broke the restore. A crash, a sanitizer report,
# a hang, a leak or a saved chunk that does not restore to itself fails the script; the input
# that caused it is left in the artifacts folder.
FUZZ_OUT="$FUZZ_BUILD/tests/fuzz"

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVEL_FUZZ=ON \
    -DJUCE_DIR="$JUCE_CMAKE_DIR" >/dev/null
cmake --build "$FUZZ_BUILD" --target norvel_state_fuzzer norvel_state_fuzz_seeds
rm -rf "$FUZZ_OUT/corpus" "$FUZZ_OUT/artifacts"
mkdir -p "$FUZZ_OUT/corpus" "$FUZZ_OUT/artifacts"

if ! "$FUZZ_OUT/norvel_state_fuzzer" -runs=20000 -seed=1 -max_len=8192 -timeout=20 \
        -dict="$ROOT/tests/fuzz/norvel_state.dict" -artifact_prefix="$FUZZ_OUT/artifacts/" \
        "$FUZZ_OUT/corpus" "$FUZZ_OUT/seeds" "$ROOT/tests/fuzz/regressions" >"$FUZZ_OUT/fuzz.log" 2>&1; then
    grep -v -E '^#[0-9]+[[:space:]]|NEW_FUNC' "$FUZZ_OUT/fuzz.log" >&2
    echo "test: the state fuzzer failed; the input is in $FUZZ_OUT/artifacts, the log in $FUZZ_OUT/fuzz.log" >&2
    exit 1
fi
echo "test: state fuzzer: $(grep -E '^Done [0-9]+ runs' "$FUZZ_OUT/fuzz.log" | tail -n 1)"
