#!/usr/bin/env bash
# Refuses any #include that crosses the layers in scripts/layers.txt: upward,
# sideways between folders the table does not connect, or into the test-only
# trees. Usage: scripts/check-layers.sh [ROOT]  (ROOT: the repository root)
# Exit 0: clean. Exit 1: violations, one per line. Exit 2: unusable table.
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
table="$root/scripts/layers.txt"

# Folders the product itself must never include from; they are not scanned.
test_only=(testserver tests bench fuzz)

die() { echo "check-layers: $table: $*" >&2; exit 2; }

[[ -d $root ]] || { echo "check-layers: no such directory: $root" >&2; exit 2; }
[[ -f $table ]] || die "missing"

declare -a order=()       # folders in table order
declare -A direct=()      # folder -> its direct folders, space-separated
declare -A defined_at=()  # folder -> line of its definition

lineno=0
while IFS= read -r line || [[ -n $line ]]; do
    lineno=$((lineno + 1))
    line="${line%$'\r'}"
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    if ! [[ $line =~ ^[[:space:]]*([A-Za-z0-9_.-]+)[[:space:]]*:(.*)$ ]]; then
        die "line $lineno: expected 'folder: folders...', got '$line'"
    fi
    name="${BASH_REMATCH[1]}"
    deps="${BASH_REMATCH[2]}"
    if [[ -n ${defined_at[$name]+x} ]]; then
        die "line $lineno: '$name' is already defined on line ${defined_at[$name]}"
    fi
    for t in "${test_only[@]}"; do
        [[ $name == "$t" ]] && die "line $lineno: '$name' is test-only and cannot be a layer"
    done
    read -ra dep_list <<<"$deps"
    for d in "${dep_list[@]}"; do
        [[ $d =~ ^[A-Za-z0-9_.-]+$ ]] || die "line $lineno: bad folder name '$d'"
    done
    defined_at[$name]=$lineno
    direct[$name]="${dep_list[*]}"
    order+=("$name")
done <"$table"

((${#order[@]} > 0)) || die "defines no folder"

for f in "${order[@]}"; do
    for d in ${direct[$f]}; do
        [[ -n ${defined_at[$d]+x} ]] ||
            die "line ${defined_at[$f]}: '$f' builds on '$d', which is not defined on a line of its own"
    done
done

# Depth-first walk: state 1 = on the current path, 2 = closure done. Meeting a
# folder in state 1 closes a circle; the path from it back to itself is named.
declare -A state=()
declare -A closure=()   # folder -> " a b c " (every folder it may include)
declare -a path=()

visit() {
    local f=$1 d i acc=" "
    state[$f]=1
    path+=("$f")
    for d in ${direct[$f]}; do
        if [[ ${state[$d]:-0} == 1 ]]; then
            local cycle=""
            for ((i = 0; i < ${#path[@]}; i++)); do
                if [[ -n $cycle || ${path[$i]} == "$d" ]]; then
                    cycle+="${path[$i]} -> "
                fi
            done
            die "the layers form a circle: $cycle$d"
        fi
        [[ ${state[$d]:-0} == 2 ]] || visit "$d"
        acc+="$d "
        local c
        for c in ${closure[$d]}; do
            [[ $acc == *" $c "* ]] || acc+="$c "
        done
    done
    closure[$f]=$acc
    state[$f]=2
    unset 'path[${#path[@]}-1]'
}

for f in "${order[@]}"; do
    [[ ${state[$f]:-0} == 2 ]] || visit "$f"
done

cd "$root"

nfiles=0
nviolations=0
for f in "${order[@]}"; do
    [[ -d $f ]] || continue
    mapfile -d '' files < <(find "$f" -type f \( -name '*.h' -o -name '*.hpp' \
        -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) -print0 | sort -z)
    ((${#files[@]} > 0)) || continue
    nfiles=$((nfiles + ${#files[@]}))

    # One awk over the whole folder. "forbidden" is every folder that is
    # neither this one nor below it; anything else (system, third party) is
    # none of this check's business.
    forbidden=" "
    for g in "${order[@]}" "${test_only[@]}"; do
        [[ $g == "$f" || ${closure[$f]} == *" $g "* ]] || forbidden+="$g "
    done
    while IFS= read -r v; do
        echo "$v"
        nviolations=$((nviolations + 1))
    done < <(awk -v from="$f" -v forbidden="$forbidden" '
        {
            line = $0
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) next
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
            open = substr(line, 1, 1)
            target = substr(line, 2)
            close_at = index(target, open == "<" ? ">" : "\"")
            if (close_at == 0) next
            target = substr(target, 1, close_at - 1)
            slash = index(target, "/")
            if (slash == 0) next
            to = substr(target, 1, slash - 1)
            if (index(forbidden, " " to " ") == 0) next
            printf "%s:%d: %s may not include %s (\"%s\")\n", FILENAME, FNR, from, to, target
        }' "${files[@]}")
done

if ((nviolations > 0)); then
    echo "layers: $nviolations forbidden include(s) in $nfiles files; see scripts/layers.txt"
    exit 1
fi
echo "layers: ok ($nfiles files)"
