# Where NORVEL's scripts keep things; sourced by setup.sh and test.sh.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="${NORVEL_DEPS_DIR:-$ROOT/.deps}"
BUILD="${NORVEL_BUILD_DIR:-$ROOT/build}"
FUZZ_BUILD="${NORVEL_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
TSAN_BUILD="${NORVEL_TSAN_BUILD_DIR:-$ROOT/build-tsan}"
JUCE_PREFIX="$DEPS/juce-8.0.6"
JUCE_CMAKE_DIR="$JUCE_PREFIX/usr/lib/x86_64-linux-gnu/cmake/JUCE-8.0.6"
