#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# One entry point for a fresh Debian machine: installs what the build needs
# (only when something is missing), configures, builds, then runs one job.
#
#   ./setup.sh run [FILE]   build, then start the demo on FILE or its own collection
#                           (without a display: write its pictures offscreen instead)
#   ./setup.sh test         build, then run every test
#   ./setup.sh build        only build
#
# From outside: BUILD_DIR (default: build), JOBS (default: all cores),
# OV_SANITIZE=ON (ASan and UBSan; best in a build dir of its own), and CXX for a
# new build dir (e.g. CXX=clang++-14).
set -euo pipefail

cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
packages=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
          fonts-dejavu-core fonts-noto-cjk clang-14 libclang-rt-14-dev clang-format-14 doxygen libbenchmark-dev
          libgumbo-dev liblz4-dev qt6-translations-l10n libqt6svg6 pkgconf desktop-file-utils)

install_missing_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "setup: installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() {
    install_missing_packages
    # Always configure (cheap): an old cache keeps its options otherwise, and a
    # configure that failed leaves a cache but no build.ninja.
    cmake -S . -B "$build_dir" -G Ninja -DOV_WERROR=ON -DOV_INSTALL_DEMO=ON \
        ${OV_SANITIZE:+-DOV_SANITIZE="$OV_SANITIZE"}
    cmake --build "$build_dir" --parallel "$jobs"
}

# No X11 or Wayland display, and no other platform asked for.
headless() {
    [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] \
        && { [ -z "${QT_QPA_PLATFORM:-}" ] || [ "$QT_QPA_PLATFORM" = offscreen ]; }
}

run_demo() {
    local demo=$build_dir/apps/demo/ovbookmarks-demo
    if ! headless; then
        exec "$demo" "$@"
    fi
    local pictures
    pictures=$(realpath -m "$build_dir/demo-pictures")
    mkdir -p "$pictures"
    echo "setup: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the demo runs offscreen"
    if ! QT_QPA_PLATFORM=offscreen "$demo" "$@" \
            --screenshot-window "$pictures/window.png" --screenshot "$pictures/menu.png" \
            --screenshot-dialog "$pictures/add-dialog.png"; then
        echo "setup: the demo could not write its pictures" >&2
        exit 1
    fi
    echo "setup: the demo's pictures are"
    echo "  $pictures/window.png         (the window with the bookmarks toolbar and the star)"
    echo "  $pictures/menu.png           (the window with the bookmarks menu open)"
    echo "  $pictures/add-dialog.png     (the add-bookmark dialog)"
    echo "On a desktop, start the demo with: ./setup.sh run [FILE.xbel]"
    echo "  or directly: $(realpath -m "$demo") [FILE.xbel]"
}

job=${1:-run}
[ $# -gt 0 ] && shift
case "$job" in
build)
    build
    ;;
test)
    build
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@"
    ;;
run)
    build
    run_demo "$@"
    ;;
*)
    echo "usage: $0 [run [FILE] | test | build]" >&2
    exit 2
    ;;
esac
