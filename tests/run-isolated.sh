#!/bin/sh
# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# Runs one test program with a throwaway HOME and XDG directories, offscreen,
# so no test ever sees or touches the user's real files.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ovtest.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/state" "$scratch/runtime"
chmod 700 "$scratch/runtime"
HOME="$scratch/home" \
XDG_CONFIG_HOME="$scratch/config" \
XDG_DATA_HOME="$scratch/data" \
XDG_CACHE_HOME="$scratch/cache" \
XDG_STATE_HOME="$scratch/state" \
XDG_RUNTIME_DIR="$scratch/runtime" \
QT_QPA_PLATFORM=offscreen \
"$@"
