#!/usr/bin/env bash
# `orvane /s` with protection on, on a private Xvfb with no window manager, as
# another program on the same desktop would try to end or uncover it: a close
# request (WM_DELETE_WINDOW), its window unmapped, moved and resized, a window
# mapped above it, the keyboard and the pointer held by another client as it
# starts, the settings file made unreadable. Then, over a test desktop of one
# colour, with no window manager and again under openbox, what other programs
# and the desktop do: messages that make the X server refuse a request (drag
# and drop naming a window that does not exist, a burst of odd ones), its
# graphics contexts freed and its window destroyed by another client, the
# window reparented into an unmapped one, a window mapped above it (by an
# override-redirect window, by a managed one asking for fullscreen and above)
# while that client tries for the keyboard and the pointer, another window
# activated and given the focus, and under openbox the window sent to another
# desktop, the desktop shown, the desktop switched. After each the saver still
# covers the screen, no pixel of the desktop shows, no other client can take
# the keyboard or the pointer, and only the password ends it.
# Usage: lock_test.sh ORVANE STORE_PASSWORD
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when Xvfb, xdotool, xwininfo or ImageMagick is missing.

ORVANE=${1:?usage: lock_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: lock_test.sh ORVANE STORE_PASSWORD}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh" xdpyinfo xwininfo convert
W=1280 H=720
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
CX=$((W / 2)) CY=$((H / 2))
. "$(dirname "${BASH_SOURCE[0]}")/saver_run.sh"
xh_tool_build || { xh_fail "xhtool builds"; xh_summary; exit 1; }

config pw PWProtected=1
PW=$CFG
ORVANE_CONFIG_DIR=$PW "$STORE" Secret7 || xh_fail "storing the password"


# ----------------------------------------------------------------------------
xh_group "a close request (WM_DELETE_WINDOW) asks for the password"
if start "$PW"; then
    xh_tool close "$XH_WID"
    prompt shown close1 "it opens the prompt"
    xh_check "the saver runs on" xh_stays_running s 0.3
    xh_tool close "$XH_WID"; xh_tool close "$XH_WID"
    xh_check "two more while the prompt is open: the saver runs on" xh_stays_running s 0.5
    prompt shown close2 "and the prompt stays"
    type_text Secret7
    xh_key Return
    xh_check "the password, Return: exits 0" exits_with 0 3
else xh_fail "start with protection ($WHY)"; fi
finish

if start "$PW"; then
    xh_key Shift_L
    prompt shown closew1 "a key opens the prompt"
    type_text wrong99
    xh_key Return
    prompt box closew2 "a wrong password shows the message box" closew1
    xh_tool close "$XH_WID"
    xh_check "a close request over the box: the saver runs on" xh_stays_running s 0.5
    xh_key Return
    prompt gone closew3 "Return closes the box, and no prompt is left"
    xh_tool close "$XH_WID"
    prompt shown closew4 "a close request opens a fresh prompt"
    type_text Secret7
    xh_key Return
    xh_check "the password, Return: exits 0" exits_with 0 3
else xh_fail "start with protection ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "the settings file made unreadable while it runs: the last read holds"
# A folder in the file's place cannot be read, by root either.
if start "$PW"; then
    mv "$PW/control.ini" "$PW/control.ini.kept" && mkdir "$PW/control.ini"
    xh_tool close "$XH_WID"
    prompt shown unread1 "a close request still opens the prompt"
    xh_check "the saver runs on" xh_stays_running s 0.3
    type_text wrong99
    xh_key Return
    prompt box unread2 "a wrong password is still refused" unread1
    xh_key Return
    xh_key Shift_L
    prompt shown unread3 "a key opens the prompt again"
    type_text Secret7
    xh_key Return
    xh_check "the password last read ends it: exits 0" exits_with 0 3
    rmdir "$PW/control.ini" && mv "$PW/control.ini.kept" "$PW/control.ini"
else xh_fail "start with protection ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "the window unmapped, moved, resized: it covers the screen again at once"
# disturb_case NAME COMMANDS: COMMANDS (evaluated; the window is $XH_WID) done
# to the running saver's window.
disturb_case() {
    local name=$1 commands=$2
    if ! start "$PW"; then xh_fail "start for $name ($WHY)"; finish; return; fi
    covered || xh_fail "$name: covered before ($COVER)"
    eval "$commands" || xh_fail "$name: the other program did it"
    xh_check "$name: still running" xh_stays_running s 0.3
    if covered; then xh_ok "$name: covers the screen, above all, input held ($COVER)"
    else xh_fail "$name: covers the screen, above all, input held ($COVER)"; fi
    unlock "$name"
    finish
}
disturb_case unmap 'xh_xdotool windowunmap "$XH_WID"'
disturb_case resize 'xh_xdotool windowsize "$XH_WID" 300 200'
disturb_case move 'xh_xdotool windowmove "$XH_WID" 100 80'
disturb_case "unmap, then resize" 'xh_xdotool windowunmap "$XH_WID"; xh_xdotool windowsize "$XH_WID" 640 360'

# ----------------------------------------------------------------------------
xh_group "a window mapped above it"
if start "$PW"; then
    xh_run above "$XH_TOOL_BIN" above 20
    if xh_wait_line above '^above=' 5; then
        if covered; then xh_ok "the saver's window is on top again, input held ($COVER)"
        else xh_fail "the saver's window is on top again, input held ($COVER)"; fi
        # white_below_half FILE: less than half of the screen is white.
        white_below_half() {
            local white
            white=$(timeout 30 convert "$1" -fill black +opaque white -fill white -opaque white \
                -colorspace Gray -format '%[fx:mean]' info:)
            XH_SEEN="$white of the screen white"
            xh_fcmp "$white" "<" 0.5
        }
        xh_check_shot "the other window's white is not what shows" "$SHOTS/above.bmp" 10 white_below_half
        unlock above
    else xh_fail "the window above is mapped ($(xh_err above))"; fi
    xh_stop above 2
