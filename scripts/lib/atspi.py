"""Reads a running program's accessibility tree for the checks, as a screen reader would.

Needs the AT-SPI bus of scripts/lib/xsession.sh (xs_start_accessibility) and Debian's
/usr/bin/python3 with python3-pyatspi. Import it from a check:

    sys.path.insert(0, "scripts/lib"); import atspi
    app = atspi.application("Quillmere")
    window = atspi.find(app, role="window", name="Birthdays", timeout=10)
    assert {"visible", "showing"} <= atspi.states(window)

or run it from a shell (exit status 1 when the answer is "none" or a control is wrong):

    /usr/bin/python3 scripts/lib/atspi.py tree APP                  the tree, one line a node
    /usr/bin/python3 scripts/lib/atspi.py find APP ROLE [NAME]      the nodes with that role
    /usr/bin/python3 scripts/lib/atspi.py unnamed APP               operable controls without a name
    /usr/bin/python3 scripts/lib/atspi.py offscreen APP WxH         showing controls not wholly on
                                                                    a WxH screen
    /usr/bin/python3 scripts/lib/atspi.py action APP ROLE NAME ACT  does ACT ("Press", ...) on it

Roles and states are AT-SPI's names as a screen reader says them: "push button", "check box",
"window", "dialog", "frame"; "visible", "showing", "focused", "checked".
"""
import sys
import time

import pyatspi

# Controls a user acts on: each must say what it is for.
OPERABLE_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "spin button",
    "slider", "text", "password text", "page tab", "menu item", "check menu item",
    "radio menu item", "link", "list", "tree", "table", "tree table",
}
# A table's cells are its rows' data; walking 30,000 of them says nothing more than the first few.
CELL_LIMIT = 200


def application(name, timeout=10):
    """The application whose name (its QCoreApplication::applicationName) is NAME."""
    end = time.monotonic() + timeout
    while True:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        if time.monotonic() >= end:
            raise LookupError(f"no application named {name!r} on the accessibility bus")
        time.sleep(0.2)


def role(node):
    return node.getRoleName()


def states(node):
    """The node's states by name, e.g. {"enabled", "visible", "showing", "focused"}."""
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def extents(node):
    """(x, y, width, height) on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def walk(node):
    """NODE and everything under it, depth first; a table's cells only up to CELL_LIMIT."""
    return (n for n, _ in _walk(node, 0))


def _walk(node, depth):
    yield node, depth
    count = node.childCount
    if role(node) in ("table", "tree table", "tree", "list"):
        count = min(count, CELL_LIMIT)
    for i in range(count):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from _walk(child, depth + 1)


def find_all(root, role_name=None, name=None):
    return [n for n in walk(root)
            if (role_name is None or role(n) == role_name) and (name is None or n.name == name)]


def find(root, role=None, name=None, timeout=0):
    """The first node under ROOT with that role and name (either may be None), waiting up to
    TIMEOUT seconds for it to appear."""
    end = time.monotonic() + timeout
    while True:
        found = find_all(root, role, name)
        if found:
            return found[0]
        if time.monotonic() >= end:
            raise LookupError(f"no {role or 'node'} named {name!r}")
        time.sleep(0.2)


def unnamed_operable(root):
    """Showing controls a user could act on that have no accessible name: a screen reader can
    only say "button" for them."""
    return [n for n in walk(root)
            if role(n) in OPERABLE_ROLES and "showing" in states(n) and not n.name.strip()]


def offscreen(root, width, height):
    """Showing operable controls that do not lie wholly on a WIDTH x HEIGHT screen."""
    out = []
    for n in walk(root):
        if role(n) not in OPERABLE_ROLES or "showing" not in states(n):
            continue
        x, y, w, h = extents(n)
        if x < 0 or y < 0 or x + w > width or y + h > height:
            out.append(n)
    return out


def do_action(node, action):
    """Does the named action ("Press", "Toggle", "ShowMenu", ...) of NODE."""
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            return actions.doAction(i)
    raise LookupError(f"{describe(node)} has no action {action!r}")


def describe(node):
    try:
        box = " at %d,%d %dx%d" % extents(node)
    except NotImplementedError:
        box = ""
    return f"{role(node)} {node.name!r} [{', '.join(sorted(states(node)))}]{box}"


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, app = argv[1], application(argv[2])
    if command == "tree":
        for n, depth in _walk(app, 0):
            print("  " * depth + describe(n))
        return 0
    if command == "find":
        found = find_all(app, argv[3], argv[4] if len(argv) > 4 else None)
    elif command == "unnamed":
        found = unnamed_operable(app)
    elif command == "offscreen":
        width, height = (int(v) for v in argv[3].split("x"))
        found = offscreen(app, width, height)
    elif command == "action":
        do_action(find(app, argv[3], argv[4], timeout=5), argv[5])
        return 0
    else:
        print(f"atspi.py: unknown command {command!r}", file=sys.stderr)
        return 2
    for n in found:
        print(describe(n))
    wanted = command == "find"
    return 0 if bool(found) == wanted else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
