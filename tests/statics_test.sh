#!/usr/bin/env bash
# The mutable statics of the program's objects, against the list that names
# each and says why it is one.
#
# A mutable static is an object symbol in .bss or .data (or their thread
# forms), not in .data.rel.ro, which is read-only once relocated; a guard
# variable goes with the static it guards. The program's objects are those of
# every folder the program is built from (the layer and its backends, the
# resources, the engine, the password, the saver, the setup, the entry, the
# hack and the tools), never the tests', the benchmarks' or the fuzzers': the
# build writes their list, one object a line.
#
# Fails on a static the list does not name, and on a listed one that is gone.
# The list: one static a line, its symbol as `objdump -t -C` names it, " | ",
# and the reason; blank lines and lines starting with '#' are left out.
#
# Usage: statics_test.sh OBJECTS LIST
set -euo pipefail
export LC_ALL=C
build_objects=$1
list=$2

objects=()
while IFS= read -r object; do
    [ -n "$object" ] && objects+=("$object")
done < "$build_objects"
if [ ${#objects[@]} -eq 0 ]; then
    echo "statics_test: no objects of the program in $build_objects" >&2
    exit 1
fi

found=$(for object in "${objects[@]}"; do
    objdump -t -C "$object" |
        awk '$0 ~ / O \.(bss|data|tbss|tdata)/ && $0 !~ / O \.data\.rel\.ro/' |
        sed -E 's/^[0-9a-f]+ +[a-zA-Z!]* +O +[^ \t]+[ \t]+[0-9a-f]+ +//' |
        grep -v '^guard variable for ' || true
done | sort -u)
listed=$(grep -v -e '^#' -e '^[[:space:]]*$' "$list" | sed -E 's/ \| .*$//' | sort -u)

status=0
while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    echo "not in $list: $symbol" >&2
    status=1
done < <(comm -23 <(echo "$found") <(echo "$listed"))
while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    echo "in $list but in no object: $symbol" >&2
    status=1
done < <(comm -13 <(echo "$found") <(echo "$listed"))
if grep -v -e '^#' -e '^[[:space:]]*$' "$list" | grep -qv ' | .'; then
    echo "a line of $list names no reason:" >&2
    grep -v -e '^#' -e '^[[:space:]]*$' "$list" | grep -v ' | .' >&2
    status=1
fi
[ $status -eq 0 ] && echo "statics_test: $(echo "$found" | grep -c .) mutable statics, each listed"
exit $status
