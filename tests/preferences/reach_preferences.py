"""Every control of the preferences can be reached, as a user with a screen reader reaches it:
each section's tab is chosen with Ctrl+Tab, and then each operable control of the section is
visible and showing, wholly on the screen and inside the window, and has a name. Every
operable control of the window is on one of the sections.

    reach_preferences.py SCRIPTS_LIB WIDTHxHEIGHT
"""
import subprocess
import sys
import time

sys.path.insert(0, sys.argv[1])
import atspi  # noqa: E402

width, height = (int(v) for v in sys.argv[2].split("x"))


def controls(root):
    """Operable controls under ROOT by their path of child indexes; the parts Qt builds inside a
    control (a combo box's list, the tab row's scroll arrows) are the control's own."""
    found = {}

    def visit(node, path, parent_role):
        role = atspi.role(node)
        internal = parent_role == "combo box" or (parent_role == "page tab list" and role != "page tab")
        if role in atspi.OPERABLE_ROLES and not internal:
            found[path] = node
        if role == "combo box":
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                visit(child, path + (i,), role)

    visit(root, (), None)
    return found


def inside(box, outer):
    x, y, w, h = box
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


app = atspi.application("Quillmere", timeout=20)
window = atspi.find(app, role="dialog", name="Preferences", timeout=10)
assert {"visible", "showing"} <= atspi.states(window), atspi.describe(window)
frame = atspi.extents(window)
assert inside(frame, (0, 0, width, height)), f"the window is not on the screen: {atspi.describe(window)}"

every = controls(window)
tabs = [n for n in every.values() if atspi.role(n) == "page tab"]
assert len(tabs) >= 5, f"sections: {[t.name for t in tabs]}"
# The row of tabs is called by the section it shows.
row = atspi.find(window, role="page tab list")
problems, reached = [], set()
for section in range(len(tabs)):
    name = tabs[section].name
    if section:
        subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Tab"], check=True)
        end = time.monotonic() + 5
        while row.name != name and time.monotonic() < end:
            time.sleep(0.1)
    if row.name != name:
        problems.append(f"Ctrl+Tab did not reach the section {name!r} (at {row.name!r})")
        continue
    shown = 0
    for path, node in controls(window).items():
        states = atspi.states(node)
        if "showing" not in states:
            continue
        shown += 1
        reached.add(path)
        box = atspi.extents(node)
        if "visible" not in states:
            problems.append(f"{name}: not visible: {atspi.describe(node)}")
        if not inside(box, (0, 0, width, height)) or not inside(box, frame):
            problems.append(f"{name}: not wholly on the screen and in the window: {atspi.describe(node)}")
        if not node.name.strip():
            problems.append(f"{name}: no name: {atspi.describe(node)}")
    print(f"section {name!r}: {shown} controls showing")
for path, node in every.items():
    if path not in reached:
        problems.append(f"on no section: {atspi.describe(node)}")
for p in problems:
    print("FAIL:", p)
sys.exit(1 if problems else 0)
