#!/usr/bin/env bash
# The layering check on small trees: each case is one source file added to a
# tree of three layers, and what the check must say of it.
set -euo pipefail
check=$(dirname "$0")/layers_test.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case: file | its include | exit status | a piece of the expected output
cases=(
    "mid/a.cpp|low/x.h|0|every include follows"
    "top/a.cpp|mid/x.h|0|every include follows"
    "low/a.cpp|mid/x.h|1|low/a.cpp:1: includes mid/x.h, which runs up"
    "side/a.cpp|mid/x.h|1|side/a.cpp:1: includes mid/x.h, which runs up"
    "mid/a.cpp|mid/x.h|0|every include follows"
    "mid/a.cpp|top/x.h|1|runs up"
    "low/a.cpp|top/y.h|0|every include follows"
    "low/a.cpp|top/z.h|1|runs up"
    "mid/a.cpp|tests/x.h|1|runs up"
    "mid/a.cpp|nowhere/x.h|1|nowhere/ has no line"
    "program/main.cpp|top/x.h|0|every include follows"
    "mid/a.cpp|program/x.h|1|program/ has no line"
    "mid/a_test.cpp|low/x.h|1|test code outside the test folders"
    "tests/a_test.cpp|top/x.h|0|every include follows"
    "low/ends/one/a.cpp|low/seam.h|0|every include follows"
    "low/ends/one/a.cpp|low/rules/x.h|0|every include follows"
    "low/ends/one/a.cpp|low/ends/two/x.h|0|every include follows"
    "low/ends/one/a.cpp|low/inner.h|1|low/ends/one/a.cpp:1: includes low/inner.h, which is not in the seam"
    "low/seam.h|low/inner.h|1|low/seam.h:1: includes low/inner.h, which is not in the seam it is part of"
    "low/rules/x.h|low/seam.h|0|every include follows"
    "low/rules/x.cpp|low/inner.h|0|every include follows"
    "low/inner.cpp|low/deeper.h|0|every include follows"
)

status=0
for c in "${cases[@]}"; do
    IFS='|' read -r file include want_status want_text <<<"$c"
    tree=$work/tree
    rm -rf "$tree"
    mkdir -p "$tree"
    cat >"$tree/layers.txt" <<'EOF'
# bottom up
low
mid side
top
tests

low -> top/y.h
seam low/ends/ low/seam.h low/rules/
EOF
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include "%s"\n' "$include" >"$tree/$file"
    set +e
    out=$(bash "$check" "$tree" 2>&1)
    got_status=$?
    set -e
    if [ "$got_status" -ne "$want_status" ] || [[ $out != *"$want_text"* ]]; then
        echo "FAIL: $file including $include: status $got_status (want $want_status), said:"
        echo "$out" | sed 's/^/    /'
        status=1
    fi
done

# An exception nothing uses any more is named, without failing.
mkdir -p "$tree/mid"
printf '#include "low/x.h"\n' >"$tree/mid/a.cpp"
out=$(bash "$check" "$tree")
if [[ $out != *"nothing includes 'low -> top/y.h' any more"* ]]; then
    echo "FAIL: an unused exception is not named: $out"
    status=1
fi

[ $status -eq 0 ] && echo "all ${#cases[@]} cases as expected"
exit $status
