#!/usr/bin/python3
"""The measurement of bench/web_startup/run: see there and README.md beside it.

    measure.py PAGE WORK_FOLDER REPS WARMUP
"""

import base64
import json
import os
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

ROOT = Path(__file__).resolve().parents[2]
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=800,600"]

# The window's outer size; the game centres it in the page's viewport, and so does the plain page.
WINDOW_WIDTH, WINDOW_HEIGHT = 380, 250
# A page has settled once no frame unlike every earlier one has come for this long. The caret
# blinks every 500 ms: over 1200 ms both of its phases show again, so they count as the settled
# page and not as a change.
SETTLE_MS = 1200
# A page that has not settled by then fails the run.
LIMIT_S = 20
# The page's window is whole in its elements: shown, its seven controls there, the focus in the
# guess box. Both pages draw the window with the same classes.
WINDOW_WHOLE = """
const window_ = document.querySelector(".dravelo-window");
return Boolean(window_) && !window_.hidden && window_.querySelectorAll(".client > *").length === 7 &&
    document.activeElement !== null && document.activeElement.dataset.control === "猜数";
"""
POLL_S = 0.002

# The plain page: the game window as the page draws it, with the game's seven controls at their
# places, written out as HTML; no script at all.
PLAIN_WINDOW = """
<div class="dravelo-window" style="left:@LEFT@px;top:@TOP@px;width:380px;height:250px;font:12px sans-serif">
<div class="title-bar" style="height:19px"><img class="title-icon" alt="" src="@ICON@">
<span class="title-text">Dravelo3.0</span><button class="close-box" aria-label="关闭"></button></div>
<div class="client" style="top:19px;width:374px;height:225px">
<input class="edit" data-control="编辑框1" hidden style="left:64px;top:184px;width:88px;height:18px">
<button class="button" data-control="作弊" style="left:176px;top:184px;width:56px;height:16px">作弊</button>
<button class="button" data-control="按钮2" style="left:88px;top:56px;width:42px;height:8px"></button>
<div class="label" data-control="标签2" style="left:48px;top:48px;width:40px;height:24px"><span>提示：</span></div>
<button class="button" data-control="按钮1" style="left:176px;top:72px;width:80px;height:40px">按钮</button>
<div class="label" data-control="标签1" id="plain-标签1" style="left:40px;top:8px;width:296px;height:40px"><span>系统已经藏好一个0-99的数，猜猜这个数是多少吧。</span></div>
<input class="edit" data-control="猜数" aria-labelledby="plain-标签1" style="left:48px;top:80px;width:96px;height:32px" autofocus>
</div></div>
"""


