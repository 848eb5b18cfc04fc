"""What the checks of the all-birthdays window ask its accessibility tree.

    listwindow_atspi.py SCRIPTS_LIB names            the Name column, top to bottom
    listwindow_atspi.py SCRIPTS_LIB tree-is-named    no unnamed operable control; the
                                                     statistics line is read by its text
    listwindow_atspi.py SCRIPTS_LIB focused          the focused control
    listwindow_atspi.py SCRIPTS_LIB no-progress      no import progress box is showing
"""
import re
import sys

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

app = atspi.application("Quillmere", timeout=20)
command = sys.argv[2]


def list_window():
    # Titled "3 events", "1 event*" (not saved).
    return next(w for w in app if w is not None and atspi.role(w) == "frame"
                and re.fullmatch(r"\d+ events?\*?", w.name))


if command == "names":
    table = atspi.find(list_window(), role="table", name="All birthdays", timeout=10).queryTable()
    print("\n".join(table.getAccessibleAt(r, 0).name for r in range(table.nRows)))
elif command == "tree-is-named":
    window = list_window()
    unnamed = atspi.unnamed_operable(window)
    for n in unnamed:
        print("unnamed:", atspi.describe(n))
    stats = [n for n in atspi.walk(window)
             if atspi.role(n) == "label" and n.name.startswith("Number of events:")]
    if not stats:
        print("no statistics line read by its text")
    else:
        print("statistics:", stats[0].name.replace("\n", " / "))
    # The flags say what they are and whether they are set (the first row is active and not
    # locked). Qt 6.4's bridge passes no "checkable" state on, for check boxes either; the unit
    # tests see it on the cells.
    table = atspi.find(window, role="table", name="All birthdays").queryTable()
    active, locked = (table.getAccessibleAt(0, c) for c in (4, 5))
    bad = [f for f, name, checked in ((active, "Active", True), (locked, "Locked", False))
           if f.name != name or ("checked" in atspi.states(f)) != checked]
    for f in bad:
        print("flag cell:", atspi.describe(f))
    sys.exit(1 if unnamed or not stats or bad else 0)
elif command == "focused":
    # The control, not the table's current cell, which says "focused" too.
    focused = [n for n in atspi.walk(list_window())
               if "focused" in atspi.states(n) and atspi.role(n) != "table cell"]
    print(focused[-1].name if focused else "")
elif command == "no-progress":
    shown = [w for w in app if w is not None and "showing" in atspi.states(w)
             and w.name in ("Import", "Import progress")]
    for w in shown:
        print("showing:", atspi.describe(w))
    sys.exit(1 if shown else 0)
