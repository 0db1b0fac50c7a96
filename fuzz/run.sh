#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# Runs every fuzz target for a while, all at once, each on a copy of its seed
# corpus, and fails on any crash, leak, timeout, memory blow-up or sanitizer
# report.
#
#   fuzz/run.sh BUILD_DIR [SECONDS]     (default: 60 seconds per target)
#
# BUILD_DIR is a build configured with -DOV_BUILD_FUZZERS=ON. Inputs that fail
# are kept in BUILD_DIR/fuzz-artifacts/<target>/; the logs there too.
set -uo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD_DIR [SECONDS]" >&2
    exit 2
fi
build_dir=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
targets=(fuzz_ovxmlio fuzz_ovfile fuzz_ovmime fuzz_ovaddress fuzz_ovimporthtml fuzz_ovimportjson fuzz_ovimportlz4
    fuzz_ovexportroundtrip)

# In memory where there is room: fuzz_ovfile syncs every file it saves.
tmp=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
work=$(mktemp -d "$tmp/ov-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The targets' own temporary folders go there too, also after a crash.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
artifacts=$build_dir/fuzz-artifacts
rm -rf "$artifacts"

# Reports stop the run; leaks are checked at every input's end and at exit.
# Nothing is suppressed: the targets run with an application object, and
# Qt's one-time allocations stay reachable.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen
# Each target makes its own temporary folders; a fresh HOME keeps the user's
# settings out of the run.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

for target in "${targets[@]}"; do
    binary=$build_dir/fuzz/$target
    if [ ! -x "$binary" ]; then
        echo "run.sh: $binary is missing; build $build_dir with -DOV_BUILD_FUZZERS=ON" >&2
        exit 2
    fi
    mkdir -p "$work/$target" "$artifacts/$target"
    # The readers of browsers' files start from the tests' own corpus and
    # the seeds near the limits.
    exports=$here/../tests/data/importexport
    case "$target" in
    fuzz_ovimporthtml) cp "$exports"/*.html "$here/corpus/$target"/* "$work/$target/" ;;
    fuzz_ovimportjson) cp "$exports"/*.json "$here/corpus/$target"/* "$work/$target/" ;;
    fuzz_ovimportlz4) cp "$exports"/*.jsonlz4 "$work/$target/" ;;
    fuzz_ovexportroundtrip)
        cp "$exports"/* "$here"/corpus/fuzz_ovimporthtml/* "$here"/corpus/fuzz_ovimportjson/* "$work/$target/"
        ;;
    *) cp "$here/corpus/$target"/* "$work/$target/" ;;
    esac
    dict=()
    case "$target" in
    fuzz_ovxmlio | fuzz_ovfile | fuzz_ovmime) dict=(-dict="$here/xml.dict") ;;
    fuzz_ovimporthtml) dict=(-dict="$here/netscape.dict") ;;
    fuzz_ovimportjson) dict=(-dict="$here/json.dict") ;;
    fuzz_ovexportroundtrip)
        cat "$here/netscape.dict" "$here/json.dict" >"$work/roundtrip.dict"
        dict=(-dict="$work/roundtrip.dict")
        ;;
    esac
    "$binary" "${dict[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -detect_leaks=1 \
        -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target/" "$work/$target" \
        >"$artifacts/$target/log" 2>&1 &
    echo $! >"$work/$target.pid"
done

failed=0
for target in "${targets[@]}"; do
    wait "$(cat "$work/$target.pid")"
    status=$?
    log=$artifacts/$target/log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(find "$work/$target" -type f | wc -l)
    result=ok
    # A report on stderr that did not end the run still fails it.
    if [ $status -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|SUMMARY: ' "$log"; then
        result="FAILED (exit $status): $(grep -m1 -E 'check failed|ERROR: |runtime error:' "$log" || echo 'see the log')"
        failed=1
    else
        rm -f "$artifacts/$target"/{crash,leak,timeout,oom}-*
    fi
    printf '%-22s %10s executions  %6s corpus files  %s\n' "$target" "${runs:-?}" "$corpus" "$result"
    if [ "$result" != ok ]; then
        echo "    log and inputs: $artifacts/$target/"
        tail -n 40 "$log" | sed 's/^/    | /'
    fi
done
exit $failed
