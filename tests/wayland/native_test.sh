#!/usr/bin/env bash
# `orvane /s` as a native client of a Wayland compositor (SDL's Wayland
# driver), under weston and under sway, each on our own Xvfb with two outputs
# side by side: every output is covered, its panel included; a 2 px move keeps
# it, a key ends it with status 0, and so does a click; the pointer resting in
# the corner does not keep it from starting; the password prompt takes typed
# keys; the setup run shows its dialog, opens and closes its dialogs three
# times and survives a click on it after each (under sway each floats); the
# backend's probe shows the same picture as on plain X11, and painted in bands
# leaves nothing of it behind in either output's buffers. Outputs that come and
# go while it runs: one removed under weston (its output window closed), one
# added and removed under sway (create_output): every output there is stays
# covered and nothing ends it. Through XWayland, under both: every output
# covered, panels included, nothing ends it or opens the prompt without input,
# the prompt comes wholly on the first output and the password ends it. Under
# sway, swayidle twice in a row: its timeout starts the saver, its later one
# still comes while it runs (no idle inhibitor), a key ends it, and the next
# idle period starts it again. A compositor that cannot start here is skipped
# with the reason; a sway that rejects the test's configuration fails.
# Usage: native_test.sh ORVANE STORE_PASSWORD PROBE
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed.

ORVANE=${1:?usage: native_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: native_test.sh ORVANE STORE_PASSWORD PROBE}
PROBE=${3:?usage: native_test.sh ORVANE STORE_PASSWORD PROBE}
XVFB_TESTS=$(dirname "${BASH_SOURCE[0]}")/../xvfb
. "$XVFB_TESTS/begin.sh" xwininfo
. "$(dirname "${BASH_SOURCE[0]}")/compositors.sh"
# What the compositor's user runs, where it may read it.
client_copy "$ORVANE" "$STORE" "$PROBE" || { xh_fail "the programs copied for the client"; xh_summary; exit 1; }
ORVANE=$CLIENT_BIN/$(basename "$ORVANE") PROBE=$CLIENT_BIN/$(basename "$PROBE")
xh_tool_build || { xh_fail "xhtool builds"; xh_summary; exit 1; }
# Each output's size; the screen is both side by side.
OW=640 OH=480 OUTPUTS=2
W=$((OW * OUTPUTS)) H=$OH
# The prompt is centred on the first output.
CX=$((OW / 2)) CY=$((OH / 2))
. "$XVFB_TESTS/saver_run.sh"
# The prompt reaches into the upper half of an output this low.
TOP_BAND=${W}x100+0+0

