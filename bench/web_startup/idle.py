#!/usr/bin/python3
"""The idle CPU of bench/web_startup/run --idle-ms: see README.md beside it.

    idle.py PAGE WORK_FOLDER IDLE_MS AFTER_MS REPS

Loads the game's page and the plain page of measure.py in turn, REPS times each, in one headless
Chromium; once a page's window is whole it waits AFTER_MS, then adds up the CPU time that every
process of the browser used over IDLE_MS: what the browser spends on the page while nobody plays.
"""

import ctypes
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

# measure.py is imported from here: no compiled copy of it is left in the source folder.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from measure import FLAGS, POLL_S, LIMIT_S, blank, game_and_plain, window_whole  # noqa: E402

LIBC = ctypes.CDLL(None, use_errno=True)


def cpu_ns(pid):
    """The CPU time process `pid` has used, all its threads, in nanoseconds; None once it is gone."""
    clock = ctypes.c_int()
    if LIBC.clock_getcpuclockid(pid, ctypes.byref(clock)) != 0:
        return None
    try:
        return time.clock_gettime_ns(clock.value)
    except OSError:
        return None


def descendants(root):
    """The processes below `root`: the browser chromedriver started, and every one it started."""
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            # The parent is the field after the name, which is in parentheses and may hold spaces.
            parent = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry.name))
    found, queue = [], [root]
    while queue:
        for child in children.get(queue.pop(), []):
            found.append(child)
            queue.append(child)
    return found


def idle_cpu_ms(driver, url, driver_pid, idle_ms, after_ms):
    blank(driver)
    driver.get(url)  # returns at once: the page load strategy is "none"
    started = time.monotonic()
    while not window_whole(driver):
        if time.monotonic() - started > LIMIT_S:
            sys.exit(f"idle: {url} did not show its window within {LIMIT_S} s")
        time.sleep(POLL_S)
    time.sleep(after_ms / 1000)
    processes = descendants(driver_pid)
    before = {pid: cpu_ns(pid) for pid in processes}
    time.sleep(idle_ms / 1000)
    used = 0
    for pid, start in before.items():
        end = cpu_ns(pid)
        if start is not None and end is not None:
            used += end - start
    return used / 1e6


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    game, folder = Path(sys.argv[1]), Path(sys.argv[2])
    idle_ms, after_ms, reps = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    profile = tempfile.mkdtemp(prefix="dravelo-web-idle.")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    options.page_load_strategy = "none"
    for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
        options.add_argument(flag)
    service = Service(executable_path="/usr/bin/chromedriver", log_path=os.devnull)
    driver = webdriver.Chrome(service=service, options=options)
    used = {"game": [], "plain": []}
    try:
        _, pages = game_and_plain(driver, game, folder)
        for run in range(reps):
            order = list(pages) if run % 2 == 0 else list(reversed(pages))
            for name in order:
                used[name].append(idle_cpu_ms(driver, f"{pages[name]}?idle={run}",
                                              service.process.pid, idle_ms, after_ms))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    game_ms, plain_ms = statistics.median(used["game"]), statistics.median(used["plain"])
    ratio = f"{game_ms / plain_ms:.2f}" if plain_ms > 0 else "-"
    spread = {name: f"{min(values):.1f}..{max(values):.1f}" for name, values in used.items()}
    print(f"idle CPU of the browser over {idle_ms} ms, {after_ms} ms after the window was whole: "
          f"game {game_ms:.1f} ms ({spread['game']}), plain {plain_ms:.1f} ms ({spread['plain']}), "
          f"ratio {ratio} (medians of {reps}; load average {os.getloadavg()[0]:.2f})")


if __name__ == "__main__":
    main()
