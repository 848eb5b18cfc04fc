#!/usr/bin/env bash
# Every way the session can end the real program with a birthday not saved yet: SIGHUP (the
# terminal closed) saves it and ends with 0; the display going away (the X server ends) saves
# it before Qt ends the process; past the file size limit a save fails and is reported, the
# program goes on, the old file stays byte for byte and no temporary file is left.
#   check_sessionend.sh QUILLMERE QM_WRITELIST
set -uo pipefail
app="$1"
writelist="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
xs_require Xvfb xdotool xprop dbus-daemon

scratch="${QM_KEEP_SCRATCH:-$(mktemp -d)}"
xs_cleanup_add "rm -rf '$scratch'"
fail() { echo "FAIL: $*" >&2; [ -f "${HOME:-}/log" ] && tail -5 "$HOME/log" >&2; exit 1; }

fresh_home() {
    export HOME="$scratch/$1"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$HOME/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    list="$HOME/Friends.birthdays"
    "$writelist" "$list" "Ada Example" || fail "could not write $list"
}
alive() { kill -0 "$pid" 2>/dev/null; }
# Starts the program on the list and adds a birthday named Zed, not saved.
start_and_add() {
    "$app" "$list" >"$HOME/log" 2>&1 &
    pid=$!
    xs_cleanup_add "kill -9 $pid"
    local win
    win="$(xs_wait_window '^1 event' 20)" || fail "no list window with the list's 1 event"
    xdotool windowfocus --sync "$win"
    xdotool key --window "$win" ctrl+n
    xs_wait_window '^2 events' 10 >/dev/null || fail "Ctrl+N added no birthday"
    sleep 0.3
    xdotool type --delay 50 Zed
    xdotool key Return
    sleep 0.5
    grep -q Zed "$list" && fail "the new birthday was saved before the end"
}
ended_within() {
    for _ in $(seq 1 $(($1 * 10))); do alive || return 0; sleep 0.1; done
    return 1
}

# --- SIGHUP --------------------------------------------------------------------------
xs_start
fresh_home hangup
start_and_add
kill -HUP "$pid"
ended_within 5 || fail "SIGHUP did not end it within 5 s"
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "SIGHUP ended it with status $status"
grep -q Zed "$list" || fail "SIGHUP ended it without saving the new birthday"

# --- past the file size limit -----------------------------------------------------------
fresh_home sizelimit
# A list larger than the limit, which the settings file stays below.
names=()
for i in $(seq 1 400); do names+=("Person number $i with a long name"); done
"$writelist" "$list" "${names[@]}" || fail "could not write $list"
sum_before="$(md5sum <"$list")"
(
    ulimit -f 16
    exec "$app" "$list"
) >"$HOME/log" 2>&1 &
pid=$!
xs_cleanup_add "kill -9 $pid"
win="$(xs_wait_window '^400 events' 20)" || fail "no list window with 400 events"
xdotool windowfocus --sync "$win"
xdotool key --window "$win" ctrl+n
xs_wait_window '^401 events' 10 >/dev/null || fail "Ctrl+N added no birthday"
xdotool key Return
sleep 0.3
before="$(xdotool search --onlyvisible --class quillmere 2>/dev/null | sort)"
xdotool key --window "$win" ctrl+s
# The report is the dialog that was not there before.
question=""
for _ in $(seq 1 50); do
    for w in $(xdotool search --onlyvisible --class quillmere 2>/dev/null | sort | comm -13 <(echo "$before") -); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' &&
            { question="$w"; break; }
    done
    [ -n "$question" ] && break
    sleep 0.1
done
alive || fail "the save past the file size limit ended the program"
[ -n "$question" ] || fail "the failed save was not reported"
[ "$(md5sum <"$list")" = "$sum_before" ] || fail "the list file changed"
leftovers="$(find "$HOME" -maxdepth 1 -name '.Friends.birthdays.*' | wc -l)"
[ "$leftovers" -eq 0 ] || fail "$leftovers temporary files left beside the list"
kill -9 "$pid"
wait "$pid" 2>/dev/null

# --- the display goes away ----------------------------------------------------------------
# An X server of its own, to end under the program.
fifo="$scratch/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xpid=$!
xs_cleanup_add "kill $xpid"
read -r -t 20 display <"$fifo" || fail "the second Xvfb did not start"
export DISPLAY=":$display"
fresh_home display
start_and_add
kill "$xpid"
ended_within 10 || fail "it did not end within 10 s of losing its display"
wait "$pid"; status=$?
grep -q Zed "$list" || fail "losing the display ended it (status $status) without saving the new birthday"
echo "the session's ends save the list"
