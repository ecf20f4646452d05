#!/usr/bin/env bash
# `orvane /s` with protection on while monitors come and go, on an X server
# whose screen grows and shrinks with its outputs (Xorg with its dummy driver:
# Xvfb cannot resize its screen), over a test desktop of one colour. A second
# monitor added beside the first and removed again: each time the cover is
# at the new screen's bounds at once, no pixel of the desktop shows, the
# input stays held and nothing ends the saver. The password prompt opened on
# the primary monitor, which then goes, comes onto the one that is left; the
# prompt opened after a change is centred on a monitor that is there; only
# the password ends it.
# Usage: outputs_test.sh ORVANE STORE_PASSWORD
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed;
# skips when Xorg or its dummy driver is not there or cannot start.

ORVANE=${1:?usage: outputs_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: outputs_test.sh ORVANE STORE_PASSWORD}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xdpyinfo xwininfo xrandr convert
W=1024 H=768
if [ ! -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || ! xh_start_xorg $W $H; then
    xh_skip "everything: Xorg with its dummy driver does not start here ($(tail -n 1 "$XH_DIR/xvfb.log" 2>/dev/null))"
    xh_summary; exit 0
fi
CX=$((W / 2)) CY=$((H / 2))
. "$(dirname "${BASH_SOURCE[0]}")/saver_run.sh"
xh_tool_build || { xh_fail "xhtool builds"; xh_summary; exit 1; }
config pw PWProtected=1
PW=$CFG
ORVANE_CONFIG_DIR=$PW "$STORE" Secret7 || xh_fail "storing the password"

randr() { DISPLAY=$XH_DISPLAY timeout 10 xrandr "$@"; }
randr --addmode DUMMY1 "${W}x$H" || xh_fail "a mode for the second output"
# the second monitor on (right of the first) or off
second_on() { randr --output DUMMY1 --mode "${W}x$H" --right-of DUMMY0 "$@"; }
second_off() { randr --output DUMMY1 --off; }
# prompt_on LEFT SHOT DESCRIPTION: the prompt shown, centred on the monitor
# whose left edge is LEFT.
prompt_on() {
    CENTRE_BOX=240x160+$(($1 + W / 2 - 120))+$((H / 2 - 80)) TOP_BAND=${W}x200+$1+0
    prompt shown "$2" "$3"
}

xh_run desk "$XH_TOOL_BIN" desktop 0x$DESKTOP_RGB
xh_wait_line desk '^desktop=' 5 || xh_fail "the test desktop is mapped"

# ----------------------------------------------------------------------------
xh_group "a monitor added beside the one there is, then removed"
if start "$PW"; then
    covered || xh_fail "covered before ($COVER)"
    second_on || xh_fail "the second output comes on"
    if covered; then xh_ok "added: covers the new screen, input held ($COVER)"
    else xh_fail "added: covers the new screen, input held ($COVER)"; fi
    xh_check "added: the saver runs on" xh_stays_running s 0.3
    second_off || xh_fail "the second output goes off"
    if covered; then xh_ok "removed: covers the screen left, input held ($COVER)"
    else xh_fail "removed: covers the screen left, input held ($COVER)"; fi
    xh_check "removed: the saver runs on" xh_stays_running s 0.3
    xh_key Shift_L
    prompt_on 0 shrunk "a key shows the prompt on the monitor there is"
    type_text Secret7
    xh_key Return
    xh_check "the password ends it" exits_with 0 3
else xh_fail "start with protection ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "the primary monitor goes while the prompt is open on it"
second_on --primary || xh_fail "the second output comes on as the primary"
if start "$PW"; then
    covered || xh_fail "covered before ($COVER)"
    xh_key Shift_L
    prompt_on $W opened "a key shows the prompt on the primary monitor, the right one"
    second_off || xh_fail "the primary output goes off"
    if covered; then xh_ok "removed: covers the screen left, input held ($COVER)"
    else xh_fail "removed: covers the screen left, input held ($COVER)"; fi
    prompt_on 0 moved "the prompt comes onto the monitor left"
    type_text Secret7
    xh_key Return
    xh_check "the password typed into it ends the saver" exits_with 0 3
else xh_fail "start with two monitors ($WHY)"; fi
finish

xh_stop desk 1
xh_summary
