#!/usr/bin/env bash
# Installs, from Debian's packages, the free compressors that build/bench/norvel_host_bench runs
# beside NORVEL: swh-plugins (sc4, LADSPA), x42-plugins (darc), calf-plugins, lsp-plugins-lv2 and
# zam-plugins (ZamCompX2), all LV2; and ladspa-sdk, whose header the benchmark's LADSPA hosting is
# built with. Installs only the packages that are missing; when it installs the header into a
# machine that has a build already, it configures that build again so the next build hosts LADSPA.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/paths.sh"

PACKAGES=(ladspa-sdk swh-plugins x42-plugins calf-plugins lsp-plugins-lv2 zam-plugins)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "install-bench-peers: all present"; exit 0; }

echo "install-bench-peers: installing ${missing[*]}"
as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 \
    "${missing[@]}"

if [[ " ${missing[*]} " == *" ladspa-sdk "* ]] && [ -f "$BUILD/CMakeCache.txt" ]; then
    echo "install-bench-peers: configuring $BUILD again"
    cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
