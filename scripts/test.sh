#!/usr/bin/env bash
# Runs every NORVEL test: sets up and builds what is missing, then the test suite.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"

"$ROOT/scripts/setup.sh"
cmake --build "$BUILD"
# The tests that open real windows need an X display: every test runs inside a private Xvfb.
# CTest runs them in parallel, so the server must not reset when one of them happens to be its last
# client: a bare Xvfb does, and refuses the others' connections meanwhile.
# Tests without a time limit of their own get five minutes, so that a hang fails the run.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 300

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

# The processor tests again, and the editor's test of a host saving while the window resizes, in a
# clang build of their own with ThreadSanitizer (JUCE included): host threads saving, restoring and
# picking programs while audio runs and the message thread switches A/B, toggles favourites and
# resizes the window. A data race or a lock-order inversion fails the script.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVEL_TSAN=ON \
    -DJUCE_DIR="$JUCE_CMAKE_DIR" >/dev/null
cmake --build "$TSAN_BUILD" --target norvel_processor_tests norvel_editor_tests

run_under_tsan() {
    local name=$1 program=$2; shift 2
    local log="$TSAN_BUILD/$name-tsan.log"
    if ! TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" timeout 900 "$program" --gtest_brief=1 "$@" >"$log" 2>&1; then
        cat "$log" >&2
        echo "test: the $name tests failed under ThreadSanitizer; the log is in $log" >&2
        exit 1
    fi
    echo "test: $name tests under ThreadSanitizer: $(grep -E '^\[  PASSED  \]' "$log")"
}
run_under_tsan processor "$TSAN_BUILD/tests/processor/norvel_processor_tests"
run_under_tsan editor "$TSAN_BUILD/tests/editor/norvel_editor_tests" --gtest_filter='EditorSizes.HostSaves*'
