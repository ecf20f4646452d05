#!/usr/bin/env bash
# Writers of control.ini on a private Xvfb: two setups pressing OK at once
# while a password is stored, a settings folder with no room left, and an open
# setup beside a starting saver.
# Usage: settings_writes_test.sh ORVANE STORE_PASSWORD     ROUNDS=N (default 20)
# Ends with the plain line "N passed, N failed"; exits 1 if anything failed, and
# skips (exit 0) when Xvfb or xdotool is missing. The full-folder case needs a
# tmpfs mount (root) and is skipped, with a message, where mounting is refused.

ORVANE=${1:?usage: settings_writes_test.sh ORVANE STORE_PASSWORD}
STORE=${2:?usage: settings_writes_test.sh ORVANE STORE_PASSWORD}
ROUNDS=${ROUNDS:-20}
. "$(dirname "${BASH_SOURCE[0]}")/begin.sh"
W=1024 H=768
xh_start_x $W $H || { xh_fail "Xvfb starts"; xh_summary; exit 1; }
PARK_X=$((W - 8)) PARK_Y=$((H - 8))

# setup NAME CFG [ARGS...]: `orvane ARGS` with its settings in CFG, up with its
# window found.
setup() {
    local name=$1 cfg=$2; shift 2
    xh_run "$name" env XDG_RUNTIME_DIR="$RUNTIME" ORVANE_CONFIG_DIR="$cfg" ORVANE_READY_FD=1 \
        "$ORVANE" "$@" || return 1
    xh_wait_line "$name" '^READY' 10 || return 1
    xh_window "$name" 5
}
exits_with() { xh_wait_exit "$3" "$2" && [ "$XH_RC" = "$1" ]; }
stop() { local n; for n; do xh_running "$n" && xh_stop "$n" 2; done; return 0; }
# section FILE: the saver's eight lines as stored, in their order, on one line.
section() {
    tr -d '\r' <"$1" | awk '/^\[/ { on = ($0 == "[Screen Saver.Orvane]"); next } on && /=/' | tr '\n' ' '
}
stored_password() { tr -d '\r' <"$1" | sed -n 's/^Password=//p'; }
# settings CFG PASSWORD VALUES...: control.ini with those eight values (in the
# setup's order: Waves Rate Type Delay Effect Tweak PWProtected Shifted) and
# that encoded password.
settings() {
    local cfg=$1 password=$2; shift 2
    local w r t d e k p s
    read -r w r t d e k p s <<<"$*"
    printf '%s\n' '[ScreenSaver]' "Password=$password" '[Screen Saver.Orvane]' "Waves=$w" "Rate=$r" \
        "Type=$t" "Delay=$d" "Effect=$e" "Tweak=$k" "PWProtected=$p" "Shifted=$s" >"$cfg/control.ini.new" &&
        mv "$cfg/control.ini.new" "$cfg/control.ini"
}
A="3 10 1 11 0 12 1 0" B="29 90 19 999 3 998 0 1"
expect() {
    local w r t d e k p s
    read -r w r t d e k p s <<<"$1"
    echo "Waves=$w Rate=$r Type=$t Delay=$d Effect=$e Tweak=$k PWProtected=$p Shifted=$s "
}

# ----------------------------------------------------------------------------
xh_group "two setups pressing OK at once while a password is stored ($ROUNDS runs)"
# The stored (encoded) forms of the two passwords, from a folder of their own.
mkdir -p "$XH_DIR/forms"
ORVANE_CONFIG_DIR=$XH_DIR/forms "$STORE" first && OLD=$(stored_password "$XH_DIR/forms/control.ini")
ORVANE_CONFIG_DIR=$XH_DIR/forms "$STORE" second && NEW=$(stored_password "$XH_DIR/forms/control.ini")
if [ -z "${OLD:-}" ] || [ -z "${NEW:-}" ]; then
    xh_fail "storing the passwords"
