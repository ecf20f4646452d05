# The opening every real-display test shares: our Xvfb library, clean-up on
# every exit, a skip when a tool is missing, a folder for screenshots and a
# private XDG_RUNTIME_DIR (the one-copy lock lives there, so a copy the user
# runs stays out of the way of ours, and ours out of theirs), and no display
# scale of the user's own.
# Usage: . begin.sh TOOL...        sets SHOTS and RUNTIME
. "$(dirname "${BASH_SOURCE[0]}")/xh.sh"
trap xh_cleanup EXIT
trap 'exit 130' INT TERM

for tool in Xvfb xdotool import "$@"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed"; xh_skip "everything: $tool missing"; xh_summary; exit 0
    fi
done
xh__ensure_dir || exit 1
# A scale of the user's own would change the sizes the tests measure; a test
# of the scale sets it itself.
unset ORVANE_SCALE GDK_SCALE
SHOTS=$XH_DIR/shots; mkdir -p "$SHOTS"
RUNTIME=$XH_DIR/runtime; mkdir -p "$RUNTIME"; chmod 700 "$RUNTIME"

# xvfb_wait_focus [SECONDS=2]: waits until the window found last (XH_WID) holds
# the keyboard focus, so that keys sent next reach it (on a loaded machine
# the focus can come a while after the window shows).
xvfb_wait_focus() {
    local until=$((SECONDS + ${1:-2})) want
    want=$(printf '0x%x' "$XH_WID")
    while [ $SECONDS -le $until ]; do
        xh_tool focus >/dev/null 2>&1
        case "$XH_TOOL_OUT" in "focus=$want "*) return 0 ;; esac
        sleep 0.05
    done
    return 1
}
