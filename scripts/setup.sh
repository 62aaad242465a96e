#!/usr/bin/env bash
# Installs everything NORVEL needs on Debian 12 and builds the Release plug-in bundle.
# Idempotent: a second run only checks and rebuilds what changed.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"
JUCE_VERSION="8.0.6+ds-2"

DEBIAN_PACKAGES=(
    build-essential cmake ninja-build pkg-config ca-certificates
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev libxcursor-dev
    libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev libhwy-dev clang libclang-rt-14-dev llvm
    fonts-liberation2 xvfb xauth python3 python3-pil librsvg2-bin fontconfig fonts-lato fonts-league-spartan
)

fail() { echo "setup: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_debian_packages() {
    local missing=()
    for p in "${DEBIAN_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -qq || fail "apt-get update failed"
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || fail "could not install Debian packages: ${missing[*]}"
}

juce_deb_sha256() {
    case "$1" in
        juce-modules-source_*_amd64.deb) echo a57ea8fd7b7c9e213b04737c8f28cee7a4fdb0930fce16dae28f822965a5872e ;;
        juce-modules-source-data_*_all.deb) echo ecc4a578b6927a59b7805839a955697242a4848a66fbe9ac99c9405cb7df3b91 ;;
        *) fail "unexpected package $1" ;;
    esac
}

verify_juce_debs() {
    local debs=("$1"/juce-modules-source_*_amd64.deb "$1"/juce-modules-source-data_*_all.deb)
    for d in "${debs[@]}"; do
        [ -f "$d" ] || return 1
        echo "$(juce_deb_sha256 "$(basename "$d")")  $d" | sha256sum --quiet -c - >/dev/null 2>&1 || return 1
    done
}

# The Debian mirror that the machine's own apt sources name for its release, as apt itself reads
# them (sources.list and sources.list.d/, one-line and deb822 files alike): the one it would fetch
# the release's main packages from, preferring a URI whose path ends in /debian over a vendor's
# repository. Prints nothing when there is none.
debian_mirror() {
    local codename lists uris
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || return 0
    lists=$(mktemp -d)
    uris=$(apt-get -o "Dir::State::Lists=$lists" update --print-uris 2>/dev/null \
        | sed -nE "s|^'([^']+)/dists/$codename/main/binary-[^/]+/Packages[^']*'.*|\1|p")
    rm -rf "$lists"
    printf '%s\n' "$uris" | grep -m 1 -E '/debian/?$' || printf '%s\n' "$uris" | head -n 1
}

# JUCE 8 comes from Debian 13's source packages, fetched into a private apt cache
# (own sources list and state dir) so the system's sources never see Debian 13. The mirror is
# the one the machine's own apt sources name for its Debian release.
fetch_juce() {
    local marker="$JUCE_CMAKE_DIR/.norvel-ready"
    [ -f "$marker" ] && [ "$(cat "$marker")" = "$JUCE_PREFIX" ] && return 0
    local apt_dir="$DEPS/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/debs"
    if ! verify_juce_debs "$apt_dir/debs"; then
        rm -f "$apt_dir"/debs/*.deb
        local mirror
        mirror=$(debian_mirror)
        [ -n "$mirror" ] || fail "the machine's apt sources name no Debian mirror for its release: add one" \
            "(a deb line with the release's main component) to /etc/apt/sources.list or a .sources file in" \
            "/etc/apt/sources.list.d/, then run setup again"
        echo "deb $mirror trixie main" > "$apt_dir/sources.list"
        local opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=/dev/null
                    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
                    -o APT::Sandbox::User=root)
        echo "setup: fetching JUCE $JUCE_VERSION from $mirror (trixie)"
        apt-get "${opts[@]}" -qq update || fail "could not read the Debian 13 package lists from $mirror"
        (cd "$apt_dir/debs" && apt-get "${opts[@]}" -qq download \
            "juce-modules-source=$JUCE_VERSION" "juce-modules-source-data=$JUCE_VERSION") \
            || fail "could not download juce-modules-source $JUCE_VERSION"
        verify_juce_debs "$apt_dir/debs" || fail "JUCE packages failed the sha256 check"
    fi
    rm -rf "$JUCE_PREFIX"
    mkdir -p "$JUCE_PREFIX"
    for d in "$apt_dir"/debs/*.deb; do dpkg-deb -x "$d" "$JUCE_PREFIX" || fail "could not unpack $d"; done
    [ -f "$JUCE_CMAKE_DIR/JUCEConfig.cmake" ] || fail "JUCE's CMake config is missing from the packages"
    sed -i "s|\"/usr/|\"$JUCE_PREFIX/usr/|g; s|set(PACKAGE_PREFIX_DIR \"/usr\")|set(PACKAGE_PREFIX_DIR \"$JUCE_PREFIX/usr\")|" \
        "$JUCE_CMAKE_DIR/JUCEConfig.cmake" "$JUCE_CMAKE_DIR"/*HELPER*.cmake
    echo "$JUCE_PREFIX" > "$marker"
}

build_plugin() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJUCE_DIR="$JUCE_CMAKE_DIR" >/dev/null \
        || fail "CMake configuration failed"
    cmake --build "$BUILD" --target NORVEL_VST3 || fail "the plug-in build failed"
    local bundle="$BUILD/processor/NORVEL_artefacts/Release/VST3/NORVEL.vst3"
    [ -f "$bundle/Contents/x86_64-linux/NORVEL.so" ] || fail "the build left no bundle at $bundle"
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/NORVEL.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    echo "setup: built $bundle (installed into $HOME/.vst3/NORVEL.vst3)"
}

install_debian_packages
fetch_juce
if [ "${1:-}" != "--deps-only" ]; then build_plugin; fi