else
    mixed=0 lost=0 failed=0
    xh_mouse_move "$PARK_X" "$PARK_Y"
    for round in $(seq "$ROUNDS"); do
        CFG=$XH_DIR/cfg.pair.$round; mkdir -p "$CFG"
        # Each dialog opens on a file of its own values, so the one that saved
        # last shows in every line.
        # shellcheck disable=SC2086
        settings "$CFG" "$OLD" $A
        setup a "$CFG" || { failed=$((failed + 1)); stop a; continue; }
        A_WID=$XH_WID
        # shellcheck disable=SC2086
        settings "$CFG" "$OLD" $B
        setup b "$CFG" || { failed=$((failed + 1)); stop a b; continue; }
        B_WID=$XH_WID
        # Return is OK in both, one right after the other (each to the window
        # that has the focus); the password goes in at the same moment.
        ORVANE_CONFIG_DIR=$CFG "$STORE" second & store=$!
        xh_xdotool windowfocus --sync "$A_WID" key Return windowfocus --sync "$B_WID" key Return
        wait "$store"
        if ! exits_with 1 5 a || ! exits_with 1 5 b; then
            failed=$((failed + 1))
            for n in a b; do
                xh_running "$n" && xh_window "$n" 1 &&
                    echo "  round $round: setup $n still shows \"$(xh_xdotool getwindowname "$XH_WID")\""
            done
            stop a b
            continue
        fi
        got=$(section "$CFG/control.ini")
        if [ "$got" != "$(expect "$A")" ] && [ "$got" != "$(expect "$B")" ]; then
            mixed=$((mixed + 1)); echo "  round $round: $got"
        fi
        [ "$(stored_password "$CFG/control.ini")" = "$NEW" ] || lost=$((lost + 1))
    done
    xh_check "both setups saved in every run ($failed of $ROUNDS did not)" test "$failed" = 0
    xh_check "the file holds one dialog's eight values, never a mix ($mixed of $ROUNDS mixed)" \
        test "$mixed" = 0
    xh_check "the password stored meanwhile is never lost ($lost of $ROUNDS lost)" test "$lost" = 0
fi

# ----------------------------------------------------------------------------
xh_group "a settings folder with no room left"
FULL=$XH_DIR/full
mkdir -p "$FULL"
unmount_full() { mountpoint -q "$FULL" && umount "$FULL"; return 0; }
trap 'unmount_full; xh_cleanup' EXIT
if mount -t tmpfs -o size=64k,mode=700 orvane-full "$FULL" 2>/dev/null; then
    # shellcheck disable=SC2086
    settings "$FULL" "$OLD" $A
    cp "$FULL/control.ini" "$XH_DIR/before.ini"
    dd if=/dev/zero of="$FULL/filler" bs=4k 2>/dev/null  # until the folder is full
    if setup f "$FULL"; then
        xvfb_wait_focus 3 || true
        xh_key Return  # OK: the save fails
        # The box is a window of its own, titled with its caption.
        xh_pid f
        xh__deadline 3
        until box=$(xh_xdotool search --all --onlyvisible --pid "$XH_PID" --name '^Orvane$' 2>/dev/null) &&
            [ -n "$box" ] || xh__expired; do
            sleep 0.05
        done
        title=$( [ -n "$box" ] && xh_xdotool getwindowname "$(head -n 1 <<<"$box")")
        xh_check "OK shows the message box (a window titled \"$title\") and the setup stays" \
            eval '[ "$title" = Orvane ] && [ "$(xh_xdotool getwindowname "$XH_WID")" = "Orvane Setup" ] && xh_running f'
        xh_check "the file is kept byte for byte" cmp -s "$FULL/control.ini" "$XH_DIR/before.ini"
        left=$(ls -A "$FULL" | sort | tr '\n' ' ')
        xh_check "and no temporary file is left ($left)" test "$left" = ".control.ini.lock control.ini filler "
        xh_key Return  # the box
        # The box gone, the keys are the setup's again.
        [ -n "$box" ] && xh_wait_unmapped "$(head -n 1 <<<"$box")"
        xvfb_wait_focus 3 || true
        xh_key Escape  # the setup, without saving
        xh_check "after the box the setup goes on and Escape ends it" exits_with 1 3 f
    else xh_fail "the setup starts on the full folder ($(xh_err f | tail -n 1))"; fi
    stop f
    unmount_full
else
    xh_skip "a full folder: cannot mount a tmpfs here"
fi

# ----------------------------------------------------------------------------
xh_group "an open setup does not keep the saver from starting"
CFG=$XH_DIR/cfg.beside; mkdir -p "$CFG"
if setup o "$CFG"; then
    xh_mouse_move $((W / 2)) $((H / 2))
    if setup s "$CFG" /s; then
        xh_ok "orvane /s shows its window beside the open setup"
        xvfb_wait_focus 3 || true
        xh_key a
        xh_check "and a key ends it" exits_with 0 3 s
    else xh_fail "orvane /s starts beside the open setup (exit ${XH_RC:-still running})"; fi
    xh_check "the setup is still open" xh_running o
else xh_fail "the setup starts"; fi
stop s o

xh_summary
