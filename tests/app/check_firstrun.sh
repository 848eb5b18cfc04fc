#!/usr/bin/env bash
# A first run as a user meets it, on the real program under Xvfb with a screen reader's view
# (AT-SPI): no settings at all, in a home that has a khard book, a vdirsyncer collection and a
# Thunderbird profile. The announcement names people from all three and so does --print;
# Thunderbird's book keeps every byte. Then a home with nothing in it: the list window shows
# what it reads and the ways to get birthdays, each button named, and Choose Address Books…
# opens the preferences.
#   check_firstrun.sh PROGRAM MAKE_LISTFILE
set -uo pipefail
program="$1"
make_listfile="$2"
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/lib/xsession.sh"
. "$here/scripts/lib/sampledata.sh"
xs_require Xvfb xdotool openbox dunst xprop
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0"
work="$(mktemp -d)"
xs_cleanup_add "rm -rf '$work'"
fail() { echo "FAIL: $*" >&2; tail -n 20 "$work"/*.log >&2 2>/dev/null; exit 1; }
py=/usr/bin/python3
xs_start_desktop

in_days() { date -u -d "+$1 days" "+$2"; }
vcard() { # uid, given, family, birthday
    printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%s\r\nFN:%s %s\r\nN:%s;%s;;;\r\nBDAY:%s\r\nEND:VCARD\r\n' \
        "$1" "$2" "$3" "$3" "$2" "$4"
}

# --- a home with three address books and no settings
sd_fresh_home "$work/first"
rm -rf "$XDG_CONFIG_HOME/Quillmere"
mkdir -p "$HOME/.contacts/family" "$XDG_CONFIG_HOME/khard" "$XDG_CONFIG_HOME/vdirsyncer" \
    "$HOME/.local/share/vdirsyncer/contacts/work" "$HOME/.thunderbird/x1.default-release"
vcard ann Ann Lee "$(in_days 1 1990-%m-%d)" >"$HOME/.contacts/family/ann.vcf"
printf '[addressbooks]\n[[family]]\npath = ~/.contacts/family/\n' >"$XDG_CONFIG_HOME/khard/khard.conf"
vcard bo Bo Berg "$(in_days 2 1985-%m-%d)" >"$HOME/.local/share/vdirsyncer/contacts/work/bo.vcf"
printf '[storage contacts_local]\ntype = "filesystem"\npath = "~/.local/share/vdirsyncer/contacts/"\nfileext = ".vcf"\n' \
    >"$XDG_CONFIG_HOME/vdirsyncer/config"
printf '[Profile0]\nName=default-release\nIsRelative=1\nPath=x1.default-release\nDefault=1\n' \
    >"$HOME/.thunderbird/profiles.ini"
book="$HOME/.thunderbird/x1.default-release/abook.sqlite"
"$py" - "$book" "$(vcard cy Cy Cole "$(in_days 3 1970%m%d)")" <<'PY' || fail "could not write the Thunderbird book"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("""
    PRAGMA journal_mode=WAL;
    CREATE TABLE properties (card TEXT, name TEXT, value TEXT);
    CREATE TABLE lists (uid TEXT PRIMARY KEY, name TEXT, nickName TEXT, description TEXT);
    CREATE TABLE list_cards (list TEXT, card TEXT, PRIMARY KEY(list, card));
    CREATE INDEX properties_card ON properties(card);
    CREATE INDEX properties_name ON properties(name);
    PRAGMA user_version = 4;
""")
db.execute("INSERT INTO properties VALUES ('cy', '_vCard', ?)", (sys.argv[2],))
db.execute("INSERT INTO properties VALUES ('cy', 'DisplayName', 'Cy Cole')")
db.commit()
db.close()
PY
before="$(sha256sum "$book")"

"$program" >"$work/first.log" 2>&1 &
pid=$!
xs_wait_window '^Birthdays$' 30 >/dev/null || fail "no announcement on the first run"
"$py" - <<'PY' || fail "the announcement does not name people of every address book"
import sys, time
sys.path.insert(0, "scripts/lib")
import atspi
app = atspi.application("Quillmere", 20)
window = atspi.find(app, role="frame", name="Birthdays", timeout=10)
table = atspi.find(window, role="table", timeout=5).queryTable()
seen = set()
for r in range(table.nRows):
    for c in range(table.nColumns):
        cell = table.getAccessibleAt(r, c)
        if cell is not None:
            seen.add(cell.name)
missing = [n for n in ("Ann Lee", "Bo Berg", "Cy Cole") if not any(n in s for s in seen)]
if missing:
    print("not announced:", missing, "; the rows say:", sorted(seen), file=sys.stderr)
sys.exit(1 if missing else 0)
PY
echo "first run: the announcement names Ann Lee (khard), Bo Berg (vdirsyncer), Cy Cole (Thunderbird)"
kill "$pid"
wait "$pid" 2>/dev/null
printed="$("$program" --print 2>"$work/print.log")" || fail "--print failed"
for name in "Ann Lee" "Bo Berg" "Cy Cole"; do
    printf '%s\n' "$printed" | grep -q "$name" || fail "--print does not name $name: $printed"
done
echo "first run: --print names the three"
[ "$(sha256sum "$book")" = "$before" ] || fail "the Thunderbird book changed"
[ -e "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf" ] &&
    grep -q '^AddressBookLocations' "$XDG_CONFIG_HOME/Quillmere/Quillmere.conf" &&
    fail "the first run stored the address books it found: later ones would be missed"

# --- a home with nothing: the empty list window
sd_fresh_home "$work/empty"
list="$work/empty/Empty.birthdays"
"$make_listfile" "$list"
"$program" "$list" >"$work/empty.log" 2>&1 &
pid=$!
xs_wait_window '^0 events' 30 >/dev/null || fail "no list window for the empty list"
"$py" - <<'PY' || fail "the empty list window is not as a user needs it"
import sys, time
sys.path.insert(0, "scripts/lib")
import atspi
app = atspi.application("Quillmere", 20)
window = atspi.find(app, role="frame", name="0 events", timeout=10)
problems = []
for name in ("Add a Birthday", "Choose Address Books…", "Import a Text File…"):
    try:
        button = atspi.find(window, role="push button", name=name, timeout=5)
        if "showing" not in atspi.states(button):
            problems.append(f"{name} is not showing")
    except LookupError as e:
        problems.append(str(e))
texts = [n.name for n in atspi.walk(window)]
if not any("Birthdays are read from:" in t and "no people" in t for t in texts):
    problems.append("nothing says where birthdays are read from: " + repr(texts))
if not any(t == "No events" for t in texts):
    problems.append("the statistics do not say 'No events'")
problems += ["unnamed control: " + atspi.describe(n) for n in atspi.unnamed_operable(window)]
if not problems:
    atspi.do_action(atspi.find(window, role="push button", name="Choose Address Books…"), "Press")
for p in problems: print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
xs_wait_window '^Preferences$' 20 >/dev/null || fail "Choose Address Books… did not open the preferences"
echo "empty home: the list window says what it reads, its buttons are named, the preferences open"
kill "$pid"
wait "$pid" 2>/dev/null
echo "PASS"