def plain_page(folder, viewport):
    template = (ROOT / "platform/web/page/page.html").read_text(encoding="utf-8")
    icon = "data:image/png;base64," + base64.b64encode(
        (ROOT / "resources/icons/png/dravelo-16.png").read_bytes()).decode()
    window = (PLAIN_WINDOW.replace("@ICON@", icon)
              .replace("@LEFT@", str((viewport[0] - WINDOW_WIDTH) // 2))
              .replace("@TOP@", str((viewport[1] - WINDOW_HEIGHT) // 2)))
    page = (template.replace("@ICON@", icon)
            .replace("@STYLE@", (ROOT / "platform/web/page/page.css").read_text(encoding="utf-8"))
            .replace('<main id="desktop">', '<main id="desktop">' + window, 1)
            .replace("@POLICY@", "")
            .replace("@SCRIPTS@", "")
            .replace("<title></title>", "<title>Dravelo3.0</title>"))
    path = folder / "plain.html"
    path.write_text(page, encoding="utf-8")
    return path


def new_frames(driver):
    """The screencast frames logged since the last call, each acknowledged at once (the browser
    holds back further frames while some are unanswered): (wall-clock ms, PNG bytes as sent)."""
    frames = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Page.screencastFrame":
            params = message["params"]
            driver.execute_cdp_cmd("Page.screencastFrameAck", {"sessionId": params["sessionId"]})
            frames.append((params["metadata"]["timestamp"] * 1000.0, params["data"]))
    return frames


def window_whole(driver):
    try:
        return driver.execute_script(WINDOW_WHOLE)
    except WebDriverException:
        return False  # the page was on its way in


def blank(driver):
    """Shows about:blank, and returns once it is there (the driver itself waits for no load)."""
    driver.get("about:blank")
    while driver.execute_script("return location.href + ' ' + document.readyState") != "about:blank complete":
        time.sleep(POLL_S)


def game_and_plain(driver, game, folder):
    """Readies the browser to load the pages in turn; gives its viewport and the two pages'
    addresses, the plain one written for that viewport into `folder`."""
    # As for a player, whose browser window has the focus: the guess box shows its caret.
    driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
    blank(driver)
    viewport = driver.execute_script(
        "return [document.documentElement.clientWidth, document.documentElement.clientHeight]")
    return viewport, {"game": game.as_uri(), "plain": plain_page(folder, viewport).as_uri()}


def first_whole_frame(driver, url):
    """Loads URL and returns (ms from the start of its navigation to the first frame that shows
    the page as it settles, how many frames of the page came before it, settled images)."""
    blank(driver)
    driver.execute_cdp_cmd("Page.startScreencast", {"format": "png"})
    new_frames(driver)  # about:blank's
    driver.get(url)  # returns at once: the page load strategy is "none"
    frames = []
    seen = set()
    last_novel = None
    whole_at = None  # when the elements were first seen whole
    started = time.monotonic()
    while True:
        for stamp, image in new_frames(driver):
            frames.append((stamp, image))
            if image not in seen:
                seen.add(image)
                last_novel = len(frames) - 1
        if whole_at is None and window_whole(driver):
            whole_at = time.time() * 1000.0
        # Settled: no new image for a while after both the last new one and the window's being
        # whole in the elements, so that a page that pauses half drawn is not taken as settled.
        if whole_at is not None and last_novel is not None and \
                time.time() * 1000.0 - max(frames[last_novel][0], whole_at) >= SETTLE_MS:
            break
        if time.monotonic() - started > LIMIT_S:
            sys.exit(f"measure: {url} did not settle within {LIMIT_S} s")
        time.sleep(POLL_S)
    driver.execute_cdp_cmd("Page.stopScreencast", {})
    new_frames(driver)
    origin = driver.execute_script("return performance.timeOrigin")
    # What the page shows once settled: the last new image and all that came after it.
    settled = {image for _, image in frames[last_novel:]}
    # Frames of the page only: the one before it may still be on the screen after its start.
    own = [(stamp, image) for stamp, image in frames if stamp >= origin]
    for index, (stamp, image) in enumerate(own):
        if image in settled:
            return stamp - origin, index, len(settled)
    sys.exit(f"measure: {url}: no frame of the page shows it settled")


def summary(name, values):
    values = sorted(values)
    quartiles = statistics.quantiles(values, n=4)
    return (f"{name:6} median {statistics.median(values):7.1f} ms   quartiles {quartiles[0]:6.1f}"
            f"-{quartiles[2]:6.1f}   range {values[0]:6.1f}-{values[-1]:6.1f}   n={len(values)}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, folder, reps, warmup = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    profile = tempfile.mkdtemp(prefix="dravelo-web-bench.")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    options.page_load_strategy = "none"
    for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
        options.add_argument(flag)
    # The screencast's frames reach us through chromedriver's performance log (the Page domain).
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    options.add_experimental_option("perfLoggingPrefs", {"enableNetwork": False, "enablePage": True})
    service = Service(executable_path="/usr/bin/chromedriver", log_path=os.devnull)
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_script_timeout(30)
    times = {"game": [], "plain": []}
    before = {"game": [], "plain": []}
    settled = {"game": set(), "plain": set()}
    try:
        viewport, pages = game_and_plain(driver, game, folder)
        for run in range(warmup + reps):
            # Interleaved, each first in every other round.
            order = list(pages) if run % 2 == 0 else list(reversed(pages))
            for name in order:
                painted, index, images = first_whole_frame(driver, f"{pages[name]}?run={run}")
                if run >= warmup:
                    times[name].append(painted)
                    before[name].append(index)
                    settled[name].add(images)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    print(f"navigation to the first frame with the window and all its controls, headless Chromium "
          f"{viewport[0]}x{viewport[1]}, {reps} runs each (load average "
          f"{os.getloadavg()[0]:.2f}):")
    for name in times:
        print("  " + summary(name, times[name]) +
              f"   frames before it {min(before[name])}-{max(before[name])}"
              f"   settled images {'/'.join(map(str, sorted(settled[name])))}")
    ratio = statistics.median(times["game"]) / statistics.median(times["plain"])
    rounds = sorted(g / p for g, p in zip(times["game"], times["plain"]))
    quartiles = statistics.quantiles(rounds, n=4)
    print(f"  game / plain: {ratio:.2f}x of the medians; per round median {statistics.median(rounds):.2f}x,"
          f" quartiles {quartiles[0]:.2f}-{quartiles[2]:.2f}x")
    print(f"  page: {game} ({game.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
