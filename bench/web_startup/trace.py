#!/usr/bin/python3
"""Where the page's start goes: Chromium's own trace of warm loads of the game's page and of the
plain page (measure.py's), in turn, and a table of medians in milliseconds. See README.md.

    trace.py PAGE WORK_FOLDER REPS SCRIPT_NAME...

SCRIPT_NAME...: the names of the page's inline scripts in the order in which they stand in it
(page/assemble writes the page's own, then the program's).
"""

import json
import os
import shutil
import statistics
import sys
import tempfile
import time
from collections import Counter, defaultdict
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

# measure.py is imported from here: no compiled copy of it is left in the source folder.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from measure import FLAGS, game_and_plain  # noqa: E402  (the same browser, the same pages)

# Script compiling, running, WebAssembly, style and layout, the parser, each frame's lifecycle.
CATEGORIES = ("devtools.timeline,loading,blink,blink.user_timing,v8.execute,v8.wasm,"
              "disabled-by-default-v8.compile")
WARMUP = 2
SETTLE_S = 0.4  # after a load, for its first frame and the work after it to be traced

COMPILING = {"V8.ParseProgram", "V8.PreParse", "V8.ParseFunction", "V8.CompileIgnition",
             "V8.CompileIgnitionFinalization", "V8.CompileCode", "V8.CompileScript", "V8.Compile"}
LAYOUT = {"Document::UpdateStyleAndLayout"}


def trace_events(driver):
    events = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Tracing.dataCollected":
            params = message["params"]
            events.extend(params["value"] if "value" in params else [params])
    return events


def load_of(events, tag):
    """The events of the renderer's main thread for the load whose address holds `tag`, from
    its commit to the next navigation, by start time; and the start of its parsing (the empty
    document that each navigation begins with is parsed first, before the commit)."""
    tagged = [e for e in events if e.get("name") == "ParseHTML" and
              tag in e.get("args", {}).get("beginData", {}).get("url", "")]
    if not tagged:
        return None, None
    thread = (tagged[0]["pid"], tagged[0]["tid"])
    last = max(e["ts"] for e in tagged)
    on_thread = [e for e in events if (e.get("pid"), e.get("tid")) == thread]
    commits = [e["ts"] for e in on_thread
               if e.get("name") == "DocumentLoader::CommitNavigation" and e["ts"] < last]
    if not commits:
        return None, None  # its commit was traced before the load's first read
    commit = max(commits)
    start = min(e["ts"] for e in tagged if e["ts"] > commit)
    later = [e["ts"] for e in on_thread
             if e.get("name") == "DocumentLoader::CommitNavigation" and e["ts"] > last]
    until = min(later) if later else float("inf")
    main = sorted((e for e in on_thread if e.get("ph") in ("X", "I", "R", "n") and
                   commit <= e["ts"] < until), key=lambda e: (e["ts"], -e.get("dur", 0)))
    return main, start


def within(events, outer):
    end = outer["ts"] + outer.get("dur", 0)
    return [e for e in events if outer["ts"] <= e["ts"] < end and e is not outer]


def self_times(events):
    """Each event's time less that of the events inside it, summed by name."""
    total = Counter()
    stack = []
    for event in events:
        if event.get("ph") != "X":
            continue
        while stack and stack[-1]["ts"] + stack[-1].get("dur", 0) <= event["ts"]:
            stack.pop()
        if stack:
            total[stack[-1]["name"]] -= event.get("dur", 0)
        total[event["name"]] += event.get("dur", 0)
        stack.append(event)
    return total


def summed(events, names):
    """The time of the outermost events called one of `names`."""
    total, until = 0, 0
    for event in events:
        if event.get("name") in names and event["ts"] >= until:
            total += event.get("dur", 0)
            until = event["ts"] + event.get("dur", 0)
    return total


