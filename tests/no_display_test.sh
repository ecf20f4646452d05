#!/usr/bin/env bash
# `orvane` where no display answers: no X server at DISPLAY (a local one that
# is not there, an ssh session without forwarding), no Wayland socket. In
# every run mode it says so in one line and ends with status 2 at once,
# never running on an invisible display; an invisible one is taken only when
# SDL_VIDEODRIVER names it.
# Usage: no_display_test.sh ORVANE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.
ORVANE=${1:?usage: no_display_test.sh ORVANE}
pass=0 fail=0
check() {
    local what=$1; shift
    if "$@"; then pass=$((pass + 1)); echo "  ok    $what"; else fail=$((fail + 1)); echo "  FAIL  $what"; fi
}
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
runtime=$tmp/runtime; mkdir -m 700 "$runtime"

# run WHAT ENV... -- ARGS...: the program with that environment (nothing else
# of the display's), ended after 10 s if it runs that long.
run() {
    local env=()
    while [ "$1" != -- ]; do env+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u ORVANE_BACKEND XDG_RUNTIME_DIR="$runtime" \
        ORVANE_CONFIG_DIR="$tmp/config" "${env[@]}" timeout 10 "$ORVANE" "$@" >"$tmp/out" 2>"$tmp/err"
    RC=$?
}

for display in "DISPLAY=:338" "DISPLAY=localhost:10.0" "WAYLAND_DISPLAY=no-such-socket"; do
    for mode in /s /c ""; do
        run "$display" -- $mode
        check "$display, orvane ${mode:-(no arguments)}: exit 2 with one line ($RC: $(head -c 200 "$tmp/err"))" \
            eval '[ $RC = 2 ] && [ "$(wc -l <"$tmp/err")" = 1 ] && [ ! -s "$tmp/out" ]'
    done
done

# Named, an invisible display is taken: the saver shows its first frame on it
# and runs on until stopped.
env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy DISPLAY=:338 XDG_RUNTIME_DIR="$runtime" \
    ORVANE_CONFIG_DIR="$tmp/config" ORVANE_READY_FD=1 "$ORVANE" /s >"$tmp/out" 2>"$tmp/err" &
saver=$!
running() {
    local i
    for i in $(seq 300); do
        kill -0 "$saver" 2>/dev/null || return 1
        grep -q '^READY' "$tmp/out" && break
        sleep 0.1
    done
    grep -q '^READY' "$tmp/out" || return 1
    for i in $(seq 10); do kill -0 "$saver" 2>/dev/null || return 1; sleep 0.1; done
}
check "SDL_VIDEODRIVER=dummy names the invisible display: the saver shows its first frame on it and runs on" running
kill "$saver" 2>/dev/null; wait "$saver" 2>/dev/null

echo "$pass passed, $fail failed"
[ "$fail" = 0 ]
