#!/usr/bin/env bash
# The test command's stage runner (scripts/stages.sh) on stub stages: a stage
# fails at its first failing command (also in a pipe, also on an unset
# variable) and an exit ends only the stage; every stage runs whatever the
# ones before did; the summary has one line per stage and the status says
# whether any failed.
# Usage: stages_test.sh SOURCE_DIR
# Ends with "N passed, N failed"; exits 1 if anything failed.
SOURCE=${1:?usage: stages_test.sh SOURCE_DIR}
pass=0 fail=0
check() {
    local what=$1; shift
    if "$@"; then pass=$((pass + 1)); echo "  ok    $what"; else fail=$((fail + 1)); echo "  FAIL  $what"; fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# Each stub: its name, the result the summary must give it, and its body. The
# bodies leave a mark for what ran after the point where a stage must end.
stubs=(
    "passes|passed|true"
    "fails midway|failed|false; touch $tmp/after-false"
    "fails in a pipe|failed|false | cat; touch $tmp/after-pipe"
    "reads an unset variable|failed|echo \$never_set; touch $tmp/after-unset"
    "exits 3|failed|exit 3"
    "exits 0 early|passed|exit 0; false"
    "fails in a function it calls|failed|helper() { false; touch $tmp/after-helper; }; helper"
    "runs after the failures|passed|touch $tmp/last-ran"
)
{
    echo "set -euo pipefail"
    echo ". '$SOURCE/scripts/stages.sh'"
    i=0
    for stub in "${stubs[@]}"; do
        IFS='|' read -r name _ body <<<"$stub"
        echo "stub$i() { $body; }"
        echo "stage '$name' stub$i"
        i=$((i + 1))
    done
    echo "stages_summary"
} >"$tmp/run.sh"
bash "$tmp/run.sh" >"$tmp/out" 2>&1
status=$?

echo "== a run with failing stages"
check "it exits with status 1" test "$status" = 1
for stub in "${stubs[@]}"; do
    IFS='|' read -r name result _ <<<"$stub"
    check "the stage that $name is $result in the summary" \
        grep -qE "^$name +$result +[0-9]+ s$" "$tmp/out"
done
for mark in after-false after-pipe after-unset after-helper; do
    check "nothing ran after the failure ($mark)" test ! -e "$tmp/$mark"
done
check "the stage after the failures ran" test -e "$tmp/last-ran"
check "the summary ends with the counts" eval '[ "$(tail -n 1 "$tmp/out")" = "stages: 3 passed, 5 failed" ]'

echo "== a run where every stage passes"
printf 'set -euo pipefail\n. %q\nstage one true\nstage two true\nstages_summary\n' \
    "$SOURCE/scripts/stages.sh" >"$tmp/good.sh"
bash "$tmp/good.sh" >"$tmp/good.out" 2>&1
check "it exits with status 0" test $? = 0
check "the summary counts both" eval '[ "$(tail -n 1 "$tmp/good.out")" = "stages: 2 passed, 0 failed" ]'

echo
echo "$pass passed, $fail failed"
((fail == 0))
