#!/usr/bin/env bash
# Runs scripts/check-layers.sh on small throwaway trees and checks what it
# accepts, what it refuses, and that a refusal points at the file, the line
# and both folders.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
check="$here/../../scripts/check-layers.sh"
[[ -x $check ]] || { echo "not executable: $check" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A small table with the same shape as the real one: a stack, then siblings
# on top, one of which uses another.
read -r -d '' base_table <<'EOF' || true
# bottom to top
engine:
core: engine
ui: core

story: ui
player: story
social: story
economy: story social
EOF

# Broken tables; a "table" case names one of these by variable.
# shellcheck disable=SC2034
{
    cycle_table="${base_table/engine:$'\n'/engine: economy$'\n'}"
    undefined_table="${base_table/player: story/player: story quests}"
    twice_table="$base_table"$'\n'"core: engine"
}

# Every tree holds these; each case adds one file (or replaces the table).
base_files=(
    'engine/Object.h|#pragma once'
    'core/Api.h|#pragma once\n#include "engine/Object.h"\n#include <string>'
    'ui/Panel.h|#pragma once\n#include "core/Api.h"\n#include "ui/Widget.h"'
    'story/Node.h|#pragma once\n#include "ui/Panel.h"'
)

# name | file (or "table") | content | expected exit | expected text, ";"-separated
cases=(
    'clean tree passes|||0|layers: ok (4 files)'
    'upward include|core/x.cpp|// top\n#include "core/Api.h"\n#include "ui/Panel.h"|1|core/x.cpp:3: core may not include ui ("ui/Panel.h")'
    'angle form upward|core/sub/y.h|#include <ui/Panel.h>|1|core/sub/y.h:1:;core may not include ui'
    'indented and spaced directive|engine/z.inl|  #  include   "story/Node.h"|1|engine/z.inl:1:;engine may not include story'
    'two layers down|ui/Far.cpp|#include "engine/Object.h"|0|layers: ok (5 files)'
    'bottom to top of the stack|player/P.cc|#include "engine/Object.h"\n#include "core/Api.h"|0|layers: ok'
    'sideways not in the table|player/P.cpp|#include "social/Feed.h"|1|player/P.cpp:1:;player may not include social'
    'sideways named in the table|economy/Shop.cpp|#include "social/Feed.h"|0|layers: ok'
    'the named use is one way|social/Feed.hpp|#include "economy/Shop.h"|1|social/Feed.hpp:1:;social may not include economy'
    'product includes testserver|story/S.cpp|#include "testserver/Fake.h"|1|story/S.cpp:1:;story may not include testserver'
    'product includes tests|engine/T.h|#include <tests/support/Helper.h>|1|engine/T.h:1:;engine may not include tests'
    'tests may include anything|tests/core/ApiTest.cpp|#include "economy/Shop.h"\n#include "testserver/Fake.h"|0|layers: ok (4 files)'
    'system and third-party ignored|core/Sys.cpp|#include <sys/stat.h>\n#include <gtest/gtest.h>\n#include "simdjson.h"\n#include <nlohmann/json.hpp>|0|layers: ok'
    'commented include ignored|core/C.cpp|// #include "ui/Panel.h"|0|layers: ok'
    'other extensions not scanned|core/notes.txt|#include "ui/Panel.h"|0|layers: ok (4 files)'
    'CRLF line endings|core/W.cpp|#include "engine/Object.h"\r\n#include "ui/Panel.h"\r\n|1|core/W.cpp:2:;core may not include ui ("ui/Panel.h")'
    'all violations reported|ui/Many.cpp|#include "story/Node.h"\n#include "player/P.h"|1|ui/Many.cpp:1: ui may not include story;ui/Many.cpp:2: ui may not include player;2 forbidden'
    'table with a cycle|table|cycle_table|2|circle;engine;economy'
    'table naming an undefined folder|table|undefined_table|2|quests'
    'table defining a folder twice|table|twice_table|2|core;already defined'
)

failures=0
fail() {
    echo "FAIL [$1]: $2"
    echo "---- output ----"
    printf '%s\n' "$3"
    echo "----------------"
    failures=$((failures + 1))
}

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name file content want_rc want_text <<<"$entry"
    n=$((n + 1))
    tree="$work/$n"
    mkdir -p "$tree/scripts"
    printf '%s\n' "$base_table" >"$tree/scripts/layers.txt"
    for spec in "${base_files[@]}"; do
        mkdir -p "$tree/$(dirname "${spec%%|*}")"
        printf '%b\n' "${spec#*|}" >"$tree/${spec%%|*}"
    done
    if [[ $file == table ]]; then
        printf '%s\n' "${!content}" >"$tree/scripts/layers.txt"
    elif [[ -n $file ]]; then
        mkdir -p "$tree/$(dirname "$file")"
        printf '%b\n' "$content" >"$tree/$file"
    fi

    rc=0
    out="$("$check" "$tree" 2>&1)" || rc=$?
    if [[ $rc != "$want_rc" ]]; then
        fail "$name" "exit $rc, want $want_rc" "$out"
        continue
    fi
    IFS=';' read -ra wants <<<"$want_text"
    for w in "${wants[@]}"; do
        if [[ $out != *"$w"* ]]; then
            fail "$name" "output lacks '$w'" "$out"
            break
        fi
    done
done

# Run from elsewhere with no argument: the root is found from the script's own
# place, so a tree holding a copy of the script checks itself.
self="$work/self"
mkdir -p "$self/scripts" "$self/core"
cp "$check" "$self/scripts/"
printf '%s\n' "$base_table" >"$self/scripts/layers.txt"
printf '#include "ui/Panel.h"\n' >"$self/core/Up.cpp"
rc=0
out="$(cd / && "$self/scripts/check-layers.sh" 2>&1)" || rc=$?
if [[ $rc != 1 || $out != *"core/Up.cpp:1: core may not include ui"* ]]; then
    fail "default root" "exit $rc, want 1 naming core/Up.cpp:1" "$out"
fi
n=$((n + 1))

if ((failures > 0)); then
    echo "$failures of $n cases failed"
    exit 1
fi
echo "all $n cases passed"
