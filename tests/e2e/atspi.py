#!/usr/bin/env python3
"""The accessibility tree of the running program, read through AT-SPI as a screen reader reads it.

atspi.py enable           switches accessibility on in the session, as a screen reader does when it starts
atspi.py check PID FILE   checks the tree of the program with process id PID, which shows the plugin FILE
atspi.py where PID ROLE NAME
                          prints "x y", the middle on the screen of the shown object of that role and name
atspi.py focus PID        prints "role|name|place|caret" of the object with the keyboard focus; the place is
                          the header box or the block tab shown, the caret -1 outside text
atspi.py tabs PID NAME    prints the tabs of the tab strip NAME, "|" between them, "*" before the selected
atspi.py text PID NAME    prints the first line of the text of the shown object NAME
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT = 30
TOOLBAR = ["Neu", "Öffnen", "Speichern", "Speichern unter...", "Tab schließen", "Alle Tabs schließen"]
# Roles a user reaches and works with; each must be named.
CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PAGE_TAB_LIST,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
}

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for prop in ("IsEnabled", "ScreenReaderEnabled"):
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", prop, GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, 10000, None)


def application(pid):
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        time.sleep(0.2)
    sys.exit("FAIL: no application with process id %d in the accessibility tree" % pid)


def walk(node, found):
    found.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, found)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def named(nodes, role, name):
    return [n for n in nodes if n.getRole() == role and n.name == name]


def one(nodes, role, name, what):
    hits = [n for n in named(nodes, role, name) if showing(n)]
    if len(hits) != 1:
        fail("%s: %d shown %s named %r" % (what, len(hits), Atspi.role_get_name(role), name))
        return None
    return hits[0]


def block_names(path):
    # The tab of a block shows its "name" entry.
    names, inside, lines = [], False, open(path, encoding="latin-1").read().splitlines()
    for i, line in enumerate(lines):
        if line == ">":
            inside = True
        elif line == "<":
            inside = False
        elif inside and line == "- name":
            names.append(lines[i + 1])
    return names


def check_tabs(nodes, list_name, expected, selected):
    strip = one(nodes, pyatspi.ROLE_PAGE_TAB_LIST, list_name, "tab strip")
    if strip is None:
        return
    tabs = [strip.getChildAtIndex(i) for i in range(strip.childCount)]
    roles = {t.getRole() for t in tabs}
    if roles != {pyatspi.ROLE_PAGE_TAB}:
        fail("the children of %r are not all page tabs: %s" % (list_name, roles))
    names = [t.name for t in tabs]
    if names != expected:
        fail("the tabs of %r are %s, expected %s" % (list_name, names, expected))
    chosen = [t.name for t in tabs if t.getState().contains(pyatspi.STATE_SELECTED)]
    if chosen != [selected]:
        fail("the selected tab of %r is %s, expected %r" % (list_name, chosen, selected))


def check(pid, plugin):
    nodes = tree(pid)
    for name in TOOLBAR:
        button = one(nodes, pyatspi.ROLE_PUSH_BUTTON, name, "toolbar")
        if button is not None and not button.description.startswith(name):
            fail("the description of %r is %r, not its tooltip" % (name, button.description))
    file_name = plugin.rsplit("/", 1)[-1]
    check_tabs(nodes, "Plugins", ["Hilfe", file_name], file_name)
    blocks = block_names(plugin)
    check_tabs(nodes, "Blöcke", blocks + ["Hinzufügen"], blocks[0])
    chooser = one(nodes, pyatspi.ROLE_COMBO_BOX, "Plugintyp", "type chooser")
    if chooser is not None:
        # The list the type is picked from, closed now, goes by the chooser's name.
        lists = [chooser.getChildAtIndex(i) for i in range(chooser.childCount)]
        found = [(Atspi.role_get_name(n.getRole()), n.name) for n in lists]
        if found != [(Atspi.role_get_name(pyatspi.ROLE_LIST), "Plugintyp")]:
            fail("the type chooser holds %s, not its list named 'Plugintyp'" % found)
    one(nodes, pyatspi.ROLE_PUSH_BUTTON, "Block entfernen", "remove button")
    # The toolbar's button for the buttons a narrow window has no room for, hidden while they all fit.
    more = [n for n in nodes if n.name == "Weitere Schaltflächen"]
    if [n.getRole() for n in more] != [pyatspi.ROLE_PUSH_BUTTON]:
        fail("no one push button 'Weitere Schaltflächen' for the toolbar's hidden buttons: %s"
             % [n.getRoleName() for n in more])
    # A field of the header and one of the block's form, by their labels.
    for label in ("Autor", "Bauzeit (Tage)"):
        one(nodes, pyatspi.ROLE_TEXT, label, "form field")
    for node in nodes:
        state = node.getState()
        if node.getRole() in CONTROLS and state.contains(pyatspi.STATE_FOCUSABLE) and not node.name.strip():
            parent = node.parent.name if node.parent is not None else ""
            fail("a %s in %r has no name" % (node.getRoleName(), parent))
    print("%d accessible objects checked" % len(nodes))
    return 1 if failures else 0


def tree(pid):
    nodes = []
    walk(application(pid), nodes)
    return nodes


def where(pid, role, name):
    node = one(tree(pid), role_named(role), name, "where")
    if node is None:
        return 1
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(box.x + box.width // 2, box.y + box.height // 2)
    return 0


def role_named(text):
    for role in range(int(pyatspi.ROLE_LAST_DEFINED)):
        if Atspi.role_get_name(role) == text:
            return role
    sys.exit("FAIL: no role %r" % text)


def focus(pid):
    nodes = tree(pid)
    focused = [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]
    if len(focused) != 1:
        print("none||||")
        return 0
    node = focused[0]
    place, parent = "", node.parent
    while parent is not None and parent.getRole() != pyatspi.ROLE_APPLICATION:
        if parent.getRole() == pyatspi.ROLE_PANEL and parent.name == "Plugininformationen":
            place = parent.name
        parent = parent.parent
    if not place:
        strips = named(nodes, pyatspi.ROLE_PAGE_TAB_LIST, "Blöcke")
        for strip in (s for s in strips if showing(s)):
            for i in range(strip.childCount):
                if strip.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED):
                    place = strip.getChildAtIndex(i).name
    caret = node.queryText().caretOffset if node.getRole() == pyatspi.ROLE_TEXT else -1
    print("%s|%s|%s|%d" % (node.getRoleName(), node.name, place, caret))
    return 0


def tabs(pid, name):
    strip = one(tree(pid), pyatspi.ROLE_PAGE_TAB_LIST, name, "tabs")
    if strip is None:
        return 1
    shown = []
    for i in range(strip.childCount):
        tab = strip.getChildAtIndex(i)
        shown.append(("*" if tab.getState().contains(pyatspi.STATE_SELECTED) else "") + tab.name)
    print("|".join(shown))
    return 0


def text(pid, name):
    for node in tree(pid):
        if node.name == name and showing(node):
            try:
                shown = node.queryText()
            except NotImplementedError:
                continue
            print(shown.getText(0, -1).strip().split("\n")[0])
            return 0
    fail("no shown text named %r" % name)
    return 1


if __name__ == "__main__":
    args = sys.argv[1:]
    if args == ["enable"]:
        enable()
        sys.exit(0)
    if len(args) == 3 and args[0] == "check":
        sys.exit(check(int(args[1]), args[2]))
    if len(args) == 4 and args[0] == "where":
        sys.exit(where(int(args[1]), args[2], args[3]))
    if len(args) == 2 and args[0] == "focus":
        sys.exit(focus(int(args[1])))
    if len(args) == 3 and args[0] == "tabs":
        sys.exit(tabs(int(args[1]), args[2]))
    if len(args) == 3 and args[0] == "text":
        sys.exit(text(int(args[1]), args[2]))
    sys.exit(__doc__)
