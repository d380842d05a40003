#!/usr/bin/python3
"""Reads and drives the menu's window through AT-SPI, as a screen reader does.

Run with the system's python3, which has pyatspi (Debian's python3-pyatspi),
on the session bus where the accessibility bus is registered:

    atspi_client.py wait [SECONDS]       wait until the window is in the tree
    atspi_client.py tree                 print the whole tree, one object a line
    atspi_client.py showing ROLE         names of the showing objects of ROLE, in tree order
    atspi_client.py held ROLE            names of all objects of ROLE in the tree, hidden ones too
    atspi_client.py unnamed              roles of images, buttons, labels and texts without a name
    atspi_client.py describe NAME        role|description|actions of the showing object NAME
    atspi_client.py press NAME           do the Press action of the showing button NAME
    atspi_client.py read NAME [SECONDS]  wait until the text NAME shows, then read it
    atspi_client.py focused              role|name of the object that has the focus
    atspi_client.py watch FILE           write role|name of each object that takes the focus
    atspi_client.py gone NAME [SECONDS]  wait until no object NAME shows

A NAME must name exactly one showing object (of the kind the command acts
on: a button to press, a text to read); a command that cannot do what it
is asked says why on standard error and ends with status 1.
"""
import sys
import time

import pyatspi

WINDOW = "Pellomire"


class Failure(Exception):
    pass


def until(what, find, seconds):
    """Calls find until it returns something other than None, for at most seconds."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Failure:
            found = None
        if found is not None:
            return found
        if time.monotonic() >= deadline:
            raise Failure(f"{what} within {seconds} s")
        time.sleep(0.1)


def window(seconds=30):
    """The menu's window: the frame named Pellomire of the application pellomire."""
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name.lower() != "pellomire":
                continue
            for frame in app:
                if frame is not None and frame.name == WINDOW:
                    return frame
        return None
    return until(f"no window {WINDOW} in the accessibility tree", find, seconds)


def walk(accessible, depth=0):
    """Every object below accessible, in tree order, with its depth."""
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield depth, child
        yield from walk(child, depth + 1)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def the_showing(name, kind="object", fits=lambda accessible: True):
    """The one showing object named name of a kind that fits."""
    found = [a for _, a in walk(window()) if a.name == name and showing(a) and fits(a)]
    if len(found) != 1:
        raise Failure(f"{len(found)} showing {kind}s are named '{name}', not one")
    return found[0]


def text_of(accessible):
    try:
        return accessible.queryText()
    except NotImplementedError:
        return None


def lines_of(text):
    """The text read line by line, as a screen reader moves down through it:
    (start, end, line) of each. An offset on the line break that ends a line
    (where a toolkit leaves it out of the line) goes on to the next."""
    count = text.characterCount
    lines, offset = [], 0
    while offset < count:
        line, start, end = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        if not lines or start > lines[-1][0]:
            lines.append((start, end, line))
        offset = max(end, offset + 1)
    return lines


def command_tree():
    for depth, accessible in walk(window()):
        states = "showing" if showing(accessible) else "hidden"
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            states += ",focused"
        print(f"{'  ' * depth}{accessible.getRoleName()} '{accessible.name}' [{states}] "
              f"actions={','.join(actions(accessible))} description='{accessible.description}'")


def command_showing(role):
    for _, accessible in walk(window()):
        if accessible.getRoleName() == role and showing(accessible):
            print(accessible.name)


def command_held(role):
    for _, accessible in walk(window()):
        if accessible.getRoleName() == role:
            print(accessible.name)


def command_unnamed():
    for _, accessible in walk(window()):
        if not accessible.name and accessible.getRoleName() in ("image", "push button", "label", "text"):
            print(accessible.getRoleName())


def command_describe(name):
    accessible = the_showing(name)
    print(f"{accessible.getRoleName()}|{accessible.description}|{','.join(actions(accessible))}")


def command_press(name):
    accessible = the_showing(name, "push button", lambda a: a.getRoleName() == "push button")
    names = actions(accessible)
    if "Press" not in names:
        raise Failure(f"'{name}' offers no Press action, only {names}")
    if not accessible.queryAction().doAction(names.index("Press")):
        raise Failure(f"the Press action of '{name}' failed")


def command_read(name, seconds):
    """Prints role|caret|caret-moves|lines|wrapped|whole, then the text itself.

    caret-moves: the caret goes where it is put; lines: how many the text has
    read line by line; wrapped: how many lines follow the one before without
    a line break between (the width broke them); whole: each line is the text
    between its offsets, and only white space lies outside the lines, so
    reading by line reads all of the text.
    """
    accessible = until(f"no showing text '{name}'",
                       lambda: the_showing(name, "text", lambda a: text_of(a) is not None), seconds)
    text = text_of(accessible)
    whole = text.getText(0, -1)
    caret = text.caretOffset
    moved = 0
    if text.characterCount > 5:
        moved = int(text.setCaretOffset(5) and text.caretOffset == 5)
        text.setCaretOffset(caret)
    lines = lines_of(text)
    complete = bool(lines) and lines[0][0] == 0 and not whole[lines[-1][1]:].strip()
    wrapped = 0
    for (_, end, line), (start, _, _) in zip(lines, lines[1:]):
        between = whole[end:start]
        complete = complete and not between.strip()
        wrapped += "\n" not in line + between
    complete = complete and all(whole[start:end] == line for start, end, line in lines)
    print(f"{accessible.getRoleName()}|{caret}|{moved}|{len(lines)}|{wrapped}|{int(complete)}")
    sys.stdout.write(whole)


def command_focused():
    for _, accessible in walk(window()):
        if accessible.getState().contains(pyatspi.STATE_FOCUSED):
            print(f"{accessible.getRoleName()}|{accessible.name}")
            return


def command_watch(path):
    out = open(path, "a", encoding="utf-8")

    def focused(event):
        if event.detail1 == 1 and event.source is not None:
            out.write(f"{event.source.getRoleName()}|{event.source.name}\n")
            out.flush()

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    # Registered: the caller may go on.
    print("watching", flush=True)
    pyatspi.Registry.start()


def command_gone(name, seconds):
    def find():
        named = [a for _, a in walk(window()) if a.name == name and showing(a)]
        return True if not named else None
    until(f"'{name}' still shows", find, seconds)


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, arguments = argv[1], argv[2:]

    def seconds(index, default):
        return float(arguments[index]) if len(arguments) > index else default

    try:
        if command == "wait":
            window(seconds(0, 30))
        elif command == "tree":
            command_tree()
        elif command == "showing":
            command_showing(arguments[0])
        elif command == "held":
            command_held(arguments[0])
        elif command == "unnamed":
            command_unnamed()
        elif command == "describe":
            command_describe(arguments[0])
        elif command == "press":
            command_press(arguments[0])
        elif command == "read":
            command_read(arguments[0], seconds(1, 10))
        elif command == "focused":
            command_focused()
        elif command == "watch":
            command_watch(arguments[0])
        elif command == "gone":
            command_gone(arguments[0], seconds(1, 10))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failure as failure:
        print(f"atspi_client: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
