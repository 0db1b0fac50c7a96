#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what the build needs
# (only when something is missing), configures, builds, then runs one job.
#
#   ./setup.sh run [FILE]   build, then start the demo on FILE or the default collection
#   ./setup.sh test         build, then run every test
#   ./setup.sh build        only build
#
# BUILD_DIR (default: build) and JOBS (default: all cores) can be set from outside.
set -euo pipefail

cd "$(dirname "$0")"
build_dir=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
packages=(cmake ninja-build g++ qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
          fonts-dejavu-core libbenchmark-dev)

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
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        cmake -S . -B "$build_dir" -G Ninja -DOV_WERROR=ON
    fi
    cmake --build "$build_dir" --parallel "$jobs"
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
    exec "$build_dir/apps/demo/ovbookmarks-demo" "$@"
    ;;
*)
    echo "usage: $0 [run [FILE] | test | build]" >&2
    exit 2
    ;;
esac
