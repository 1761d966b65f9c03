"""What a screen reader finds in the running game, through AT-SPI, and what it can do with it.

Run inside a session bus with the accessibility bus up and the game started with Qt's
accessibility on (see read_with_atspi). Exits non-zero with a message on the first fault.
"""
import sys
import time

import pyatspi

INSTRUCTIONS = "系统已经藏好一个0-99的数，猜猜这个数是多少吧。"
# The game window's controls in its frame, in the order the game makes them (its window table
# backwards): the identifier a test knows each by, its role, and the name a screen reader says,
# as Windows' accessibility gives it: a button its caption (none for the caption-less bar), a
# label its text, an edit box the text of the label just above it (none above 编辑框1).
CONTROLS = [
    ("猜数", "text", INSTRUCTIONS),
    ("标签1", "label", INSTRUCTIONS),
    ("按钮1", "push button", "按钮"),
    ("标签2", "label", "提示："),
    ("按钮2", "push button", ""),
    ("作弊", "push button", "作弊"),
    ("编辑框1", "text", ""),
]


def fail(message):
    print("accessibility_check: " + message, file=sys.stderr)
    sys.exit(1)


def eventually(find, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail("not found in time: " + what)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def game_frame():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for node in descendants(app):
            if node.getRoleName() == "frame" and node.name == "Dravelo3.0":
                return app, node
    return None


def controls(frame):
    children = [frame.getChildAtIndex(i) for i in range(frame.childCount)]
    return children if len(children) == len(CONTROLS) else None


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def press(accessible):
    actions = accessible.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) in ("Press", "press", "click"):
            actions.doAction(i)
            return
    fail(f"{accessible.name} offers no press action")


def alert(app):
    for node in descendants(app):
        if node.getRoleName() == "alert":
            return node
    return None


app, frame = eventually(game_frame, "the game's window, a frame named by its title")
found = eventually(lambda: controls(frame), "the seven controls in the frame")
found = {identifier: control for (identifier, _, _), control in zip(CONTROLS, found)}
for identifier, role, name in CONTROLS:
    control = found[identifier]
    if control.getRoleName() != role:
        fail(f"{identifier} has the role {control.getRoleName()!r}, expected {role!r}")
    if control.name != name:
        fail(f"{identifier} is named {control.name!r}, expected {name!r}")
    if control.description:
        fail(f"{identifier} describes itself as {control.description!r}: it repeats what is said")
print("seven controls named as on Windows, with their roles")

# A guess typed through the text interface and submitted by the guess button's action; the
# answer is an alert whose label is the text of the box, with an OK button.
guess = found["猜数"]
guess.queryEditableText().setTextContents("100")
press(found["按钮1"])
box = eventually(lambda: alert(app), "the message box as an alert")
labels = [d.name for d in descendants(box) if d.getRoleName() == "label"]
if "大了,不是：100" not in labels:
    fail(f"the alert's labels are {labels}, expected one to be 大了,不是：100")
buttons = [d for d in descendants(box) if d.getRoleName() == "push button"]
if len(buttons) != 1:
    fail(f"the alert has {len(buttons)} buttons, expected its one OK button")
print(f"the answer is an alert: {box.name!r} says {'大了,不是：100'!r}, one button {buttons[0].name!r}")
press(buttons[0])
eventually(lambda: alert(app) is None, "the alert to close")
eventually(lambda: text_of(guess) == "", "the guess box to be emptied")

# The cheat button shows the number in 编辑框1, which a screen reader reads as its text.
press(found["作弊"])
cheat = found["编辑框1"]
number = eventually(lambda: text_of(cheat), "the number in 编辑框1")
if not number.isdigit() or int(number) > 99:
    fail(f"编辑框1 shows {number!r}")
print(f"the cheat box shows {number}")
