# Runs the stages of a long command one after another, each to its end
# whatever the stages before it did, and sums them up at the end. Sourced by
# scripts/test.sh.
#
#   stage NAME COMMAND [ARGS...]
#       Runs COMMAND (a function, usually) in a subshell with errexit, nounset
#       and pipefail, so the first command that fails ends the stage as
#       failed; an exit ends only the stage. Its output goes through as it
#       comes. Call it as a command of its own, never in a condition (if, &&,
#       ||): bash ignores errexit in everything a condition runs.
#   stages_summary
#       One line per stage (its name, passed or failed, its seconds), then
#       "stages: N passed, N failed"; returns 1 if any failed.

stage_lines=()
stage_failures=0

stage() {
    local name=$1 start=$SECONDS options=$- status
    shift
    echo "== $name"
    set +e
    (
        set -euo pipefail
        "$@"
    )
    status=$?
    [[ $options == *e* ]] && set -e
    local result=passed
    if [ "$status" -ne 0 ]; then
        result=failed
        stage_failures=$((stage_failures + 1))
        echo "== $name: failed (exit status $status)"
    fi
    stage_lines+=("$(printf '%-58s %-6s %6d s' "$name" "$result" $((SECONDS - start)))")
}

stages_summary() {
    echo
    echo "== stages"
    local line
    for line in "${stage_lines[@]}"; do echo "$line"; done
    echo "stages: $((${#stage_lines[@]} - stage_failures)) passed, $stage_failures failed"
    [ "$stage_failures" -eq 0 ]
}
