"""Prints the list rows of a Qt program's accessibility tree, as a screen
reader reads them over AT-SPI: one line per list, list item, heading and
check box under the list named by the first argument.

Each line: role | name | description | states (focused, selected, checked).
"""

import sys

import pyatspi


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    wanted = sys.argv[1]
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for node in walk(app):
            if node.getRoleName() == "list" and node.name == wanted:
                for row in walk(node):
                    states = row.getState()
                    marks = [name for name, state in (("focused", pyatspi.STATE_FOCUSED),
                                                       ("selected", pyatspi.STATE_SELECTED),
                                                       ("checked", pyatspi.STATE_CHECKED))
                             if states.contains(state)]
                    print(" | ".join([row.getRoleName(), row.name, row.description, " ".join(marks)]))
                return 0
    return 1


sys.exit(main())
