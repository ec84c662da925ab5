#!/usr/bin/env python3
"""The accessibility tree of the running program, read through AT-SPI as a screen reader reads it.

atspi.py enable          switches accessibility on in the session, as a screen reader does when it starts
atspi.py check PID FILE  checks the tree of the program with process id PID, which shows the plugin FILE
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402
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
        fail("%s: %d shown %s named %r" % (what, len(hits), pyatspi.Role(role).value_nick, name))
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
    nodes = []
    walk(application(pid), nodes)
    for name in TOOLBAR:
        button = one(nodes, pyatspi.ROLE_PUSH_BUTTON, name, "toolbar")
        if button is not None and not button.description.startswith(name):
            fail("the description of %r is %r, not its tooltip" % (name, button.description))
    file_name = plugin.rsplit("/", 1)[-1]
    check_tabs(nodes, "Plugins", ["Hilfe", file_name], file_name)
    blocks = block_names(plugin)
    check_tabs(nodes, "Blöcke", blocks + ["Hinzufügen"], blocks[0])
    one(nodes, pyatspi.ROLE_COMBO_BOX, "Plugintyp", "type chooser")
    one(nodes, pyatspi.ROLE_PUSH_BUTTON, "Block entfernen", "remove button")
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


if __name__ == "__main__":
    if sys.argv[1:2] == ["enable"]:
        enable()
        sys.exit(0)
    if len(sys.argv) == 4 and sys.argv[1] == "check":
        sys.exit(check(int(sys.argv[2]), sys.argv[3]))
    sys.exit(__doc__)
