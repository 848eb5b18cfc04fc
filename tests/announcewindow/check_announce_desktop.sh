#!/usr/bin/env bash
# The announcement on a laptop's desktop (1366x768, openbox, dunst, AT-SPI), as a user and a
# screen reader meet it: with 80 rows, in each corner, the window stays on the screen with its
# first row and its close button, the wheel and the End key reach the last row; it is a
# window to assistive technology with no unnamed control; and without a session bus nothing
# starts one.
#   check_announce_desktop.sh PROGRAM
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
. "$here/scripts/lib/sampledata.sh"
xs_require Xvfb xdotool openbox dunst xprop
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"
work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$work'"
fail() { echo "FAIL: $*" >&2; tail -n 20 "$work"/*.log >&2 2>/dev/null; exit 1; }
xs_start_desktop laptop
py=/usr/bin/python3

for corner in 0 1 2 3; do
    sd_fresh_home "$work/c$corner"
    sd_setting AnnounceCorner "$corner"
    for i in $(seq 1 80); do
        sd_card "p$i" "Person$i Name" "$(date -u -d "+$((i % 9)) days" +1990-%m-%d)"
    done
    "$program" >"$work/c$corner.log" 2>&1 &
    pid=$!
    id="$(xs_wait_window '^Birthdays$' 30)" || fail "corner $corner: no announcement"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 768 ] && [ "$X" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] ||
        fail "corner $corner: window at $X,$Y ${WIDTH}x$HEIGHT leaves the 1366x768 screen"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    "$py" - "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY' || fail "corner $corner: see above"
import subprocess, sys, time
sys.path.insert(0, "scripts/lib")
import atspi
x, y, w, h = (int(v) for v in sys.argv[1:5])
def inside(node):
    bx, by, bw, bh = atspi.extents(node)
    return bx >= x and by >= y and bx + bw <= x + w and by + bh <= y + h
app = atspi.application("Quillmere", 20)
# A window of its own ("frame" to AT-SPI), not a "filler".
window = atspi.find(app, role="frame", name="Birthdays", timeout=10)
table = atspi.find(window, role="table", timeout=5).queryTable()
close = atspi.find(window, role="push button", name="Close", timeout=5)
first, last = table.getAccessibleAt(0, 0), table.getAccessibleAt(79, 0)
problems = []
if not inside(first): problems.append("the first row is not in the window")
if inside(last): problems.append("80 rows fit a 768-pixel screen?")
if not inside(close): problems.append("the close button is not in the window")
for _ in range(40):
    subprocess.run(["xdotool", "click", "5"])
time.sleep(0.5)
if not inside(last): problems.append("the wheel does not reach the last row")
subprocess.run(["xdotool", "click", "4"] * 1 + ["click", "4"] * 39)
time.sleep(0.5)
if not inside(first): problems.append("the wheel does not come back to the first row")
subprocess.run(["xdotool", "key", "End"])
time.sleep(0.5)
if not inside(last): problems.append("End does not reach the last row")
unnamed = atspi.unnamed_operable(window)
problems += ["unnamed control: " + atspi.describe(n) for n in unnamed]
for p in problems: print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
    states="$(xs_window_state "$id")"
    printf '%s\n' "$states" | grep -q SKIP_TASKBAR && printf '%s\n' "$states" | grep -q SKIP_PAGER ||
        fail "corner $corner: not left out of the taskbar and pager: $states"
    echo "corner $corner: ${WIDTH}x$HEIGHT at $X,$Y; first row, close button and last row reached"
    kill "$pid"
    wait "$pid" 2>/dev/null
done

# No session bus: the program runs, and neither a bus daemon nor ~/.dbus is left behind.
sd_fresh_home "$work/nobus"
sd_card ann "Ann Lee" "$(date -u +1990-%m-%d)"
env -u DBUS_SESSION_BUS_ADDRESS "$program" >"$work/nobus.log" 2>&1 &
pid=$!
xs_wait_window '^Birthdays$' 30 >/dev/null || fail "without a session bus the announcement did not show"
kill "$pid"
wait "$pid" 2>/dev/null
sleep 0.5
[ -e "$HOME/.dbus" ] && fail "~/.dbus was written"
# The autolaunched daemon writes its address under ~/.dbus; dbus-launch names its display.
pgrep -f "dbus-launch --autolaunch" >/dev/null && fail "dbus-launch is running"
echo "no session bus: none started"
