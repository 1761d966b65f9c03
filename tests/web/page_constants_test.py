#!/usr/bin/python3
"""page.js's copies of the C++ against the C++ itself, as tests/web/page_constants prints it: the
numbers of the kinds of control (`Kind`, platform/platform.h's ControlKind), of the keys (`Keys`,
whose index is the key's number, and `kOtherKey`; Key), of the kinds of event (`EventKind`) and
the modifier bits (`kShift`, `kCtrl`, `kAlt`; platform/web/page_events.h), and the keys whose
browser handling the page prevents (`kCoreKeys`), which must be those the core's rule
(app/keyboard.cpp) may take.

    page_constants_test.py PAGE_CONSTANTS PAGE_JS
"""

import json
import re
import subprocess
import sys
from pathlib import Path

NAMES = ("Kind", "Keys", "kOtherKey", "EventKind", "kShift", "kCtrl", "kAlt", "kCoreKeys")


def literal_of(script, name):
    """The value of `const NAME = ...;` in page.js, as Python reads the same JSON: an object
    literal with plain keys, an array of strings, a number, `new Set([...])` as its array, or
    `Keys.length`."""
    found = re.search(rf"^\s*const {name} = (.*?);\s*$", script, re.MULTILINE | re.DOTALL)
    if not found:
        sys.exit(f"page_constants_test: page.js has no `const {name} = ...;`")
    text = found.group(1).strip()
    if text == "Keys.length":
        return len(literal_of(script, "Keys"))
    text = re.sub(r"^new Set\((.*)\)$", r"\1", text, flags=re.DOTALL)
    text = re.sub(r"([{,]\s*)([A-Za-z_$][\w$]*)\s*:", r'\1"\2":', text)
    try:
        return json.loads(text)
    except ValueError as error:
        sys.exit(f"page_constants_test: page.js's {name} is not a plain literal ({error}): {text}")


def main():
    program, page_js = sys.argv[1:]
    output = subprocess.run([program], capture_output=True, text=True, check=True).stdout
    cpp = json.loads(output)
    script = Path(page_js).read_text(encoding="utf-8")
    differences = []
    for name in NAMES:
        page, wanted = literal_of(script, name), cpp[name]
        if name == "kCoreKeys":
            page, wanted = sorted(page), sorted(wanted)
        if page != wanted:
            differences.append(f"page.js has {name} = {json.dumps(page)}, "
                               f"the C++ gives {json.dumps(wanted)}")
    for difference in differences:
        print(f"page_constants_test: {difference}", file=sys.stderr)
    if differences:
        sys.exit(1)
    print(f"page_constants_test: page.js agrees with the C++ on {', '.join(NAMES)}")


if __name__ == "__main__":
    main()
