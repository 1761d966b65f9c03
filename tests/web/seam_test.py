#!/usr/bin/python3
"""The seam's contract on the browser backend: the seam page (the suite of tests/seam, built for
the page) in headless Chromium, with this script as its player. The page asks for each action
(seam_player.js); this plays it with real input through WebDriver and says when it is done. It
prints the suite's output and exits with the suite's status.

    seam_test.py SEAM_PAGE [GTEST OPTIONS]

Run it inside tests/support/isolated-session, as every GUI test.
"""

import os
import shutil
import sys
import tempfile
import urllib.parse
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=800,600"]
PATIENCE = 120  # seconds the suite may take between two requests: only a page that hangs does

# The keys as page.js names them, to Selenium's.
KEYS = {"Tab": Keys.TAB, "Escape": Keys.ESCAPE, "Enter": Keys.ENTER, " ": Keys.SPACE,
        "F4": Keys.F4, "ArrowLeft": Keys.ARROW_LEFT, "ArrowRight": Keys.ARROW_RIGHT,
        "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "Home": Keys.HOME,
        "End": Keys.END}
BOX_KEYS = {"enter": Keys.ENTER, "space": Keys.SPACE, "escape": Keys.ESCAPE}


class Player:
    def __init__(self, driver):
        self.driver = driver

    def element(self, handle):
        return self.driver.find_element(By.CSS_SELECTOR, f'[data-handle="{handle}"]')

    def click(self, element):
        # Where it shows, on whatever is on top there: a modal box covers the page.
        ActionChains(self.driver).move_to_element(element).click().perform()

    def press(self, request):
        actions = ActionChains(self.driver)
        held = [key for key, on in ((Keys.SHIFT, request["shift"]), (Keys.CONTROL, request["ctrl"]),
                                    (Keys.ALT, request["alt"])) if on]
        for key in held:
            actions.key_down(key)
        actions.send_keys(KEYS[request["key"]])
        for key in reversed(held):
            actions.key_up(key)
        actions.perform()

    def play(self, request):
        action = request["action"]
        if action == "click":
            self.click(self.element(request["handle"]))
        elif action == "press":
            self.press(request)
        elif action == "type":
            ActionChains(self.driver).send_keys(request["text"]).perform()
        elif action == "close-box":
            self.click(self.element(request["handle"]).find_element(By.CSS_SELECTOR, ".close-box"))
        elif action == "post-quit":
            self.driver.execute_script("Module._seam_post_quit(arguments[0]);", request["code"])
        elif action == "answer-box":
            self.answer_box(request)
        else:
            raise ValueError(f"the page asked for {action!r}")

    def answer_box(self, request):
        box = self.driver.find_element(By.CSS_SELECTOR, "dialog[open]")
        for attempt in request["whileOpen"]:
            self.play(attempt)
            if attempt["action"] == "post-quit":
                return  # the quit ended the box
        how = request["answer"]
        if how == "ok":
            self.click(box.find_element(By.CSS_SELECTOR, ".box-buttons button"))
        elif how == "close":
            self.click(box.find_element(By.CSS_SELECTOR, ".close-box"))
        else:
            ActionChains(self.driver).send_keys(BOX_KEYS[how]).perform()


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    page = Path(sys.argv[1]).resolve().as_uri()
    arguments = urllib.parse.quote(" ".join(sys.argv[2:]))
    profile = tempfile.mkdtemp(prefix="dravelo-seam-test.")
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
        options.add_argument(flag)
    service = Service(executable_path="/usr/bin/chromedriver",
                      log_path=os.path.join(profile, "chromedriver.log"))
    driver = webdriver.Chrome(service=service, options=options)
    try:
        driver.set_script_timeout(PATIENCE)
        driver.get(f"{page}#{arguments}")
        player = Player(driver)
        while True:
            request = driver.execute_async_script(
                "SeamPlayer.next().then(arguments[arguments.length - 1]);")
            for line in driver.execute_script("return SeamPlayer.takePrinted();"):
                print(line, flush=True)
            if request["action"] == "finished":
                return request["code"]
            player.play(request)
            if request["action"] != "answer-box":
                driver.execute_script("SeamPlayer.played();")
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