else xh_fail "start for a window above ($WHY)"; fi
finish

# ----------------------------------------------------------------------------
xh_group "the keyboard (and the pointer) held by another client as it starts"
for what in keyboard both; do
    xh_run holder "$XH_TOOL_BIN" hold "$what" 1.5
    if xh_wait_line holder '^held' 5; then
        if start "$PW"; then
            xh_check "$what held by another client: the saver runs" xh_running s
            # The holder lets go 1.5 s after it took them; the saver tries every 100 ms.
            xh_wait_exit holder 5
            if covered; then xh_ok "$what: then the saver takes them ($COVER)"
            else xh_fail "$what: then the saver takes them ($COVER)"; fi
            unlock "held-$what"
        else xh_fail "start while another client holds the $what ($WHY)"; fi
    else xh_fail "the other client takes the $what ($(xh_out holder))"; fi
    xh_stop holder 2
    finish
done

# ----------------------------------------------------------------------------
# grabber_case NAME KIND: while a window of KIND (override, managed, none) is
# mapped above the saver, its client tries for the grabs every millisecond.
grabber_case() {
    local name=$1 kind=$2
    if ! start "$PW"; then xh_fail "start for $name ($WHY)"; finish; return; fi
    covered || xh_fail "$name: covered before ($COVER)"
    if [ -n "${3:-}" ]; then eval "$3" || xh_fail "$name: the other program did it"; fi
    xh_run grabber "$XH_TOOL_BIN" grabber "$kind" 1.5
    if xh_wait_line grabber '^got' 5; then
        xh_check "$name: the other client got neither grab (${XH_LINE#got })" \
            test "$XH_LINE" = "got keyboard=0 pointer=0"
    else xh_fail "$name: the other client ran ($(xh_err grabber | tail -n 1))"; fi
    if covered; then xh_ok "$name: covers the screen, above all, input held ($COVER)"
    else xh_fail "$name: covers the screen, above all, input held ($COVER)"; fi
    unlock "$name"
    xh_stop grabber 1
    finish
}


# unmap_frame: the window's parent unmapped, unless it is the root (no
# manager has framed it); sets PARENT and ROOT_ID.
unmap_frame() {
    PARENT=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -id "$XH_WID" -children 2>/dev/null |
        sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    ROOT_ID=$(DISPLAY=$XH_DISPLAY timeout 5 xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$PARENT" ] && [ "$PARENT" != "$ROOT_ID" ] && xh_xdotool windowunmap "$PARENT"
    return 0
}

# other_programs WHERE: what other programs and the desktop do, over the test desktop.
other_programs() {
    local where=$1
    xh_run desk "$XH_TOOL_BIN" desktop 0x$DESKTOP_RGB
    xh_wait_line desk '^desktop=' 5 || { xh_fail "$where: the test desktop is mapped"; xh_stop desk 1; return; }
    DESK=${XH_LINE#desktop=}
    disturb_case "$where: drag-and-drop messages naming a window that is not there" \
        'xtool xdnd "$XH_WID"'
    disturb_case "$where: a burst of odd client messages" 'xtool messages "$XH_WID" 3000'
    disturb_case "$where: its graphics contexts freed by another client" \
        'xtool freegc "$XH_WID"'
    disturb_case "$where: its window destroyed by another client" 'xtool destroy "$XH_WID"'
    disturb_case "$where: reparented into an unmapped window" \
        'xh_run rep "$XH_TOOL_BIN" reparent "$XH_WID"; xh_wait_line rep "^reparented" 5'
    grabber_case "$where: an override-redirect window above it" override
    grabber_case "$where: a managed window asking for fullscreen and above" managed
    if [ "$where" = openbox ]; then
        grabber_case "$where: another window activated" none \
            'DISPLAY=$XH_DISPLAY timeout 5 xdotool windowactivate "$DESK" 2>/dev/null'
        disturb_case "$where: sent to another desktop" \
            'xh_xdotool set_desktop_for_window "$XH_WID" 1'
        disturb_case "$where: the desktop shown" 'xtool showdesktop 1'
        disturb_case "$where: a desktop switch" 'xh_xdotool set_desktop 1'
        disturb_case "$where: its frame unmapped, if it has one" unmap_frame
        xh_check "$where: the manager put no frame around it (its parent: ${PARENT:-?})" \
            test "$PARENT" = "$ROOT_ID"
    else
        grabber_case "$where: another window raised and given the focus" none \
            'xh_xdotool windowraise "$DESK"; xh_xdotool windowfocus "$DESK"'
    fi
    xh_stop desk 1
}

xh_group "what other programs do, with no window manager"
other_programs "no manager"

xh_group "the setup's window takes the same messages"
xh_run setup env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$PW" "$ORVANE"
if xh_window setup 10; then
    xh_check "the drag-and-drop messages sent" xtool xdnd "$XH_WID"
    xh_check "the odd client messages sent" xtool messages "$XH_WID" 3000
    xh_check "drag-and-drop and odd client messages: the setup runs on" xh_stays_running setup 0.5
else xh_fail "the setup's window shows ($(xh_err setup | tail -n 1))"; fi
xh_stop setup 2

xh_group "what other programs and the desktop do, under openbox"
if ! command -v openbox >/dev/null; then
    xh_skip "openbox: not installed"
else
    xh_run wm openbox
    if xh_wait_root_property _NET_SUPPORTING_WM_CHECK 15; then
        other_programs openbox
    else
        xh_skip "openbox: did not start here ($(xh_err wm | tail -n 1))"
    fi
    xh_stop wm 2
fi

xh_summary
