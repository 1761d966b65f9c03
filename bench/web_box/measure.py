#!/usr/bin/python3
"""The measurement of bench/web_box/run: see there.

    measure.py PAGE ENGINE REPS GUESS_LENGTH
"""

import os
import statistics
import sys
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.firefox.service import Service as FirefoxService

ROOT = Path(__file__).resolve().parents[2]
PATIENCE = 30  # seconds: only a page that hangs takes this long

# Clicks on 按钮 count from the pointer going down, on the button, in the page's own clock; the
# box has shown once a frame has been drawn with it open (a task after the next animation frame).
WATCH_THE_CLICK = """
const [button] = arguments;
window.benchBoxShown = null;
button.addEventListener("pointerdown", () => { window.benchClicked = performance.now(); },
                        { capture: true, once: true });
const watcher = new MutationObserver(() => {
  if (document.querySelector("dialog[open]")) {
    watcher.disconnect();
    requestAnimationFrame(() => setTimeout(() => {
      window.benchBoxShown = performance.now() - window.benchClicked;
    }, 0));
  }
});
watcher.observe(document.body, { attributes: true, childList: true, subtree: true });
"""


def browser(engine):
    if engine == "chromium":
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--window-size=800,600"):
            options.add_argument(flag)
        return webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver",
                                                log_path=os.devnull), options=options)
    options = webdriver.FirefoxOptions()
    options.binary_location = "/usr/bin/firefox-esr"
    options.add_argument("--headless")
    # Debian has no geckodriver: the page test's own stand-in speaks Marionette.
    service = FirefoxService(executable_path=str(ROOT / "tests/web/marionette_webdriver.py"),
                             log_path=os.devnull)
    driver = webdriver.Firefox(service=service, options=options)
    driver.set_window_size(800, 600)
    return driver


def wait_for(driver, script, what):
    end = time.monotonic() + PATIENCE
    while True:
        value = driver.execute_script(script)
        if value is not None and value is not False:
            return value
        if time.monotonic() > end:
            sys.exit(f"measure.py: {what} never came")
        time.sleep(0.02)


def one_box(driver, page, run, length):
    driver.get(f"{page.as_uri()}?run={run}#uptime=42")
    wait_for(driver, "return typeof DraveloPage === 'object' && "
                     "DraveloPage.waitingFor() === 'input' || null;", "the game window")
    guess = driver.find_element(By.CSS_SELECTOR, "input")
    # As pasted: the whole text at once, one input event.
    driver.execute_script("arguments[0].value = '0123456789'.repeat(arguments[1] / 10 + 1)"
                          ".slice(0, arguments[1]);"
                          "arguments[0].dispatchEvent(new Event('input', { bubbles: true }));",
                          guess, length)
    # The paste has been laid out and drawn before the player clicks.
    driver.execute_async_script("const done = arguments[0];"
                                "requestAnimationFrame(() => requestAnimationFrame(() => "
                                "setTimeout(done, 300)));")
    button = next(each for each in driver.find_elements(By.CSS_SELECTOR, "button")
                  if each.text == "按钮")
    driver.execute_script(WATCH_THE_CLICK, button)
    ActionChains(driver).click(button).perform()
    return wait_for(driver, "return window.benchBoxShown;", "the box")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    page, engine = Path(sys.argv[1]).resolve(), sys.argv[2]
    reps, length = int(sys.argv[3]), int(sys.argv[4])
    driver = browser(engine)
    try:
        one_box(driver, page, "warm-up", length)
        times = sorted(one_box(driver, page, run, length) for run in range(reps))
    finally:
        driver.quit()
    print(f"  {engine:8} median {statistics.median(times):7.1f} ms   range {times[0]:7.1f}-"
          f"{times[-1]:7.1f}   n={reps}")


if __name__ == "__main__":
    main()
