#!/usr/bin/env bash
# As a user would, without the mouse, on a 1366x768 desktop (openbox, the AT-SPI bus): the list
# window's accessibility tree names every control and reads the statistics; View ▸ Sort By sorts
# by date and turns the order round; Tab reaches Remove, Space on it and Delete in the table
# remove the row that has the focus; Ctrl+W and Escape close the window; an import's result
# alert is not covered by its progress box.
#   check_allbirthdays_keyboard.sh PROGRAM MAKE_LISTFILE
set -euo pipefail
program="$1" make_listfile="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/scripts/lib/xsession.sh"
xs_require Xvfb xdotool dbus-daemon openbox

work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$work'"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" TZ=UTC
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/contacts" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
locale_env=(LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8)
list="$work/Friends.birthdays"
"$make_listfile" "$list" "Carla Berg|1980-03-02" "Anna Holm|1995-12-24" "Bert Lind|--07-01"
printf 'Dora Vogt\t1988-05-17\nEmil Rau\t1979-11-02\n' >"$work/more.txt"

xs_start_desktop laptop
env "${locale_env[@]}" "$program" "$list" >"$work/out.log" 2>&1 &
pid=$!
xs_cleanup_add "kill $pid"

fail() {
    echo "FAIL: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out.log" >&2 || true
    exit 1
}
tree() { /usr/bin/python3 "$root/tests/listwindow/listwindow_atspi.py" "$root/scripts/lib" "$@"; }
names() { tree names | tr '\n' ',' | sed 's/,$//'; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
expect_names() { # what, expected
    local got
    for _ in $(seq 30); do got="$(names)"; [ "$got" = "$2" ] && return 0; sleep 0.2; done
    fail "$1: the list reads '$got', not '$2'"
}

win="$(xs_wait_window '^3 events$' 30)" || fail "no window titled '3 events'"
xdotool windowactivate --sync "$win"
tree tree-is-named || fail "the accessibility tree"
echo "ok: every control is named; the statistics and the flags are read"

# View ▸ Sort By ▸ Date (the second item), then ▸ Descending (the last).
expect_names "at the start" "Anna Holm,Bert Lind,Carla Berg"
key alt+v; key Return; key Down; key Return
expect_names "sorted by date" "Carla Berg,Bert Lind,Anna Holm"
key alt+v; key Return; key Up; key Return
expect_names "by date, descending" "Anna Holm,Bert Lind,Carla Berg"
echo "ok: View ▸ Sort By sorts by date and turns the order round"

# Home selects the first row with the focus; Tab leads to Remove, Space removes that row.
key Home
for _ in 1 2 3 4; do
    [ "$(tree focused)" = "Remove birthdays" ] && break
    key Tab
done
[ "$(tree focused)" = "Remove birthdays" ] || fail "Tab does not reach the Remove button"
key space
xs_wait_window '^2 events\*$' 10 >/dev/null || fail "Space on Remove did not remove a row"
expect_names "after Remove" "Bert Lind,Carla Berg"
# Back into the table; Delete takes the row that has the focus frame.
for _ in 1 2 3 4; do
    [ "$(tree focused)" = "All birthdays" ] && break
    key shift+Tab
done
key End
key Delete
xs_wait_window '^1 event\*$' 10 >/dev/null || fail "Delete did not remove a row"
expect_names "after Delete" "Bert Lind"
echo "ok: Tab reaches Remove; Remove and Delete take the focused row"

key ctrl+w
xs_wait_for "Ctrl+W did not close the list window" 10 \
    bash -c '! xdotool search --onlyvisible --name "^1 event" | grep -q .' || fail "Ctrl+W"
# The list was saved as it closed; the running program shows it again when it is opened.
env "${locale_env[@]}" "$program" "$list" >>"$work/out.log" 2>&1 || true
win="$(xs_wait_window '^1 event$' 20)" || fail "the list window did not come back"
xdotool windowactivate --sync "$win"
key Escape
xs_wait_for "Escape did not close the list window" 10 \
    bash -c '! xdotool search --onlyvisible --name "^1 event" | grep -q .' || fail "Escape"
echo "ok: Ctrl+W and Escape close the window"

# File ▸ Import… as a screen reader user chooses it; the result alert stays uncovered.
env "${locale_env[@]}" "$program" "$list" >>"$work/out.log" 2>&1 || true
win="$(xs_wait_window '^1 event$' 20)" || fail "the list window did not come back"
xdotool windowactivate --sync "$win"
(/usr/bin/python3 "$root/scripts/lib/atspi.py" action Quillmere "menu item" "Import…" Press \
    >/dev/null 2>&1 &)
panel="$(xs_wait_window '^Import Birthdays$' 20)" || fail "no panel titled 'Import Birthdays'"
xdotool windowactivate --sync "$panel"
sleep 0.5
xdotool type --delay 10 "$work/more.txt"
sleep 0.3
key Return
xs_wait_for "no result alert" 20 \
    bash -c '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Quillmere ]' ||
    fail "the import showed no result alert"
# The progress box used to come up 0.4 s after the alert and stay over it.
sleep 1.5
tree no-progress || fail "the progress box is showing over the result alert"
[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Quillmere ] ||
    fail "the result alert lost the keyboard"
key Return
xs_wait_window '^3 events\*$' 10 >/dev/null || fail "the import did not reach the list"
echo "PASS: the list window works by the keyboard and reads out to a screen reader"