# settings FOLDER: a settings folder the client may use (copied from FOLDER).
settings() {
    local dir=$XH_DIR/client-$(basename "$1")
    rm -rf "$dir" && user_dir "$dir" && cp "$1"/* "$dir"/ && chmod 600 "$dir"/* || return 1
    [ -z "$WL_USER" ] || chown -R "$WL_USER:" "$dir"
    CLIENT_CFG=$dir
}
# Natively, or, with XWAYLAND_RUN set, through the compositor's XWayland.
XWAYLAND_RUN=
launch() {
    settings "$2" || return 1
    local through=(SDL_VIDEODRIVER=wayland)
    [ -n "$XWAYLAND_RUN" ] && through=(DISPLAY="$XWAYLAND")
    xh_run "$1" "${WL_AS[@]}" "${through[@]}" ORVANE_CONFIG_DIR="$CLIENT_CFG" \
        ORVANE_READY_FD=1 "$ORVANE" "${3:-/s}"
}
# output_areas [COUNT]: the parts of the screen the first COUNT outputs
# (OUTPUTS by default) show, side by side.
output_areas() {
    local i
    AREAS=()
    for ((i = 0; i < ${1:-$OUTPUTS}; i++)); do AREAS+=("${OW}x$OH+$((i * OW))+0"); done
}
# moving FILE: every output's picture changed since the look before.
moving() {
    local area
    output_areas
    [ -n "$XH_SHOT_PREV" ] || { XH_SEEN="one look"; return 1; }
    for area in "${AREAS[@]}"; do
        xh_shot_differs "$1" "$XH_SHOT_PREV" 0.01 "$area" || return 1
    done
}
# The compositor holds no window of ours on the Xvfb: the saver shows once
# its picture moves on every output.
saver_shown() { xh_wait_shot "$SHOTS/shown.bmp" 10 moving; }

# covered_shots NAME [COUNT]: NAME-1 once the first image is painted whole on
# each of COUNT outputs (OUTPUTS by default), NAME-2 once each is seen covered
# (covered_since): the shots outputs_covered looks at.
covered_shots() {
    output_areas "${2:-}"
    xh_wait_shot "$SHOTS/$1-1.bmp" 20 picture_done "${AREAS[@]}"
    xh_wait_shot "$SHOTS/$1-2.bmp" 10 covered_since "$SHOTS/$1-1.bmp" "${AREAS[@]}"
}
# outputs_covered WHERE A B [COUNT]: every output's area (of COUNT, by
# default OUTPUTS, side by side) changed between the shots A and B, its top
# band (where a panel sits) included.
outputs_covered() {
    local area i=0
    output_areas "${4:-}"
    for area in "${AREAS[@]}"; do
        i=$((i + 1))
        if covered_since "$3" "$2" "$area"; then xh_ok "$1: output $i is covered, panel included ($XH_SEEN)"
        else xh_fail "$1: output $i is covered, panel included ($XH_SEEN)"; fi
    done
}

# covers_and_ends WHERE: the checks of the plain saver run.
covers_and_ends() {
    if ! start; then xh_fail "$1: start ($WHY)"; finish; return; fi
    covered_shots "$1"
    outputs_covered "$1" "$SHOTS/$1-1.bmp" "$SHOTS/$1-2.bmp"
    xh_mouse_move_rel 2 0
    xh_check "$1: a 2 px move keeps it" xh_stays_running s 1.5
    xh_key a
    if exits_with 0 5; then xh_ok "$1: a key ends it with status 0"
    else xh_fail "$1: a key ends it with status 0 (got ${XH_RC:-still running})"; fi
    finish
}

# corner_and_click WHERE: where the pointer cannot be known before it moves,
# resting in the corner does not keep the saver from starting; a click ends it
# with status 0 (no pointer nudge is tried).
corner_and_click() {
    if start "$PLAIN" $((W - 5)) $((H - 5)); then
        xh_ok "$1: it starts with the pointer resting in the corner"
        xh_click 1
        if exits_with 0 5; then xh_ok "$1: a click ends it with status 0"
        else xh_fail "$1: a click ends it with status 0 (got ${XH_RC:-still running})"; fi
    else
        xh_fail "$1: it starts with the pointer resting in the corner ($WHY)"
    fi
    finish
}

# password WHERE: keys reach the prompt; the right password ends the saver.
password() {
    config pw PWProtected=1
    if ! ORVANE_CONFIG_DIR=$CFG "$STORE" Secret7; then xh_fail "$1: storing the password"; return; fi
    if ! start "$CFG"; then xh_fail "$1: start with protection ($WHY)"; finish; return; fi
    xh_key Shift_L
    prompt shown "$1-pw1" "$1: a key opens the prompt on the first output"
    type_text wrong99
    typed_shot "$1-pw1t" "$1-pw1"
    local px
    px=$(box_diff_px "$1-pw1" "$1-pw1t")
    xh_check "$1: typing reaches the prompt's field ($px pixels changed)" test "${px:-0}" -gt 0
    xh_key Return
    prompt box "$1-pw2" "$1: a wrong password shows the message box" "$1-pw1t"
    xh_key Return
    prompt gone "$1-pw3" "$1: Return closes the box"
    xh_key Shift_L
    prompt shown "$1-pw4" "$1: the next key opens a fresh prompt"
    type_text Secret7
    xh_key Return
    xh_check "$1: the right password ends it with status 0" exits_with 0 5
    finish
}

# active_box FILE: where the active window of ours is on the screen, "W H X Y":
# the box of the band inside its frame's outer line, the only navy there (2
# pixels narrower and lower than the window, 1 in from its corner).
active_box() {
    timeout 30 convert "$1" -fill black +opaque 'rgb(0,0,128)' -trim -format '%w %h %X %Y' info: |
        tr -d +
}
# active_is WHERE W H: waits (<= 10 s) until the active window is W x H (its
# navy box 2 pixels less each way); sets BOX.
active_is() { xh_wait_shot "$SHOTS/$1-active.bmp" 10 active_sized "$2" "$3"; }
active_sized() {
    BOX=$(active_box "$1")
    XH_SEEN=$BOX
    [[ $BOX == "$(($2 - 2)) $(($3 - 2)) "* ]]
}
# floating TITLE [WxH]: sway floats a window of ours titled TITLE (of that
# size), and draws no title bar of its own over it.
floating() {
    local socket
    socket=$(ls "$WL_RUNTIME"/sway-ipc.* 2>/dev/null | head -n 1)
    "${WL_AS[@]}" SWAYSOCK="$socket" timeout 5 swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node, floating):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        rect = node.get("rect", {})
        look = "floating" if floating and node.get("border") == "csd" else "tiled"
        print(look, "%dx%d" % (rect.get("width", 0), rect.get("height", 0)))
    for child in node.get("nodes", []): walk(child, False)
    for child in node.get("floating_nodes", []): walk(child, True)
walk(json.load(sys.stdin), False)' "$1" | grep -q "^floating ${2:-}"
}

# dialog_grey FILE: the dialog grey shows on more than 0.02 of the screen.
dialog_grey() {
    local grey
    grey=$(grey_frac "$1")
    XH_SEEN="grey $grey of the screen"
    xh_fcmp "$grey" ">" 0.02
}
# setup_run WHERE: the setup run's dialog shows, as on X11; the change-password
# dialog, its help and its message box open and close three times, with a
# click on the setup after each, and the setup goes on (under sway each is a
# floating window); Escape then ends it with status 1.
setup_run() {
    xh_mouse_move "$CX" "$CY"
    launch c "$PLAIN" /c || { xh_fail "$1: the setup run starts"; return; }
    if ! xh_wait_line c '^READY' 15; then
        xh_fail "$1: the setup run shows its dialog (no READY: $(xh_err c | tail -n 1))"
        xh_stop c 2; return
    fi
    local round failed=
    xh_check_shot "$1: the setup run shows its dialog" "$SHOTS/$1-setup.bmp" 10 dialog_grey
    # The setup dialog is 438 x 244, the change-password dialog 269 x 155, the
    # help 428 x 414 and the mismatch box 386 x 137, each framed by its own.
    if ! active_is "$1" 438 244; then
        xh_fail "$1: the setup dialog is the active window ($BOX)"; xh_stop c 2; return
    fi
    read -r _ _ SX SY <<<"$BOX"
    [ "$1" = sway ] && xh_check "$1: sway floats the setup dialog, with no title bar of its own"         floating "Orvane Setup"
    xh_key alt+p
    for round in 1 2 3; do
        xh_key alt+s
        active_is "$1" 269 155 || { failed="the change-password dialog opens ($BOX)"; break; }
        [ "$1" = sway ] && [ $round = 1 ] &&
            xh_check "$1: sway floats the change-password dialog" floating "Change Password"
        xh_key F1
        active_is "$1" 428 414 || { failed="F1 opens the help ($BOX)"; break; }
        [ "$1" = sway ] && [ $round = 1 ] &&
            xh_check "$1: sway floats the help" floating "Screen Saver Password Help"
        xh_key Escape
        active_is "$1" 269 155 || { failed="Escape closes the help, back to the dialog ($BOX)"; break; }
        xh_key a Tab b Return
        active_is "$1" 386 137 || { failed="different new passwords show the mismatch box ($BOX)"; break; }
        [ "$1" = sway ] && [ $round = 1 ] &&
            xh_check "$1: sway floats the message box" floating "Change Password" 386x137
        xh_key Return
        active_is "$1" 269 155 || { failed="Return closes the box, back to the dialog ($BOX)"; break; }
        xh_key Escape
        active_is "$1" 438 244 || { failed="Escape closes the dialog ($BOX)"; break; }
        # A click on the setup's face, below its Cancel button.
        xh_mouse_move $((SX + 400)) $((SY + 160)) && xh_click 1
        xh_stays_running c 0.3 || { failed="the setup survives a click after the dialogs (status $(cat "$XH_DIR/p.c/rc" 2>/dev/null))"; break; }
    done
    if [ -n "$failed" ]; then xh_fail "$1: round $round: $failed"
    else xh_ok "$1: the dialogs open and close three times, a click on the setup after each"; fi
    xh_key Escape
    if xh_wait_exit c 5 && [ "$XH_RC" = 1 ]; then xh_ok "$1: Escape then ends the setup with status 1"
    else xh_fail "$1: Escape then ends the setup with status 1 (got ${XH_RC:-still running})"; fi
    xh_running c && xh_stop c 2
}

# idle_cycles WHERE: twice in a row, swayidle's 3 s timeout starts the saver,
# its 6 s one (which would turn the outputs off) still comes while it runs,
# and a key ends it; the next idle period starts it again.
idle_cycles() {
    local log=$XH_DIR/idle-$1 wrapper=$XH_DIR/idle-$1.sh round until
    user_dir "$log" || { xh_fail "$1: idle folder"; return; }
    settings "$PLAIN"
    cat >"$wrapper" <<EOS
#!/bin/sh
echo started >>"$log/events"
SDL_VIDEODRIVER=wayland ORVANE_CONFIG_DIR="$CLIENT_CFG" ORVANE_READY_FD=1 "$ORVANE" /s >>"$log/events"
echo "ended \$?" >>"$log/events"
EOS
    chmod 755 "$wrapper"
    xh_mouse_move "$CX" "$CY"
    xh_run idle "${WL_AS[@]}" swayidle timeout 3 "$wrapper" timeout 6 "echo later >>$log/events"
    for round in 1 2; do
        until=$((SECONDS + 15))
        until [ "$(grep -c '^READY' "$log/events" 2>/dev/null)" -ge $round ] || [ $SECONDS -gt $until ]; do
            sleep 0.1
        done
        if [ "$(grep -c '^READY' "$log/events" 2>/dev/null)" -lt $round ]; then
            xh_fail "$1, round $round: swayidle starts the saver ($(tr '\n' ' ' <"$log/events" 2>/dev/null))"
            break
        fi
        xh_ok "$1, round $round: swayidle starts the saver after 3 s"
        covered_shots "$1-idle-$round"
        outputs_covered "$1, round $round" "$SHOTS/$1-idle-$round-1.bmp" "$SHOTS/$1-idle-$round-2.bmp"
        until=$((SECONDS + 10))
        until [ "$(grep -c '^later' "$log/events" 2>/dev/null)" -ge $round ] || [ $SECONDS -gt $until ]; do
            sleep 0.1
        done
        xh_check "$1, round $round: the later timeout comes while it runs ($(tr '\n' ' ' <"$log/events"))" \
            eval '[ "$(grep -c "^later" "$log/events")" -ge $round ] && [ "$(grep -c "^ended" "$log/events")" -lt $round ]'
        xh_key a
        until=$((SECONDS + 5))
        until [ "$(grep -c '^ended' "$log/events" 2>/dev/null)" -ge $round ] || [ $SECONDS -gt $until ]; do
            sleep 0.1
        done
        xh_check "$1, round $round: a key ends it with status 0 ($(grep '^ended' "$log/events" | tail -n 1))" \
            eval '[ "$(grep -c "^ended 0$" "$log/events")" -ge $round ]'
    done
    xh_stop idle 2
}

# output_windows: the compositor's output windows on the Xvfb, in the order
# they were made.
output_windows() {
    DISPLAY=$XH_DISPLAY timeout 5 xwininfo -root -children 2>/dev/null |
        awk '$1 ~ /^0x/ && $0 ~ /[0-9]+x[0-9]+\+/ {print $1}' | sort
}

# output_removed WHERE WINDOW: the saver runs while the output shown in the
# compositor's WINDOW on the Xvfb goes (the window closed): it runs on, the
# output left is covered, panel included, and a key ends it.
output_removed() {
    if ! start; then xh_fail "$1: start ($WHY)"; finish; return; fi
    xtool close "$2"
    xh_check "$1: an output removed: the saver runs on" xh_stays_running s 1
    # The output left is the second; the first's window is gone, so its place shows nothing.
    local left=${OW}x$OH+$OW+0
    xh_wait_shot "$SHOTS/$1-gone-1.bmp" 20 picture_done "$left"
    xh_check_shot "$1: an output removed: the one left is covered" "$SHOTS/$1-gone-2.bmp" 10 \
        xh_shot_differs "$SHOTS/$1-gone-1.bmp" 0.05 "$left"
    # The Xvfb's keyboard focus went with the window closed: to the one left.
    xh_xdotool windowfocus "$(output_windows | tail -n 1)"
    xh_key a
    xh_check "$1: an output removed: a key ends it with status 0" exits_with 0 5
    finish
}

# unlit FILE WxH+X+Y: no pixel of that part of the shot is lit.
unlit() {
    local lit
    lit=$(timeout 30 convert "$1" -crop "$2" +repage -colorspace Gray -threshold 0 -format '%[fx:mean]' info:)
    XH_SEEN="$lit of it lit"
    [ "$lit" = 0 ]
}
# output_added WHERE: under sway, an output added while the saver runs
# (create_output, laid out right of the others) is covered too, bar
# included; removed again, the saver runs on; a key ends it.
output_added() {
    local sock new
    sock=$(ls "$WL_RUNTIME"/sway-ipc.* 2>/dev/null | head -n 1)
    if ! start; then xh_fail "$1: start ($WHY)"; finish; return; fi
    "${WL_AS[@]}" SWAYSOCK="$sock" swaymsg -q create_output || xh_fail "$1: sway makes an output"
    new=$(output_windows | tail -n 1)
    "${WL_AS[@]}" SWAYSOCK="$sock" swaymsg -q output X11-3 resolution ${OW}x$OH position $W 0
    xh_xdotool windowmove "$new" $W 0
    xh_check "$1: an output added: the saver runs on" xh_stays_running s 1
    covered_shots "$1-added"
    outputs_covered "$1, an output added" "$SHOTS/$1-added-1.bmp" "$SHOTS/$1-added-2.bmp"
    # Beyond the screen the saver started with, its window there is black:
    # nothing of the desktop, its bar or its background, shows.
    xh_check_shot "$1, an output added: nothing of the desktop shows on it" "$SHOTS/$1-added-3.bmp" 10 \
        unlit "${OW}x$OH+$W+0"
    xtool close "$new"
    xh_check "$1: the added output removed: the saver runs on" xh_stays_running s 1
    xh_key a
    xh_check "$1: a key ends it with status 0" exits_with 0 5
    finish
}

# edges_drawn FILE: the picture reaches every output's right and bottom
# edges (a window shown where its frame was, not where the compositor put
# it, leaves a black band there): each edge's 8 px strip has more than one
# colour.
edges_drawn() {
    local area i=0 strip n
    output_areas
    XH_SEEN=
    for area in "${AREAS[@]}"; do
        i=$((i + 1))
        for strip in "8x$((OH - 16))+$((i * OW - 8))+8" "$((OW - 16))x8+$(((i - 1) * OW + 8))+$((OH - 8))"; do
            n=$(timeout 30 convert "$1" -crop "$strip" +repage -format %k info:) || return 1
            XH_SEEN="${XH_SEEN:+$XH_SEEN; }output $i's strip $strip: $n colours"
            [ "$n" -gt 1 ] || return 1
        done
    done
}

# through_xwayland WHERE: the saver as an X11 program of the compositor's
# XWayland: every output covered, panels included; with protection, nothing
# opens the prompt or ends it without input; a key opens the prompt, wholly
# on the first output; the password ends it.
through_xwayland() {
    if [ -z "$XWAYLAND" ]; then xh_fail "$1: the compositor names its XWayland display"; return; fi
    XWAYLAND_RUN=1
    config xpw PWProtected=1
    ORVANE_CONFIG_DIR=$CFG "$STORE" Secret7 || xh_fail "$1: storing the password"
    if start "$CFG"; then
        covered_shots "$1-x"
        outputs_covered "$1 through XWayland" "$SHOTS/$1-x-1.bmp" "$SHOTS/$1-x-2.bmp"
        xh_check_shot "$1 through XWayland: the picture reaches every output's edges" \
            "$SHOTS/$1-x-edges.bmp" 10 edges_drawn
        xh_check "$1 through XWayland: nothing ends it without input" xh_stays_running s 2
        prompt gone "$1-x-noprompt" "$1 through XWayland: and no prompt opens without input"
        echo "FIGURE cpu_xwayland_$1 $(xh_cpu 2 s | awk '{print $2}')"
        xh_key Shift_L
        prompt shown "$1-x-prompt" "$1 through XWayland: a key opens the prompt, wholly on the first output"
        type_text Secret7
        xh_key Return
        xh_check "$1 through XWayland: the password ends it with status 0" exits_with 0 5
    else xh_fail "$1 through XWayland: start ($WHY)"; fi
    finish
    XWAYLAND_RUN=
}

# probe NAME [OPTIONS...]: the backend's probe (a held gradient by default)
# as the compositor's client, or on the Xvfb itself before a compositor runs;
# its first frame is out.
probe() {
    local name=$1
    shift
    xh_mouse_move $((W / 2)) $((H / 2))
    if [ -n "$WL_SOCKET" ]; then
        xh_run "$name" "${WL_AS[@]}" SDL_VIDEODRIVER=wayland "$PROBE" --seconds 60 --rotate-ms 0 "$@"
    else
        xh_run "$name" "$PROBE" --seconds 60 --rotate-ms 0 "$@"
    fi
    xh_wait_line "$name" '^READY' 15
}

# The screen's part of a shot (the Xvfb under sway is wider, for an output
# added later). like_x11 FILE: it is the probe's picture on plain X11.
# screen_colors FILE N: it has N colours.
screen_part() { timeout 30 convert "$1" -crop "${W}x$H+0+0" +repage "$1"; }
like_x11() {
    local differ
    screen_part "$1" || return 1
    differ=$(timeout 30 compare -metric AE "$X11_SHOT" "$1" null: 2>&1)
    XH_SEEN="$differ pixels differ"
    [ "$differ" = 0 ]
}
screen_colors() { screen_part "$1" && xh_shot_colors "$1" -eq "$2"; }
# pictures WHERE: the probe's gradient as on plain X11 (X11_SHOT), every
# output showing its part; then its bands.
pictures() {
    if probe p; then
        xh_check_shot "$1: the probe's picture is the one plain X11 shows, each output its part" \
            "$SHOTS/$1-gradient.bmp" 10 like_x11
    else
        xh_fail "$1: the probe shows its picture ($(xh_err p | tail -n 1))"
    fi
    xh_key a; xh_wait_exit p 5 || xh_stop p 2
    local bands=12
    if probe p --paint-bands $bands && xh_wait_line p '^PAINTED' 15; then
        xh_check_shot "$1: painted in bands, row by row, nothing of the picture before is left" \
            "$SHOTS/$1-bands.bmp" 10 screen_colors $bands
    else
        xh_fail "$1: the probe paints its bands ($(xh_err p | tail -n 1))"
    fi
    xh_key a; xh_wait_exit p 5 || xh_stop p 2
}

# ----------------------------------------------------------------------------
xh_group "the probe's picture on plain X11, to compare with"
X11_SHOT=$SHOTS/x11-gradient.bmp
if xh_start_x $W $H; then
    # Its one frame, whole: the same in two looks.
    if probe p && xh_wait_shot "$X11_SHOT" 10 xh_shot_still; then xh_ok "the probe on plain X11"
    else xh_fail "the probe on plain X11 ($(xh_err p | tail -n 1))"; fi
    xh_key a; xh_wait_exit p 5 || xh_stop p 2
    xh_stop_x
else
    xh_fail "Xvfb starts"
fi

# ----------------------------------------------------------------------------
xh_group "weston, two outputs"
if ! command -v weston >/dev/null; then
    xh_skip "weston: not installed"
elif ! xh_start_x $W $H; then
    xh_fail "Xvfb starts"
else
    if start_weston weston $OW $OH $OUTPUTS; then
        covers_and_ends weston
        corner_and_click weston
        password weston
        setup_run weston
        pictures weston
        through_xwayland weston
        output_removed weston "$(output_windows | head -n 1)"
    else
        xh_skip "weston: did not start here ($WL_WHY)"
    fi
    xh_stop weston 3
    xh_stop_x
fi

# ----------------------------------------------------------------------------
xh_group "sway, two outputs"
if ! command -v sway >/dev/null || ! command -v swayidle >/dev/null; then
    xh_skip "sway/swayidle: not installed"
elif ! xh_start_x $((W + OW)) $H; then
    xh_fail "Xvfb starts"
else
    start_sway sway $OW $OH $OUTPUTS
    case $? in
    0)
        covers_and_ends sway
        password sway
        setup_run sway
        pictures sway
        through_xwayland sway
        output_added sway
        idle_cycles sway
        ;;
    2) xh_fail "sway: $WL_WHY" ;;
    *) xh_skip "sway: did not start here ($WL_WHY)" ;;
    esac
    xh_stop sway 3
    xh_stop_x
fi

xh_summary
