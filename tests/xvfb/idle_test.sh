#!/usr/bin/env bash
# The display's idle timer and the idle launchers: the setup (an ordinary
# window) lets the X server's screen saver come on, the saver run holds it off;
# xss-lock on the server's timer and xautolock (-time 1, so about a minute)
# start `orvane /s` when idle, and input ends it with status 0.
# Usage: idle_test.sh ORVANE XCLIENT
# Ends with "N passed, N failed"; exits 1 if anything failed, and skips (exit 0)
# when Xvfb, xdotool or import is missing (a launcher alone when it is missing).

ORVANE=${1:?usage: idle_test.sh ORVANE XCLIENT}
XCLIENT=${2:?usage: idle_test.sh ORVANE XCLIENT}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xset
W=640 H=480
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
CFG=$XH_DIR/cfg; mkdir -p "$CFG"
export XDG_RUNTIME_DIR=$RUNTIME ORVANE_CONFIG_DIR=$CFG

saver_is() { DISPLAY=$XH_DISPLAY "$XCLIENT" saver | grep -qx "state=$1"; }
# A pointer move, which ends the server's saver and the idle time.
nudge() { xh_mouse_move $((RANDOM % 100 + 200)) $((RANDOM % 100 + 200)); }

xh_group "the X server's own saver"
DISPLAY=$XH_DISPLAY xset s 3 0
xh_run setup "$ORVANE" /c
xh_window setup 10
nudge
xh_check "comes on while the setup is open" xh_wait_until 30 saver_is on
xh_stop setup 5
nudge
xh_run saver env ORVANE_READY_FD=1 "$ORVANE" /s
xh_wait_line saver '^READY' 10
xh_check "is off while the saver runs" saver_is off
# Three of its timeouts: had the saver run let it, it would have come on.
sleep 9
xh_check "and stays off" saver_is off
xh_check "under a saver still running" xh_running saver
xh_stop saver 5

# launched NAME LAUNCHER... : runs the launcher with a locker that records
# `orvane /s`'s readiness and exit status; waits for the saver, ends it with
# the pointer and checks its status.
launched() {
    local name=$1 seconds=$2; shift 2
    local dir=$XH_DIR/$name; mkdir -p "$dir"
    printf '#!/bin/sh\nORVANE_READY_FD=9 "%s" /s 9>"%s/ready"\necho $? >"%s/status"\n' \
        "$ORVANE" "$dir" "$dir" >"$dir/locker"
    chmod +x "$dir/locker"
    nudge
    xh_run "$name" "$@" "$dir/locker"
    ready() { grep -q '^READY' "$dir/ready" 2>/dev/null; }
    xh_check "$name starts orvane /s when idle" xh_wait_until "$seconds" ready || { xh_stop "$name" 2; return; }
    ended() { nudge; [ -s "$dir/status" ]; }
    xh_check "and the pointer ends it with status 0" \
        eval 'xh_wait_until 20 ended && [ "$(cat "$dir/status")" = 0 ]'
    xh_stop "$name" 2
}

xh_group "idle launchers"
if command -v xss-lock >/dev/null; then
    DISPLAY=$XH_DISPLAY xset s 3 0
    launched xss-lock 30 xss-lock --
else
    xh_skip "xss-lock is not installed"
fi
if command -v xautolock >/dev/null; then
    DISPLAY=$XH_DISPLAY xset s off
    launched xautolock 120 xautolock -time 1 -detectsleep -locker
else
    xh_skip "xautolock is not installed"
fi

xh_summary
