#!/usr/bin/env bash
# quillmere --print reads GNOME's address books with nothing but the session bus: a book seeded
# through libebook shows its people's birthdays, and a book that cannot be opened is named as
# an unreadable folder would be. Runs inside run-in-session.
#   check_print_eds.sh QUILLMERE EDSTOOL
set -u
quillmere="$1" edstool="$2"
fail=0
book="$("$edstool" new-book Family)" || { echo "cannot make a book"; exit 1; }
today="$(date +%m-%d)"
card="$(mktemp)"
trap 'rm -f "$card"' EXIT
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Edsger Wybe\r\nN:Wybe;Edsger;;;\r\nBDAY:1930-%s\r\nEND:VCARD\r\n' \
    "$today" >"$card"
"$edstool" add "$book" "$card" >/dev/null || { echo "cannot add the card"; exit 1; }

# Never set: with the module there, the first run's default includes every GNOME book.
out="$("$quillmere" --print 2>&1)"; status=$?
if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q 'Edsger Wybe'; then
    echo "the print with the default locations (status $status) does not show the seeded person:"
    printf '%s\n' "$out"
    fail=1
fi

mkdir -p "$XDG_CONFIG_HOME/Quillmere"
settings() {
    printf '[General]\nAddressBookLocations=%s\n' "$1" >"$XDG_CONFIG_HOME/Quillmere/Quillmere.conf"
}

settings "eds:$book"
out="$(DISPLAY= "$quillmere" --print 2>&1)"; status=$?
if [ $status -ne 0 ] || ! printf '%s\n' "$out" | grep -q 'Edsger Wybe'; then
    echo "the print of eds:$book (status $status) does not show the seeded person:"
    printf '%s\n' "$out"
    fail=1
fi

# Every enabled book, and one that is not there.
settings "eds:, eds:no-such-book"
out="$("$quillmere" --print 2>/tmp/qm-print-eds.$$)"; status=$?
err="$(cat /tmp/qm-print-eds.$$)"; rm -f /tmp/qm-print-eds.$$
if ! printf '%s\n' "$out" | grep -q 'Edsger Wybe'; then
    echo "the print of eds: does not show the seeded person: $out"
    fail=1
fi
if [ $status -eq 0 ] || ! printf '%s\n' "$err" | grep -q "cannot read the address book: 'eds:no-such-book': "; then
    echo "the print (status $status) does not name the book it cannot open: $err"
    fail=1
fi
exit $fail
