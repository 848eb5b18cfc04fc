#!/usr/bin/env bash
# The desktop application as a user meets it, on a private X display and session bus:
# the first start shows the empty list window and Ctrl+, the preferences; a second start hands its list file to the
# running one and ends at once; SIGTERM ends it within a second, stores "LastLaunch" and
# rewrites no list; quitting with a new birthday in a list without file asks first.
#   check_desktop.sh QUILLMERE QM_WRITELIST
set -uo pipefail
app="$1"
writelist="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
xs_require Xvfb xdotool xprop dbus-daemon
xs_start

scratch="$(mktemp -d)"
xs_cleanup_add "rm -rf '$scratch'"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A clean user: no settings, no list, no address book.
fresh_home() {
    export HOME="$scratch/$1"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$HOME/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
conf() { echo "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"; }
start_app() {
    "$app" "$@" >"$HOME/log" 2>&1 &
    pid=$!
    xs_cleanup_add "kill -9 $pid"
}
alive() { kill -0 "$pid" 2>/dev/null; }

# --- first start ---------------------------------------------------------------------
fresh_home first
start_app
xs_wait_window '^0 events$' 20 >/dev/null || { cat "$HOME/log"; fail "no list window with 0 events"; }

# Ctrl+, opens the preferences from the list window, and from the announcement as well.
list_win="$(xs_wait_window '^0 events$' 5)"
xdotool windowfocus --sync "$list_win"
xdotool key --window "$list_win" ctrl+comma
prefs="$(xs_wait_window '^Preferences$' 10)" || fail "Ctrl+, opened no preferences from the list window"
announce="$(xs_wait_window '^Birthdays$' 5)" || fail "no announcement window"
# Shown already: the shortcut brings it to the front, where the keyboard goes. A key that
# reaches the window before it has taken the focus is lost, so it is typed again after a while.
for _ in $(seq 1 5); do
    xdotool windowfocus --sync "$announce" 2>/dev/null || true
    xdotool key ctrl+comma
    for _ in $(seq 1 10); do [ "$(xdotool getwindowfocus)" = "$prefs" ] && break; sleep 0.1; done
    [ "$(xdotool getwindowfocus)" = "$prefs" ] && break
done
[ "$(xdotool getwindowfocus)" = "$prefs" ] || fail "Ctrl+, in the announcement did not bring up the preferences"

# --- a second start with a list file ---------------------------------------------------
other="$scratch/Other.birthdays"
"$writelist" "$other" "Ada Example" "Bo Example" || fail "could not write $other"
sum_before="$(md5sum <"$other")"
begin=$SECONDS
timeout 10 "$app" "$other" || fail "the second start did not end with 0"
[ $((SECONDS - begin)) -le 3 ] || fail "the second start took $((SECONDS - begin)) s"
alive || fail "the first instance is gone"
xs_wait_window '^2 events$' 10 >/dev/null || fail "the running instance does not show the handed list"

# --- SIGTERM -------------------------------------------------------------------------
kill -TERM "$pid"
for _ in $(seq 1 10); do alive || break; sleep 0.1; done
alive && fail "SIGTERM did not end it within a second"
wait "$pid"; status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended it with status $status"
grep -q '^LastLaunch=' "$(conf)" || fail "no LastLaunch stored"
[ "$(md5sum <"$other")" = "$sum_before" ] || fail "the list file was rewritten though nobody changed it"
grep -q 'Other.birthdays' "$(conf)" || fail "the handed list is not the current one"

# --- Quit with a new birthday and no file asks ------------------------------------------
fresh_home second
start_app
win="$(xs_wait_window '^0 events$' 20)" || fail "no list window on the second run"
xdotool windowfocus --sync "$win"
xdotool key --window "$win" ctrl+n
xs_wait_window '^1 event' 10 >/dev/null || fail "Ctrl+N added no birthday"
xdotool key --window "$win" Return
sleep 0.3
before="$(xdotool search --onlyvisible --class quillmere 2>/dev/null | sort)"
# The announcement following the new birthday may have come forward meanwhile; the question
# must take the keyboard all the same.
xdotool key --window "$win" ctrl+q
# The question is the dialog that was not there before: not a tooltip that the resting pointer
# brought up, nor a window of the program mapped anew.
question=""
for _ in $(seq 1 50); do
    for w in $(xdotool search --onlyvisible --class quillmere 2>/dev/null | sort | comm -13 <(echo "$before") -); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' &&
            { question="$w"; break; }
    done
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || fail "Quit asked nothing"
alive || fail "Quit ended the program without asking"
# Escape is Cancel: the program stays.
# A key sent before the box runs its own loop is lost; send it again until the box is gone.
open=1
# A loaded machine (a sanitized build, two cores) may take seconds to run the box's loop.
for _ in $(seq 1 12); do
    # Through the server's own input, as a keyboard would: the box has the focus.
    xdotool windowfocus --sync "$question" 2>/dev/null || true
    xdotool key Escape
    for _ in $(seq 1 10); do
        xdotool search --onlyvisible --class quillmere 2>/dev/null | grep -qx "$question" || { open=0; break; }
        sleep 0.1
    done
    [ "$open" -eq 0 ] && break
done
alive || fail "Cancel ended the program"
[ "$open" -eq 0 ] || fail "the question '$(xdotool getwindowname "$question" 2>/dev/null)' is still open after Cancel"
echo "the desktop application behaves"
