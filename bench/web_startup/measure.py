#!/usr/bin/python3
"""The measurement of bench/web_startup/run: see there.

    measure.py PAGE WORK_FOLDER REPS WARMUP
"""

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

ROOT = Path(__file__).resolve().parents[2]
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=800,600"]

# The plain page: the game window as the page draws it, with the game's seven controls at their
# places, written out as HTML; no script at all.
PLAIN_WINDOW = """
<div class="dravelo-window" style="left:210px;top:175px;width:380px;height:250px;font:12px sans-serif">
<div class="title-bar" style="height:19px"><img class="title-icon" alt="" src="@ICON@">
<span class="title-text" elementtiming="window">Dravelo3.0</span><button class="close-box" aria-label="关闭"></button></div>
<div class="client" style="top:19px;width:374px;height:225px">
<input class="edit" aria-label="编辑框1" hidden style="left:64px;top:184px;width:88px;height:18px">
<button class="button" aria-label="作弊" style="left:176px;top:184px;width:56px;height:16px">作弊</button>
<button class="button" aria-label="按钮2" style="left:88px;top:56px;width:42px;height:8px"></button>
<div class="label" aria-label="标签2" style="left:48px;top:48px;width:40px;height:24px"><span>提示：</span></div>
<button class="button" aria-label="按钮1" style="left:176px;top:72px;width:80px;height:40px">按钮</button>
<div class="label" aria-label="标签1" style="left:40px;top:8px;width:296px;height:40px"><span>系统已经藏好一个0-99的数，猜猜这个数是多少吧。</span></div>
<input class="edit" aria-label="猜数" style="left:48px;top:80px;width:96px;height:32px" autofocus>
</div></div>
"""

# When the window's title was first painted, in milliseconds from the start of the navigation.
FIRST_PAINT = """
const done = arguments[arguments.length - 1];
const seen = (entries) => entries.find((entry) => entry.identifier === "window");
const found = seen(performance.getEntriesByType("element"));
if (found) { done(found.renderTime || found.loadTime); return; }
new PerformanceObserver((list, observer) => {
  const entry = seen(list.getEntries());
  if (entry) { observer.disconnect(); done(entry.renderTime || entry.loadTime); }
}).observe({ type: "element", buffered: true });
"""


def plain_page(folder):
    template = (ROOT / "platform/web/page/page.html").read_text(encoding="utf-8")
    icon = "data:image/png;base64," + __import__("base64").b64encode(
        (ROOT / "resources/icons/png/dravelo-16.png").read_bytes()).decode()
    page = (template.replace("@ICON@", icon)
            .replace("@STYLE@", (ROOT / "platform/web/page/page.css").read_text(encoding="utf-8"))
            .replace('<main id="desktop"></main>',
                     '<main id="desktop">' + PLAIN_WINDOW.replace("@ICON@", icon) + "</main>")
            .replace("@SCRIPTS@", "")
            .replace("<title></title>", "<title>Dravelo3.0</title>"))
    path = folder / "plain.html"
    path.write_text(page, encoding="utf-8")
    return path


def summary(name, values):
    values = sorted(values)
    quartiles = statistics.quantiles(values, n=4)
    return (f"{name:6} median {statistics.median(values):7.1f} ms   quartiles {quartiles[0]:6.1f}"
            f"-{quartiles[2]:6.1f}   range {values[0]:6.1f}-{values[-1]:6.1f}   n={len(values)}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    game, folder, reps, warmup = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    pages = {"game": game.as_uri(), "plain": plain_page(folder).as_uri()}
    profile = tempfile.mkdtemp(prefix="dravelo-web-bench.")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
        options.add_argument(flag)
    service = Service(executable_path="/usr/bin/chromedriver", log_path=os.devnull)
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_script_timeout(30)
    times = {name: [] for name in pages}
    try:
        for run in range(warmup + reps):
            # Interleaved, each first in every other round.
            order = list(pages) if run % 2 == 0 else list(reversed(pages))
            for name in order:
                driver.get("about:blank")
                driver.get(f"{pages[name]}?run={run}")
                painted = driver.execute_async_script(FIRST_PAINT)
                if run >= warmup:
                    times[name].append(painted)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)

    print(f"navigation to the window's first paint, headless Chromium, {reps} runs each:")
    for name in pages:
        print("  " + summary(name, times[name]))
    ratio = statistics.median(times["game"]) / statistics.median(times["plain"])
    print(f"  game / plain (medians): {ratio:.2f}x")
    print(f"  page: {game} ({game.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
