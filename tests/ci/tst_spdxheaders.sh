#!/bin/sh
# SPDX-FileCopyrightText: 2026 The OvBookmarks authors
# SPDX-License-Identifier: LGPL-2.1-or-later

# tst_spdxheaders.sh SCRIPT: runs .ci/spdx-headers on a small git tree and
# checks which files it changes, how, that a second run changes nothing, and
# what --check says before and after.
set -u
script=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/spdxheaders.XXXXXX") || exit 1
trap 'rm -rf "$tree"' EXIT INT TERM
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The lines themselves, not this file's (for reuse lint).
# REUSE-IgnoreStart
copyright='SPDX-FileCopyrightText: 2026 The OvBookmarks authors'
license='SPDX-License-Identifier: LGPL-2.1-or-later'
# REUSE-IgnoreEnd

cd "$tree" || exit 1
git init -q . || exit 1
mkdir -p sub x.d
printf '#ifndef A_H\n#define A_H\n#endif\n' >a.h
printf '\nint x;\n' >blank-first.cpp
printf 'add_subdirectory(x)\n' >sub/CMakeLists.txt
printf '#!/bin/sh\n# Does a thing.\necho hi\n' >tool.sh
printf '#!/usr/bin/env bash\necho hi\n' >x.d/run
printf '// %s\n// %s\n\nint y;\n' "$copyright" "$license" >done.cpp
printf 'plain words, no program\n' >notes
printf 'text\n' >data.txt
printf '# Title\n' >readme.md
printf 'int z;\n' >untracked.cpp
# The script is a tracked file too: a copy of it, as if new, runs on itself.
mkdir -p .ci
sed '/^# SPDX-/d' "$script" >.ci/spdx-headers
script=$tree/.ci/spdx-headers
chmod 755 tool.sh x.d/run .ci/spdx-headers
git add .ci/spdx-headers a.h blank-first.cpp sub/CMakeLists.txt tool.sh x.d/run done.cpp notes data.txt readme.md || exit 1

# --check lists exactly the source files without the lines, and fails.
listed=$("$script" --check "$tree" 2>&1)
[ $? -eq 1 ] || fail "--check passed on files without the lines"
expected=".ci/spdx-headers a.h blank-first.cpp sub/CMakeLists.txt tool.sh x.d/run"
got=$(printf '%s\n' "$listed" | sed -n 's/^  //p' | sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$expected" ] || fail "--check listed \"$got\", not \"$expected\""
git diff --quiet || fail "--check changed files"

before=$(cat done.cpp notes data.txt readme.md untracked.cpp | cksum)
output=$("$script" "$tree" 2>&1) || fail "the script failed: $output"
[ "$output" = "spdx-headers: added the SPDX lines to 6 files" ] || fail "the script said: $output"

expect() {
    file=$1
    shift
    printf "$@" >"$tree/.expected"
    cmp -s "$tree/.expected" "$file" || fail "$file reads
$(cat "$file")"
}
expect a.h '// %s\n// %s\n\n#ifndef A_H\n#define A_H\n#endif\n' "$copyright" "$license"
expect blank-first.cpp '// %s\n// %s\n\nint x;\n' "$copyright" "$license"
expect sub/CMakeLists.txt '# %s\n# %s\n\nadd_subdirectory(x)\n' "$copyright" "$license"
expect tool.sh '#!/bin/sh\n# %s\n# %s\n\n# Does a thing.\necho hi\n' "$copyright" "$license"
expect x.d/run '#!/usr/bin/env bash\n# %s\n# %s\n\necho hi\n' "$copyright" "$license"
[ -x tool.sh ] && [ -x x.d/run ] && [ -x .ci/spdx-headers ] || fail "scripts lost their mode"
head -n 3 .ci/spdx-headers | grep -q "$license" || fail "the script did not give itself the lines"
after=$(cat done.cpp notes data.txt readme.md untracked.cpp | cksum)
[ "$before" = "$after" ] || fail "files with the lines, without a language or untracked were changed"

# Again: nothing changes, and --check passes.
git add -A . ':!untracked.cpp' ':!.expected'
output=$("$script" "$tree" 2>&1) || fail "the second run failed: $output"
[ -z "$output" ] || fail "the second run said: $output"
git diff --quiet || fail "the second run changed: $(git diff --stat)"
"$script" --check "$tree" >/dev/null 2>&1 || fail "--check fails after the script ran"

[ $failures -eq 0 ] && echo "PASS: spdx-headers" || exit 1
