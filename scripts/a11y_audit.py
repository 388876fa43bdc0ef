"""Walks Kavelto over the accessibility bus as a screen reader or a test script would, and lists
every control a user acts on that has no name there.

Run by scripts/a11y-audit.sh (a virtual display with its own accessibility bus). Opens the
windows of the given menu paths one after the other ("データ操作>基本設定"), looks at what is
shown, and closes it again with Escape. Exit status 1 when anything is unnamed.
"""
import subprocess
import sys
import time

import pyatspi

INTERACTIVE = ("push button", "check box", "radio button", "table", "toggle button", "combo box",
               "text", "spin button", "list", "page tab", "menu item", "tree", "tree table")

pyatspi.setTimeout(1500, 15000)


def app():
    desk = pyatspi.Registry.getDesktop(0)
    return [a for a in desk if a and a.name == "Kavelto"][0]


def nodes(root, role=None, name=None, out=None):
    if out is None:
        out = []
    try:
        if (role is None or root.getRoleName() == role) and (name is None or root.name == name):
            out.append(root)
        count = root.childCount
    except Exception:
        return out
    for i in range(count):
        try:
            child = root.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            nodes(child, role, name, out)
    return out


def press(node):
    # An action that opens a modal window answers only when the window closes.
    try:
        node.queryAction().doAction(0)
    except Exception:
        pass
    time.sleep(1.5)


def open_menu(path):
    node = app()
    for caption in path:
        found = nodes(node, "menu item", caption)
        if not found:
            raise SystemExit(f"no menu item {caption!r}")
        node = found[0]
    press(node)


def unnamed(root):
    found = []
    for n in nodes(root):
        try:
            if n.getRoleName() in INTERACTIVE and not n.name.strip() and \
                    n.getState().contains(pyatspi.STATE_SHOWING):
                context, p = [], n.parent
                while p is not None and len(context) < 3:
                    if p.name:
                        context.append(f"{p.getRoleName()} {p.name!r}")
                    p = p.parent
                found.append(f"{n.getRoleName()} in {' / '.join(context)}")
        except Exception:
            pass
    return found


def report(label, found):
    print(f"{label}: {len(found)} without a name")
    for line in found:
        print("    " + line)
    return len(found)


def main(paths):
    missing = report("main window", unnamed(app().getChildAtIndex(0)))
    seen = set()
    for text in paths:
        open_menu(text.split(">"))
        # Modeless windows stay open: each is looked at once, when it first shows.
        for window in list(app())[1:]:
            try:
                if window.getState().contains(pyatspi.STATE_SHOWING) and window.name not in seen:
                    seen.add(window.name)
                    missing += report(f"{text}: {window.name!r}", unnamed(window))
            except Exception:
                pass
        subprocess.run(["xdotool", "key", "Escape"])
        time.sleep(1)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
