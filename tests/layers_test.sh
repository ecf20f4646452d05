#!/usr/bin/env bash
# Checks every include between the top-level folders against layers.txt: a
# folder includes only from the folders on the lines above its own (or through
# one of the exceptions listed there), and test code lives in the test folders.
# A folder without a line counts as a program on top: it may include any
# folder that has one, and nothing may include it.
#
# A line `seam PREFIX ITEM...` closes a part of a folder off from the rest of
# it: a file under PREFIX includes from its own folder only what lies under
# PREFIX and the ITEMs (a header, or a folder ending in /), and an ITEM's
# headers include from it only ITEMs, so nothing reaches further through them.
# Usage: layers_test.sh [CHECKOUT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

test_folders=" tests bench fuzz "
declare -A level=()
declare -A exception_used=()
seam_prefix=""
seam_items=()
n=0
while read -r line; do
    line=${line%%#*}
    read -ra words <<<"$line"
    [ ${#words[@]} -eq 0 ] && continue
    if [ "${words[0]}" = "seam" ]; then
        seam_prefix=${words[1]}
        seam_items=("${words[@]:2}")
        continue
    fi
    if [ "${words[1]:-}" = "->" ]; then
        exception_used["${words[0]} -> ${words[2]}"]=0
        continue
    fi
    n=$((n + 1))
    for folder in "${words[@]}"; do level[$folder]=$n; done
done <layers.txt
top=$((n + 1))

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
else
    mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o -type f \
        \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -print | sed 's|^\./||')
fi

faults=0
fault() { echo "$1"; faults=$((faults + 1)); }

# Whether a path is one of the seam's items or lies in one of its folders.
in_seam() {
    local item
    for item in "${seam_items[@]}"; do
        if [[ $item == */ ]]; then
            [[ $1 == "$item"* ]] && return 0
        elif [ "$1" = "$item" ]; then
            return 0
        fi
    done
    return 1
}

# A fault when FILE's include INCLUDED, within the seam's folder, goes past it.
check_seam() {
    local file=$1 number=$2 included=$3
    [ -n "$seam_prefix" ] || return 0
    [ "${included%%/*}" = "${seam_prefix%%/*}" ] || return 0
    if [[ $file == "$seam_prefix"* ]]; then
        [[ $included == "$seam_prefix"* ]] || in_seam "$included" ||
            fault "$file:$number: includes $included, which is not in the seam ($seam_prefix may include only ${seam_items[*]} of ${seam_prefix%%/*}/)"
    elif [[ $file == *.h ]] && in_seam "$file"; then
        in_seam "$included" ||
            fault "$file:$number: includes $included, which is not in the seam it is part of"
    fi
}

for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    from=${file%%/*}
    [ "$from" = "$file" ] && continue  # a file at the top has no folder
    name=${file##*/}
    if [[ $test_folders != *" $from "* && ($name == *_test.* || $name == *_fuzzer.*) ]]; then
        fault "$file: test code outside the test folders ($test_folders)"
    fi
done

while IFS=: read -r file number text; do
    included=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$text")
    from=${file%%/*} to=${included%%/*}
    check_seam "$file" "$number" "$included"
    [ "$from" = "$to" ] && continue
    if [ -n "${exception_used["$from -> $included"]+set}" ]; then
        exception_used["$from -> $included"]=1
        continue
    fi
    from_level=${level[$from]:-$top} to_level=${level[$to]:-}
    if [ -z "$to_level" ]; then
        fault "$file:$number: includes $included, but $to/ has no line in layers.txt"
    elif [ "$to_level" -ge "$from_level" ]; then
        fault "$file:$number: includes $included, which runs up the layers ($from/ may include only the folders above its line in layers.txt)"
    fi
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[A-Za-z0-9_.-]+/' "${files[@]}" || true)

for exception in "${!exception_used[@]}"; do
    if [ "${exception_used[$exception]}" -eq 0 ]; then
        echo "note: nothing includes '$exception' any more; drop it from layers.txt"
    fi
done

if [ $faults -gt 0 ]; then
    echo "$faults include(s) against layers.txt"
    exit 1
fi
echo "every include follows layers.txt (${#files[@]} files)"