def rows_of_load(main, start, script_names):
    """One load's rows: {label: ms}."""
    ms = lambda microseconds: microseconds / 1000.0  # noqa: E731
    rows = {}
    lifecycles = [e for e in main if e["name"] == "WebFrameWidgetImpl::UpdateLifecycle" and
                  e["ts"] > start]
    paints = [e for e in main if e["name"] == "firstContentfulPaint" and e["ts"] > start]
    if not lifecycles:
        return None
    first_frame = lifecycles[0]
    scripts = sorted((e for e in main if e["name"] == "EvaluateScript" and
                      e["ts"] < first_frame["ts"]), key=lambda e: e["ts"])
    for index, script in enumerate(scripts):
        name = script_names[index] if index < len(script_names) else f"script {index + 1}"
        inside = within(main, script)
        compile_ = summed(inside, COMPILING)
        wasm = summed(inside, {"wasm.SyncCompile", "wasm.SyncInstantiate"})
        layout = summed(inside, LAYOUT)
        rows[f"{name}: in all"] = ms(script.get("dur", 0))
        # With each function compiled the first time it is called: the program's share holds
        # those of the page's scripts that it calls first.
        rows[f"{name}: compiling JavaScript"] = ms(compile_)
        if wasm:
            rows[f"{name}: WebAssembly compiled, instantiated"] = ms(wasm)
        if layout:
            rows[f"{name}: style and layout it forces"] = ms(layout)
        rows[f"{name}: running the rest"] = ms(script.get("dur", 0) - compile_ - wasm - layout)
    before_frame = [e for e in main if start <= e["ts"] < first_frame["ts"]]
    own = self_times(before_frame)
    rows["the parser's own time"] = ms(own["ParseHTML"])
    rows["main thread busy, parsing to first frame"] = ms(
        summed(before_frame, {e["name"] for e in before_frame if e.get("ph") == "X"}))
    rows["first frame's lifecycle, from parsing"] = ms(first_frame["ts"] - start)
    rows["first frame's lifecycle: its length"] = ms(first_frame.get("dur", 0))
    if paints:
        rows["first contentful paint, from parsing"] = ms(paints[0]["ts"] - start)
    return rows


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    game, folder, reps = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    script_names = sys.argv[4:]
    profile = tempfile.mkdtemp(prefix="dravelo-web-trace.")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    options.add_experimental_option("perfLoggingPrefs", {
        "enableNetwork": False, "enablePage": False, "traceCategories": CATEGORIES})
    service = Service(executable_path="/usr/bin/chromedriver", log_path=os.devnull)
    driver = webdriver.Chrome(service=service, options=options)
    loads = defaultdict(list)  # page -> the tags of its loads
    events = []
    try:
        _, pages = game_and_plain(driver, game, folder)
        for run in range(WARMUP + reps):
            order = list(pages) if run % 2 == 0 else list(reversed(pages))
            for name in order:
                tag = f"?trace={run}-{name}"
                driver.get("about:blank")
                driver.get(pages[name] + tag)
                time.sleep(SETTLE_S)
                # Read as it comes (chromedriver keeps a bounded log); a load's events may come
                # with a later read.
                events += trace_events(driver)
                if run >= WARMUP:
                    loads[name].append(tag)
        time.sleep(SETTLE_S)
        events += trace_events(driver)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    table = {}
    for name, traced in loads.items():
        values = defaultdict(list)
        for tag in traced:
            main_thread, start = load_of(events, tag)
            rows = rows_of_load(main_thread, start, script_names) if main_thread else None
            for row, value in (rows or {}).items():
                values[row].append(value)
        table[name] = {row: statistics.median(each) for row, each in values.items()}
    rows = list(dict.fromkeys(row for name in table for row in table[name]))
    print(f"Chromium's trace of the start of each page, medians of {reps} warm loads, ms "
          f"(load average {os.getloadavg()[0]:.2f}):")
    print(f"  {'':52} {'game':>7} {'plain':>7}")
    for row in rows:
        cells = [f"{table[name][row]:7.1f}" if row in table[name] else f"{'-':>7}"
                 for name in ("game", "plain")]
        print(f"  {row:52} {' '.join(cells)}")


if __name__ == "__main__":
    main()
