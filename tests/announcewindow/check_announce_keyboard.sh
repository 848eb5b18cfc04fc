#!/usr/bin/env bash
# The announcement and the keyboard on a real desktop (openbox, dunst, AT-SPI):
# - its row menu opens from the keyboard (Menu and Shift+F10 on the focused row);
# - a new day that brings a birthday while another program has the keyboard shows the
#   announcement without taking the keyboard from that program, and marks it urgent.
#   check_announce_keyboard.sh PROGRAM
set -uo pipefail
program="$1"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
. "$here/scripts/lib/sampledata.sh"
xs_require Xvfb xdotool openbox dunst xprop xmessage
faketime_lib=""
for lib in /usr/lib/*/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$lib" ] && faketime_lib="$lib" && break
done
if [ -z "$faketime_lib" ]; then
    echo "SKIP: libfaketime is not installed (scripts/install-deps installs it)"
    exit 77
fi
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"
work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$work'"
fail() { echo "FAIL: $*" >&2; tail -n 20 "$work"/*.log >&2 2>/dev/null; exit 1; }
xs_start_desktop laptop
py=/usr/bin/python3
cd "$here"

# Another program the user types in.
xmessage -name other -title "Other program" "typing here" >/dev/null 2>&1 &
xs_cleanup_add "kill $!"
other="$(xs_wait_window '^Other program$' 10)" || fail "the other program did not show"

focus() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"; }

# The row menu, from the keyboard, once the announcement has the keyboard. Qt leaves its
# popup menus out of the accessibility tree's windows, so the menu is found as the popup
# window it is, and its first command is chosen by keys: Lock, written into the card.
sd_fresh_home "$work/menu"
sd_card ann "Ann Lee" "$(date -u +1990-%m-%d)"
sd_card bob "Bob Stone" "$(date -u -d '+2 days' +1985-%m-%d)"
sd_card cy "Cy Moss" "$(date -u -d '+3 days' +1970-%m-%d)"
"$program" >"$work/menu.log" 2>&1 &
pid=$!
id="$(xs_wait_window '^Birthdays$' 30)" || fail "no announcement"
popups() { xwininfo -root -children 2>/dev/null | grep -c '"Quillmere": ("quillmere"'; }
before="$(popups)"
downs=1
for key in Menu shift+F10; do
    focus "$id"
    sleep 0.5
    xdotool key --clearmodifiers Home
    for _ in $(seq 1 "$downs"); do xdotool key --clearmodifiers Down; done
    xdotool key --clearmodifiers "$key"
    for _ in $(seq 1 20); do [ "$(popups)" -gt "$before" ] && break; sleep 0.1; done
    [ "$(popups)" -gt "$before" ] || fail "$key did not open a menu"
    # Down to the first command (the date above it is only a title), Return to choose it.
    xdotool key --clearmodifiers Down Return
    echo "$key opens the row menu"
    downs=2
done
for uid in bob cy; do
    for _ in $(seq 1 30); do
        grep -q '^X-QUILLMERE-LOCKED:1' "$XDG_DATA_HOME/contacts/$uid.vcf" && break
        sleep 0.1
    done
    grep -q '^X-QUILLMERE-LOCKED:1' "$XDG_DATA_HOME/contacts/$uid.vcf" ||
        fail "the menu's Lock did not lock $uid: $(cat "$XDG_DATA_HOME/contacts/$uid.vcf")"
done
grep -q 'X-QUILLMERE' "$XDG_DATA_HOME/contacts/ann.vcf" && fail "Ann was changed too"
echo "the keyboard's menu locked the focused rows"
kill "$pid"
wait "$pid" 2>/dev/null

# A new day: only the wall clock is faked; the timers keep the real monotonic clock.
sd_fresh_home "$work/midnight"
sd_card cleo "Cleo Park" 1990-12-19
LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-18 23:59:45" DONT_FAKE_MONOTONIC=1 \
    "$program" >"$work/midnight.log" 2>&1 &
pid=$!
xs_cleanup_add "kill -9 $pid"
id="$(xs_wait_window '^Birthdays$' 30)" || fail "no announcement at the start"
# The user closes it and goes back to typing in the other program.
focus "$id"
xdotool key --clearmodifiers Escape
for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name '^Birthdays$' >/dev/null 2>&1 || break
    sleep 0.2
done
focus "$other"
[ "$(xs_active_window)" = "$other" ] || fail "the other program does not have the keyboard"
conf="$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"
for _ in $(seq 1 250); do grep -q '^LastLaunch=2026-12-19' "$conf" 2>/dev/null && break; sleep 0.1; done
grep -q '^LastLaunch=2026-12-19' "$conf" || fail "the new day was not noticed"
id="$(xs_wait_window '^Birthdays$' 10)" || fail "the new day did not show the announcement"
sleep 1
active="$(xs_active_window)"
[ "$active" = "$other" ] || fail "the announcement took the keyboard (active window $active, other $other)"
states="$(xs_window_state "$id")"
hints="$(xprop -id "$id" WM_HINTS 2>/dev/null)"
printf '%s\n' "$states" | grep -q DEMANDS_ATTENTION || printf '%s\n' "$hints" | grep -qi urgen ||
    fail "the announcement is not marked urgent: $states / $hints"
echo "a new day leaves the keyboard with the other program and marks the announcement urgent"
kill -TERM "$pid"
wait "$pid" 2>/dev/null
exit 0
