#!/usr/bin/env bash
# As a user would, on the real program under Xvfb: open a list file of three birthdays, see
# "3 events"; Ctrl+N, type a name, Tab, a date in the locale's short form, Return: "4 events*"
# (not saved); Ctrl+S writes the file, the mark goes, and the new birthday is in the file.
#   check_allbirthdays.sh PROGRAM MAKE_LISTFILE
set -euo pipefail
program="$1"
make_listfile="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/scripts/lib/xsession.sh"
xs_require Xvfb xdotool dbus-daemon

work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$work'"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/contacts" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The short date form of en_US is MM/dd/yyyy.
export TZ=UTC
# The program's locale only: the shell has no table for it and would complain.
locale_env=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
unset QT_QPA_PLATFORM

list="$work/Friends.birthdays"
"$make_listfile" "$list" "Carla Berg|1980-03-02" "Anna Holm|1995-12-24" "Bert Lind|--07-01"

xs_start 1280x1024
env "${locale_env[@]}" "$program" "$list" >"$work/out.log" 2>&1 &
pid=$!
xs_cleanup_add "kill $pid"

fail() {
    echo "FAIL: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out.log" >&2 || true
    exit 1
}

win="$(xs_wait_window '^3 events$' 20)" || fail "no window titled '3 events'"
xdotool windowfocus --sync "$win"
xdotool key --window "$win" ctrl+n
sleep 0.5
xdotool type --delay 20 "Dora Vogt"
xdotool key Tab
sleep 0.2
xdotool type --delay 20 "05/17/1988"
xdotool key Return
# The title is marked while the new birthday is not saved.
xs_wait_window '^4 events\*$' 10 >/dev/null || fail "no '4 events*' after adding a birthday"

before="$(stat -c %Y "$list")"
sleep 1.1
xdotool key ctrl+s
for _ in $(seq 50); do
    [ "$(stat -c %Y "$list")" != "$before" ] && break
    sleep 0.1
done
[ "$(stat -c %Y "$list")" != "$before" ] || fail "Ctrl+S did not write the list file"
xs_wait_window '^4 events$' 10 >/dev/null || fail "the title is still marked after saving"
sleep 0.3
saved="$("$make_listfile" --dump "$list")" || fail "the saved list file cannot be read"
echo "$saved" | grep -qx "Dora Vogt|1988-05-17" || fail "the new birthday is not in the list file: $saved"
[ "$(echo "$saved" | wc -l)" = 4 ] || fail "the list file does not hold four birthdays: $saved"
echo "PASS: the new birthday was saved"
