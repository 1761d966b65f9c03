#!/usr/bin/python3
"""The game's page in headless Chromium, worked through Selenium with real input (the mouse and
the keyboard as WebDriver's input actions deliver them) and read from its elements and their
accessibility attributes. One browser for every test; each test loads the page afresh.

    page_test.py [--engine chromium|firefox|webkit] [--axe AXE_MIN_JS] RELEASE_PAGE TEST_PAGE
                 [unittest options]

TEST_PAGE is the game with a clock that the test sets (#uptime=N, then draveloTest.uptime).
Run it inside tests/support/isolated-session, as every GUI test (WebKitGTK needs a display there:
--x11). In Firefox (headless, through marionette_webdriver.py) and WebKitGTK (MiniBrowser, through
WebKitWebDriver) the tests that need nothing of Chromium's own run as well; the caller names them.
"""

import base64
import contextlib
import functools
import http.server
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, PngImagePlugin
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.firefox.options import Options as FirefoxOptions
from selenium.webdriver.firefox.service import Service as FirefoxService
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions

RELEASE_PAGE = TEST_PAGE = None
ENGINE = "chromium"
AXE = None  # axe-core's axe.min.js; without it the test that runs its rules is skipped
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=800,600"]
PATIENCE = 15  # seconds: only a page that hangs takes this long
MOVE_MS = 0  # how long the pointer takes to move where it clicks: at once, as a test may

INSTRUCTIONS = "系统已经藏好一个0-99的数，猜猜这个数是多少吧。"
# The window as today's page draws it at uptime 42 in an 800x600 viewport, the caret hidden; its
# text "chromium" names the major version that took it, since another may draw text otherwise.
DEFAULT_LOOK = Path(__file__).resolve().parent / "default_look.png"
# A browser's clock clamped as privacy settings clamp it, to steps of 16.67 ms.
COARSE_CLOCK = """
(() => {
  const step = 100 / 6;
  const now = performance.now.bind(performance);
  const origin = Math.floor(performance.timeOrigin / step) * step;
  performance.now = () => Math.floor(now() / step) * step;
  Object.defineProperty(performance, "timeOrigin", { get: () => origin });
})();
"""
# Whether the browser draws a 1 px text as large as one of arguments[0] px, in the page's language.
ENFORCED_MINIMUM = """
const sample = document.createElement("span");
sample.lang = "zh-CN";
sample.textContent = "MMMMMMMMMM";
document.documentElement.append(sample);
const width = (pixels) => {
  sample.style.font = `${pixels}px sans-serif`;
  return sample.getBoundingClientRect().width;
};
const enforced = Math.abs(width(1) - width(arguments[0])) < 0.5;
sample.remove();
return enforced;
"""
# Every refusal of the page's policy, kept where the test can read it.
WATCH_POLICY = """
window.draveloViolations = [];
document.addEventListener("securitypolicyviolation",
                          (event) => draveloViolations.push(event.blockedURI));
"""


class Page(unittest.TestCase):
    driver = None
    profile = None
    loads = 0
    marks = 0

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="dravelo-page-test.")
        log = os.path.join(cls.profile, "driver.log")
        if ENGINE == "firefox":
            options = FirefoxOptions()
            options.binary_location = "/usr/bin/firefox-esr"
            options.add_argument("--headless")
            service = FirefoxService(
                executable_path=str(Path(__file__).with_name("marionette_webdriver.py")),
                log_path=log)
            cls.driver = webdriver.Firefox(service=service, options=options)
            cls.driver.set_window_size(800, 600)
        elif ENGINE == "webkit":
            options = WebKitGTKOptions()  # MiniBrowser, the one WebKitWebDriver runs
            options.add_argument("--automation")
            cls.driver = webdriver.WebKitGTK(options=options, service_log_path=log)
            cls.driver.set_window_size(800, 600)
        else:
            options = Options()
            options.binary_location = "/usr/bin/chromium"
            for flag in FLAGS + [f"--user-data-dir={cls.profile}/profile"]:
                options.add_argument(flag)
            service = Service(executable_path="/usr/bin/chromedriver", log_path=log)
            cls.driver = webdriver.Chrome(service=service, options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    # The page.

    def load(self, uptime=42, page=None, served=None, wait=True):
        """Loads the page afresh (the test page with this first uptime) and waits until the game
        window is up with a control focused."""
        Page.loads += 1
        address = served or Path(page or TEST_PAGE).resolve().as_uri()
        self.driver.get(f"{address}?load={Page.loads}#uptime={uptime}")
        if wait:
            self.wait_until(lambda: self.js("return typeof DraveloPage === 'object' && "
                                             "DraveloPage.waitingFor() === 'input' && "
                                             "document.activeElement.closest('.client') !== null;"),
                            "the game window to come up")

    def cdp(self, command, **parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def before_each_load(self, script):
        """Runs `script` in every page loaded until the test ends, before the page's own."""
        added = self.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        self.addCleanup(self.cdp, "Page.removeScriptToEvaluateOnNewDocument", identifier=added)

    def emulate(self, width, height, scale=1, touch=False):
        """A viewport of width x height CSS pixels, `scale` device pixels each (a zoom of
        scale x 100 %), on a touch screen or not; as the browser was again when the test ends."""
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=touch)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
        self.addCleanup(self.cdp, "Emulation.setTouchEmulationEnabled", enabled=False)
        self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride")

    def screenshot(self):
        """The viewport as the screen shows it, in device pixels, the guess box's caret hidden."""
        self.js("document.activeElement.style.caretColor = 'transparent';")
        if ENGINE != "chromium":
            return Image.open(io.BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")
        shot = self.cdp("Page.captureScreenshot", format="png")
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")

    def pixels(self, rect):
        """The viewport's pixels in rect (left, top, width, height, in CSS pixels at a scale of 1)
        as they are drawn now. WebKitGTK's screenshot may show a frame from before the last
        change: a mark in the viewport's top left corner changes colour first, and the screenshot
        counts once it shows the mark's new colour."""
        Page.marks += 1
        colour = (255, 0, 255) if Page.marks % 2 else (0, 255, 0)
        self.js("""
            let mark = document.getElementById("test-mark");
            if (!mark) {
              mark = document.createElement("div");
              mark.id = "test-mark";
              mark.style.cssText = "position: fixed; left: 0; top: 0; width: 4px; height: 4px";
              document.documentElement.append(mark);
            }
            mark.style.background = arguments[0];
        """, "rgb({}, {}, {})".format(*colour))
        shots = []

        def current():
            shots.append(self.screenshot())
            return shots[-1].getpixel((1, 1)) == colour

        self.wait_until(current, "a screenshot of the page as it is")
        left, top, width, height = rect
        box = (math.floor(left), math.floor(top), math.ceil(left + width), math.ceil(top + height))
        return shots[-1].crop(box)

    def drawn(self, element):
        return self.js("const r = arguments[0].getBoundingClientRect();"
                        "return [r.left, r.top, r.width, r.height];", element)

    def face(self, element):
        """What the element draws, in CSS pixels of the viewport (inside the transparent border
        that is its hit margin on a touch screen), and its scale: CSS pixels per pixel of its
        own."""
        return self.js("""
            const element = arguments[0];
            const drawn = element.getBoundingClientRect();
            const scale = element.offsetHeight > 0 ? drawn.height / element.offsetHeight : 1;
            const style = getComputedStyle(element);
            const [top, right, bottom, left] = ["top", "right", "bottom", "left"].map(
                (side) => parseFloat(style.getPropertyValue(`border-${side}-width`)) * scale);
            return [drawn.left + left, drawn.top + top, drawn.width - left - right,
                    drawn.height - top - bottom, scale];""", element)

    def viewport(self):
        return self.js("return [document.documentElement.clientWidth,"
                        " document.documentElement.clientHeight];")

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_until(self, condition, what):
        deadline = time.monotonic() + PATIENCE
        while not condition():
            if time.monotonic() > deadline:
                self.fail(f"waited in vain for {what}")
            time.sleep(0.005)

    def assert_named(self, element, name):
        """Engines build and update their accessibility trees after the page changes, some a
        moment later: a name is right once the tree has caught up, before the patience ends."""
        deadline = time.monotonic() + PATIENCE
        while element.accessible_name != name and time.monotonic() < deadline:
            time.sleep(0.005)
        self.assertEqual(element.accessible_name, name)

    def settle(self):
        """Waits until the game waits for the player again: in its loop, a box, or ended."""
        self.wait_until(lambda: self.js("return DraveloPage.waitingFor();") != "",
                        "the page to finish with the input")
        return self.js("return DraveloPage.waitingFor();")

    def control(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'.client [data-control="{name}"]')

    def focus(self):
        return self.js("const f = document.activeElement;"
                        "return f && f.closest('.client') && !document.querySelector('dialog[open]')"
                        " ? f.dataset.control : 'none';")

    def box(self):
        boxes = self.driver.find_elements(By.CSS_SELECTOR, "dialog[open]")
        return boxes[-1] if boxes else None

    def shown_text(self, element):
        """The element's text as it shows (WebDriver's element text). WebKitWebDriver's reckoning
        of it leaves out all the text of an element with overflow: hidden, which WebKit draws
        (a button's caption, the window's title): there the engine's own rendered text, of an
        element that shows, its lines as WebDriver gives them (trimmed, none empty)."""
        if ENGINE != "webkit":
            return element.text
        self.assertTrue(element.is_displayed())
        lines = self.js("return arguments[0].innerText;", element).splitlines()
        return "\n".join(line.strip() for line in lines if line.strip())

    # The player.

    def tap(self, element, x=None, y=None):
        """A tap where the element draws: its middle, or x, y CSS pixels from its top left."""
        left, top, width, height, _ = self.face(element)
        return self.press_at(left + (width / 2 if x is None else x),
                             top + (height / 2 if y is None else y), interaction.POINTER_TOUCH)

    def press_at(self, x, y, pointer=interaction.POINTER_MOUSE):
        """A mouse click, or a tap, at x, y of the viewport."""
        builder = ActionBuilder(self.driver, mouse=PointerInput(pointer, pointer), duration=MOVE_MS)
        builder.pointer_action.move_to_location(round(x), round(y)).pointer_down().pointer_up()
        builder.perform()
        return self.settle()

    def scroll_into_view(self, element):
        """Scrolls the page with the mouse wheel, as a player would, until the element is whole in
        the viewport; fails where the page does not take it there. A browser may animate a turn
        of the wheel: the next turn waits until this one has moved the element and it has come to
        rest."""
        def outside():
            left, top, width, height = self.drawn(element)
            view_width, view_height = self.viewport()
            dx = left if left < 0 else max(left + width - view_width, 0)
            dy = top if top < 0 else max(top + height - view_height, 0)
            return round(dx + (dx > 0) - (dx < 0)), round(dy + (dy > 0) - (dy < 0))
        deadline = time.monotonic() + PATIENCE
        while (distance := outside()) != (0, 0):
            if time.monotonic() > deadline:
                self.fail(f"cannot scroll to {element.accessible_name}: {self.drawn(element)} "
                          f"in {self.viewport()}")
            before = self.drawn(element)[:2]
            ActionChains(self.driver).scroll_by_amount(*distance).perform()
            self.wait_until(lambda: self.moved_and_at_rest(element, before),
                            f"the page to scroll {distance} towards {element.accessible_name}")

    def moved_and_at_rest(self, element, before):
        """Whether the element is no longer where it was drawn `before` (its left and top) and is
        in the same place in two frames in a row."""
        first, second = self.driver.execute_async_script("""
            const [element, done] = arguments;
            const place = () => {
              const r = element.getBoundingClientRect();
              return [r.left, r.top];
            };
            requestAnimationFrame(() => {
              const first = place();
              requestAnimationFrame(() => done([first, place()]));
            });""", element)
        return first == second and first != before

    def click(self, element, x=None, y=None):
        """A click where the element shows (its middle, or x, y from its top left), on whatever is
        on top there: at a point of the viewport, as WebKitWebDriver moves to no element that a
        modal box covers."""
        left, top, width, height = self.js("const r = arguments[0].getBoundingClientRect();"
                                           "return [r.left, r.top, r.width, r.height];", element)
        if x is None:
            x, y = width / 2, height / 2
        return self.press_at(math.floor(left + x), math.floor(top + y))

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()
        return self.settle()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()
        return self.settle()

    def answer(self, how):
        box = self.box()
        if how == "ok":
            self.click(box.find_element(By.CSS_SELECTOR, ".box-buttons button"))
        elif how == "close":
            self.click(box.find_element(By.CSS_SELECTOR, ".close-box"))
        else:
            self.keys(how)

    def ended_code(self):
        """The exit code and the text of the end's status, once it has them; the focus is on
        its button that starts the game again."""
        ended = self.driver.find_element(By.ID, "ended")
        self.assertEqual(ended.get_attribute("role"), "status")
        self.assertTrue(ended.is_displayed())
        self.wait_until(lambda: self.js("return document.querySelector('#ended .ended-text')"
                                        ".textContent;"), "the end's status to say it")
        self.assertEqual(self.js("return document.activeElement;"),
                         ended.find_element(By.TAG_NAME, "button"))
        return int(ended.get_attribute("data-code")), self.shown_text(ended)

    # The tests.

    def test_window_and_controls_as_the_core_placed_them(self):
        self.load()
        frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
        viewport = self.js("return [document.documentElement.clientWidth,"
                            " document.documentElement.clientHeight];")
        outer = self.js("const r = arguments[0].getBoundingClientRect();"
                         "return [r.left, r.top, r.width, r.height];", frame)
        self.assertEqual(outer, [(viewport[0] - 380) // 2, (viewport[1] - 250) // 2, 380, 250])
        client = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .client")
        client_rect = self.js("const r = arguments[0].getBoundingClientRect();"
                               "return [r.left, r.top, r.width, r.height];", client)
        self.assertEqual(client_rect, [outer[0] + 3, outer[1] + 22, 374, 225])

        bar = frame.find_element(By.CSS_SELECTOR, ".title-bar")
        self.assertEqual(self.shown_text(bar.find_element(By.CSS_SELECTOR, ".title-text")),
                         "Dravelo3.0")
        self.assertEqual(self.js("return arguments[0].naturalWidth;",
                                  bar.find_element(By.CSS_SELECTOR, ".title-icon")), 16)
        self.assertEqual(bar.find_element(By.CSS_SELECTOR, ".close-box").accessible_name, "关闭")
        self.assertEqual(self.driver.title, "Dravelo3.0")

        self.click(self.control("作弊"))  # 编辑框1 shown, with the number
        texts = {"编辑框1": "42", "作弊": "作弊", "按钮2": "", "标签2": "提示：", "按钮1": "按钮",
                 "标签1": INSTRUCTIONS, "猜数": ""}
        tags = {"编辑框1": "input", "猜数": "input", "标签1": "div", "标签2": "div"}
        for name, text in texts.items():
            with self.subTest(control=name):
                element = self.control(name)
                self.assertEqual(element.tag_name, tags.get(name, "button"))
                self.assertEqual(element.get_attribute("value") if name in ("编辑框1", "猜数")
                                 else self.shown_text(element), text)
                drawn = self.js("const r = arguments[0].getBoundingClientRect();"
                                 "return [r.left, r.top, r.width, r.height];", element)
                # Drawn where the core asked, in the client area: DraveloPage.rect gives the
                # rectangle the core last asked for (an edit box grown to a line, the bar as wide
                # as the number), as the page keeps it, not as it is drawn.
                left, top, width, height = self.js(
                    "const r = DraveloPage.rect(Number(arguments[0].dataset.handle));"
                    "return [r.left, r.top, r.width, r.height];", element)
                self.assertEqual(drawn, [client_rect[0] + left, client_rect[1] + top, width, height])
        # The font: at most 12 px, and every label's text fits its rectangle on one line, as
        # measured where it is drawn: the size was chosen from those very widths.
        pixels = int(client.value_of_css_property("font-size").rstrip("px"))
        self.assertLessEqual(pixels, 12)
        for name in ("标签1", "标签2"):
            with self.subTest(label=name):
                label = self.control(name)
                self.assertTrue(self.js("const l = arguments[0];"
                                         "return l.scrollWidth <= l.clientWidth;", label))
                text = label.find_element(By.CSS_SELECTOR, "span")
                measured = self.js("return DraveloPage.textWidth(arguments[0], arguments[1]);",
                                   pixels, text.text)
                self.assertEqual(measured, self.drawn(text)[2])
        # A phone offers its keyboard with the digits first.
        self.assertEqual(self.control("猜数").get_attribute("inputmode"), "decimal")

    def test_every_control_can_be_reached_and_clicked_whatever_the_viewport(self):
        # (case, viewport at the load, viewport after it: CSS pixels and device pixels each, on a
        # touch screen or not). A zoom of 200 % or 300 % halves or thirds an 800x600 viewport.
        cases = (("zoom 200 %", (800, 600, 1), (400, 300, 2)),
                 ("zoom 300 %", (800, 600, 1), (267, 200, 3)),
                 ("320x568", (320, 568, 1), None),
                 ("a phone turned to portrait", (640, 360, 1, True), (360, 640, 1, True)))
        for case, at_load, after in cases:
            with self.subTest(case=case), contextlib.ExitStack() as stack:
                stack.callback(self.doCleanups)
                self.emulate(*at_load)
                self.load(42)
                if after:
                    self.emulate(*after)
                    self.wait_until(lambda: self.js("return [innerWidth, innerHeight];") ==
                                    list(after[:2]), "the new viewport")
                touch = len(at_load) > 3
                frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
                self.wait_until(lambda: self.placed_in_view(frame, touch), "the window in view")
                # The number is the same, in the window's own pixels.
                bar = self.control("按钮2")
                self.assertEqual(self.js("return arguments[0].offsetWidth;", bar), 42)
                pointer = interaction.POINTER_TOUCH if touch else interaction.POINTER_MOUSE

                def press(name, x=None, y=None):
                    element = self.control(name) if isinstance(name, str) else name
                    self.scroll_into_view(element)
                    left, top, width, height, scale = self.face(element)
                    x = left + (width / 2 if x is None else x * scale)
                    y = top + (height / 2 if y is None else y * scale)
                    return self.press_at(x, y, pointer)

                press("按钮2")
                self.assertEqual(self.focus(), "按钮2")
                press("猜数", 3, 1)  # its edge and band: a click leaves the focus, a tap takes it
                self.assertEqual(self.focus(), "猜数" if touch else "按钮2")
                press("猜数", 10)
                self.assertEqual(self.focus(), "猜数")
                press("作弊")
                self.assertEqual(self.focus(), "作弊")
                self.assertEqual(self.control("编辑框1").get_attribute("value"), "42")
                press("编辑框1", 10)
                self.assertEqual(self.focus(), "编辑框1")
                self.assertEqual(press("按钮1"), "box")
                self.assertEqual(self.keys(Keys.ENTER), "input")
                self.assertEqual(press(frame.find_element(By.CSS_SELECTOR, ".close-box")), "ended")

    def placed_in_view(self, frame, touch):
        """Whether the window lies where the page can show every part of it: never at a negative
        offset on the page, centred where it fits, and on a touch screen as large as fits whole."""
        left, top, width, height = self.js(
            "const r = arguments[0].getBoundingClientRect();"
            "return [r.left + scrollX, r.top + scrollY, r.width, r.height];", frame)
        view_width, view_height = self.viewport()
        if touch:
            fits = width <= view_width + 0.5 and height <= view_height + 0.5
            largest = abs(width - view_width) < 1 or abs(height - view_height) < 1
            return fits and largest and abs(left - (view_width - width) // 2) <= 1 and \
                abs(top - (view_height - height) // 2) <= 1
        return [width, height] == [380, 250] and \
            left == max((view_width - 380) // 2, 0) and top == max((view_height - 250) // 2, 0)

    def test_under_forced_colours_the_edges_and_the_bar_stay_visible(self):
        self.cdp("Emulation.setEmulatedMedia",
                 features=[{"name": "forced-colors", "value": "active"}])
        self.addCleanup(self.cdp, "Emulation.setEmulatedMedia", features=[])
        self.load(42)
        shot = self.screenshot()
        client = self.drawn(self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .client"))
        face = shot.getpixel((int(client[0]) + 5, int(client[1]) + 150))

        def edge(element):
            left, top, width, height = (int(value) for value in self.drawn(element))
            ring = [(x, y) for x in range(left, left + width) for y in (top, top + height - 1)]
            ring += [(x, y) for y in range(top, top + height) for x in (left, left + width - 1)]
            return {shot.getpixel(point) for point in ring}

        for name in ("按钮2", "按钮1", "作弊", "猜数"):
            with self.subTest(control=name):
                self.assertTrue(edge(self.control(name)) - {face}, "its edge is the face")
        close = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .close-box")
        left, top, width, height = self.drawn(close)
        self.assertNotEqual(shot.getpixel((int(left + width / 2), int(top + height / 2))), face,
                            "the close box's cross")
        self.assertTrue(edge(close) - {face}, "the close box's edge")

    def test_the_default_look_is_unchanged(self):
        self.emulate(800, 600)
        self.load(42)
        frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
        left, top, width, height = (int(value) for value in self.drawn(frame))
        look = self.screenshot().crop((left, top, left + width, top + height))
        version = self.driver.capabilities["browserVersion"].split(".")[0]
        if os.environ.get("DRAVELO_TAKE_DEFAULT_LOOK"):
            info = {"chromium": version}
            look.save(DEFAULT_LOOK, pnginfo=png_info(info))
            self.skipTest(f"took {DEFAULT_LOOK}")
        reference = Image.open(DEFAULT_LOOK)
        if reference.info.get("chromium") != version:
            self.skipTest(f"{DEFAULT_LOOK.name} was taken with Chromium "
                          f"{reference.info.get('chromium')}, this is {version}: take it again "
                          "from the page as it was (DRAVELO_TAKE_DEFAULT_LOOK=1)")
        difference = ImageChops.difference(look, reference.convert("RGB"))
        self.assertIsNone(difference.getbbox(), "where the window looks otherwise")

    def test_every_text_drawn_with_real_glyphs(self):
        # Run with the system's fonts, and with a fontconfig that knows DejaVu's fonts only. The
        # page takes its own glyphs for exactly the characters that no font of the system has;
        # each text is drawn with real glyphs: otherwise than by the system's fonts alone (missing-
        # glyph boxes) where they lack it, exactly so where they have it.
        system_font = subprocess.run(["fc-list", ":lang=zh-cn", "family"], capture_output=True,
                                     text=True, check=True).stdout.strip() != ""
        self.load(42)
        characters = self.js("return document.getElementById('glyphs').dataset.characters;")
        self.assertIn("大", characters)
        self.assertEqual(self.js("return DraveloGlyphs.missing;"),
                         "" if system_font else characters)
        # What the player types keeps the system's fonts.
        for name in ("猜数", "编辑框1"):
            self.assertNotIn("Dravelo Glyphs",
                             self.control(name).value_of_css_property("font-family"))

        def compare_with_system_fonts(element, rect, what):
            drawn = self.pixels(rect)
            self.js("arguments[0].style.fontFamily = 'sans-serif';", element)
            alone = self.pixels(rect)
            self.js("arguments[0].style.fontFamily = '';", element)
            if system_font:
                self.assertIsNone(ImageChops.difference(drawn, alone).getbbox(),
                                  f"{what} is not drawn as the system's fonts draw it")
            else:
                self.assertIsNotNone(ImageChops.difference(drawn, alone).getbbox(),
                                     f"{what} is drawn as missing-glyph boxes")
            return drawn

        texts = [(self.control(name).find_element(By.CSS_SELECTOR, "span"), name)
                 for name in ("标签1", "标签2")]
        texts += [(self.control(name), name) for name in ("按钮1", "作弊")]
        for element, what in texts:
            with self.subTest(text=what):
                compare_with_system_fonts(element, self.drawn(element), what)
        # A box's first two characters, 大了 or 小了.
        first_two = """
            const range = document.createRange();
            range.setStart(arguments[0].firstChild, 0);
            range.setEnd(arguments[0].firstChild, 2);
            const r = range.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];
        """
        said = {}
        for guess, first in (("50", "大了"), ("7", "小了")):
            self.click(self.control("猜数"), 10, 16)
            self.keys(guess)
            self.assertEqual(self.click(self.control("按钮1")), "box")
            box = self.box()
            text = self.driver.find_element(By.ID, box.get_attribute("aria-describedby"))
            self.assertTrue(self.shown_text(text).startswith(first))
            said[first] = compare_with_system_fonts(text, self.js(first_two, text), first)
            for part, what in ((".title-text", "the box's caption"),
                               (".box-buttons button", "the box's button")):
                element = box.find_element(By.CSS_SELECTOR, part)
                compare_with_system_fonts(element, self.drawn(element), what)
            self.answer("ok")
        self.assertIsNotNone(ImageChops.difference(said["大了"], said["小了"]).getbbox(),
                             "大了 and 小了 look the same")
        # The page's own words when the game has ended.
        self.assertEqual(self.keys(Keys.ESCAPE), "ended")
        self.ended_code()
        for part, what in ((".ended-text", "the end's status"), ("button", "重新开始")):
            element = self.driver.find_element(By.CSS_SELECTOR, f"#ended {part}")
            compare_with_system_fonts(element, self.drawn(element), what)

    def test_a_coarse_clock_still_gives_every_number(self):
        self.before_each_load(COARSE_CLOCK)
        numbers = set()
        for _ in range(40):
            self.load(page=RELEASE_PAGE)
            numbers.add(self.js("return arguments[0].offsetWidth;", self.control("按钮2")))
        self.assertGreaterEqual(len(numbers), 20, sorted(numbers))
        self.assertLessEqual(max(numbers), 99)

    def test_a_screen_reader_names_each_control_as_windows_does(self):
        """A button by its caption (none for the caption-less bar), a label by its text, an edit
        box by the label directly above it in the window's stacking (the instructions for the guess
        box, none for the cheat box on top); no description. The window by its title."""
        self.load(42)
        self.click(self.control("作弊"))  # 编辑框1 shown
        expected = {"编辑框1": ("textbox", ""), "作弊": ("button", "作弊"), "按钮2": ("button", ""),
                    "标签2": ("generic", ""), "按钮1": ("button", "按钮"),
                    "标签1": ("generic", ""), "猜数": ("textbox", INSTRUCTIONS)}
        for name, (role, accessible_name) in expected.items():
            with self.subTest(control=name):
                element = self.control(name)
                if ENGINE == "chromium":  # the roles as the other engines' drivers name them vary
                    self.assertEqual(element.aria_role, role)
                self.assert_named(element, accessible_name)
                for attribute in ("aria-label", "aria-description", "aria-describedby"):
                    self.assertIsNone(element.get_attribute(attribute), attribute)
        # A label is read by its text, which the page shows as it is.
        self.assertEqual(self.shown_text(self.control("标签2")), "提示：")
        window = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
        self.assertEqual(window.accessible_name, "Dravelo3.0")
        # The guess box's name follows its label's text.
        self.js("DraveloPage.setText(Number(arguments[0].dataset.handle), '12');",
                self.control("标签1"))
        self.assert_named(self.control("猜数"), "12")

    def test_axe_finds_nothing_serious_but_the_nameless_controls_windows_has_too(self):
        """axe-core's rules over the whole page, with the cheat box shown. The caption-less bar
        and the cheat box, which no label names, have no accessible name, as on Windows: the only
        serious findings allowed."""
        if AXE is None:
            self.skipTest("no axe-core given (--axe)")
        self.load(42)
        self.click(self.control("作弊"))
        self.js(Path(AXE).read_text(encoding="utf-8"))
        found = self.driver.execute_async_script("""
            const done = arguments[0];
            axe.run(document, { resultTypes: ["violations"] })
               .then((results) => done(results.violations.map((rule) => ({
                   rule: rule.id, impact: rule.impact,
                   where: rule.nodes.map((node) => node.target.join(" ")) }))),
                     (error) => done(String(error)));
        """)
        self.assertIsInstance(found, list, found)
        serious = {(each["rule"], where) for each in found
                   if each["impact"] in ("serious", "critical") for where in each["where"]}
        self.assertEqual(serious, {("button-name", '#dravelo-control-{}'.format(
                                        self.control("按钮2").get_attribute("data-handle"))),
                                   ("label", '#dravelo-control-{}'.format(
                                        self.control("编辑框1").get_attribute("data-handle")))},
                         found)

    def test_the_bar_is_as_wide_as_the_number_drawn(self):
        # The uptime's remainder by 100, over the whole 32-bit cycle.
        for uptime, number in ((4242, 42), (100, 0), (4294967295, 95), (2147483649, 49)):
            with self.subTest(uptime=uptime):
                self.load(uptime)
                bar = self.control("按钮2")
                self.assertEqual(bar.size, {"width": number, "height": 8})

    def test_a_guess_too_big_answered_every_way(self):
        self.load(42)
        for how in ("ok", Keys.ENTER, Keys.SPACE, Keys.ESCAPE, "close"):
            with self.subTest(answer=repr(how)):
                self.click(self.control("猜数"), 10, 16)
                self.assertEqual(self.focus(), "猜数")
                self.keys("50")
                self.assertEqual(self.control("猜数").get_attribute("value"), "50")
                self.assertEqual(self.click(self.control("按钮1")), "box")
                box = self.box()
                self.assertEqual(box.get_attribute("role"), "alertdialog")
                self.assert_named(box, "信息：")
                text = self.driver.find_element(By.ID, box.get_attribute("aria-describedby"))
                self.assertEqual(self.shown_text(text), "大了,不是：50")
                button = box.find_element(By.CSS_SELECTOR, ".box-buttons button")
                self.assert_named(button, "确定")
                self.assertEqual(len(box.find_elements(By.CSS_SELECTOR, ".box-buttons button")), 1)
                self.assertEqual(box.find_elements(By.CSS_SELECTOR, ".box-icon"), [])
                self.assertEqual(self.js("return document.activeElement;"), button)
                # Nothing else on the page takes input meanwhile.
                self.click(self.control("作弊"))
                self.keys(Keys.TAB)
                self.assertFalse(self.control("编辑框1").is_displayed())
                self.assertEqual(self.control("猜数").get_attribute("value"), "50")
                self.assertEqual(self.focus(), "none")

                self.answer(how)
                self.assertIsNone(self.box())
                self.assertEqual(self.control("猜数").get_attribute("value"), "")
                self.assertEqual(self.focus(), "按钮1")  # back where it was

    def test_too_small_then_correct_and_a_new_number(self):
        self.load(42)
        self.keys("7")
        self.click(self.control("按钮1"))
        self.assertEqual(self.shown_text(self.box()).splitlines()[1:2], ["小了,不是：7"])
        self.answer("ok")
        self.click(self.control("猜数"), 10, 16)
        self.keys("42")
        self.click(self.control("按钮1"))
        self.assertIn("正确，就是：42", self.shown_text(self.box()))
        self.answer(Keys.ENTER)
        self.assertIn("按确定重新获取藏数", self.shown_text(self.box()))
        self.js("draveloTest.uptime = 1234;")  # the next draw reads it
        self.answer(Keys.ENTER)
        self.assertIsNone(self.box())
        self.assertEqual(self.control("按钮2").size["width"], 34)
        self.assertEqual(self.focus(), "按钮1")

    def test_the_cheat_button_shows_and_hides_the_number(self):
        self.load(17)
        cheat = self.control("编辑框1")
        self.assertFalse(cheat.is_displayed())
        self.click(self.control("作弊"))
        self.assertTrue(cheat.is_displayed())
        self.assertEqual(cheat.get_attribute("value"), "17")
        self.assertEqual(self.js("return arguments[0].selectionStart;", cheat), 0)
        self.click(self.control("作弊"))
        self.assertFalse(cheat.is_displayed())

    def test_tab_cycles_with_and_without_the_cheat_box(self):
        self.load(5)
        hidden = ["按钮1", "按钮2", "作弊", "猜数"]
        shown = ["按钮1", "按钮2", "作弊", "编辑框1", "猜数"]
        for order, cheat_shown in ((hidden, False), (shown, True)):
            with self.subTest(cheat_shown=cheat_shown):
                if cheat_shown:
                    self.click(self.control("作弊"))
                    self.click(self.control("猜数"), 10, 16)
                seen = []
                for _ in order:
                    self.keys(Keys.TAB)
                    seen.append(self.focus())
                self.assertEqual(seen, order)
                back = []
                for _ in order:
                    self.chord(Keys.SHIFT, Keys.TAB)
                    back.append(self.focus())
                self.assertEqual(back, list(reversed(order[:-1])) + [order[-1]])

    def test_the_edit_box_behaves_as_a_win32_one(self):
        self.load(42)
        guess = self.control("猜数")
        self.keys("12", Keys.UP, "3", Keys.DOWN, "4")  # Up as Left, Down as Right
        self.assertEqual(guess.get_attribute("value"), "1324")
        # The focus coming by Tab selects nothing, and the selection stays while it is away.
        self.keys(Keys.HOME)
        self.chord(Keys.SHIFT, Keys.RIGHT)
        self.assertEqual(self.js("return [arguments[0].selectionStart, arguments[0].selectionEnd];",
                                 guess), [0, 1])
        for _ in range(4):
            self.keys(Keys.TAB)
        self.assertEqual(self.focus(), "猜数")
        self.assertEqual(self.js("return [arguments[0].selectionStart, arguments[0].selectionEnd];",
                                  guess), [0, 1])
        # A push button does nothing with the arrows.
        self.keys(Keys.TAB)
        for key in (Keys.RIGHT, Keys.DOWN, Keys.LEFT, Keys.UP):
            self.keys(key)
            self.assertEqual(self.focus(), "按钮1")
        # The bands above and below the line of text, and the edge, take no click.
        height = guess.size["height"]
        for y in (1, 3, height - 2):
            self.click(guess, 30, y)
            self.assertEqual(self.focus(), "按钮1", f"a click {y} px down")
        # Nor do a label, the window's own face or the page around it take the focus.
        self.click(self.control("标签1"))
        self.click(self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .client"), 5, 150)
        self.click(self.driver.find_element(By.ID, "desktop"), 5, 5)
        self.assertEqual(self.focus(), "按钮1")
        self.click(guess, 30, height // 2)
        self.assertEqual(self.focus(), "猜数")

    def test_esc_and_the_close_box_end_the_game(self):
        for end in ("esc", "close"):
            with self.subTest(end=end):
                self.load(42)
                # What a screen reader sees of the status: it shows empty, then says its text,
                # which a reader announces as a change of a live region. What the player sees:
                # the status laid out once, at its final size, its button never moving.
                self.js("""
                    const status = document.getElementById("ended");
                    const said = status.querySelector(".ended-text");
                    window.endedSteps = [];
                    window.endedLayouts = [];
                    new MutationObserver(() => {
                        endedSteps.push((status.hidden ? "hidden:" : "shown:") + said.textContent);
                        const box = status.getBoundingClientRect();
                        const button = status.querySelector("button").getBoundingClientRect();
                        endedLayouts.push([box.left, box.top, box.width, box.height,
                                           button.left, button.top]);
                    }).observe(status, { attributes: true, attributeFilter: ["hidden"],
                                         childList: true, subtree: true, characterData: true });
                """)
                if end == "esc":
                    self.assertEqual(self.keys(Keys.ESCAPE), "ended")
                else:
                    close = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .close-box")
                    self.assertEqual(self.click(close), "ended")
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, ".dravelo-window"), [])
                code, text = self.ended_code()
                self.assertEqual(code, 0)
                # In words, once (its unseen copy is not seen): an exit code of 0 is not the
                # player's business.
                self.assertTrue(text.startswith("游戏已结束。"), text)
                self.assertEqual(text.count("游戏已结束"), 1, text)
                self.assertNotIn("0", text)
                self.assertEqual(self.js("return endedSteps;"), ["shown:", "shown:游戏已结束。"])
                first, *later = self.js("return endedLayouts;")
                self.assertGreater(first[2], 0)
                for layout in later:
                    self.assertEqual(layout, first, "the status laid out again")
                # It offers to start again: the page is loaded anew, so the mark set on this one
                # goes. A query that the navigation cuts short counts as not yet.
                self.js("window.beforeTheRestart = true;")
                self.driver.find_element(By.CSS_SELECTOR, "#ended button").click()

                def started_again():
                    try:
                        return self.js("return window.beforeTheRestart === undefined && "
                                       "document.querySelector('.dravelo-window') !== null;")
                    except WebDriverException:
                        return False
                self.wait_until(started_again, "the game to start again, in a page loaded anew")

    def test_a_character_outside_gbk_comes_back_unchanged(self):
        self.load(42)
        # The encoder is ready before the first text leaves the page: not derived in a click.
        self.wait_until(lambda: self.js("return DraveloGbk.prepared();"),
                        "the encoder, derived while the page is idle")
        self.keys("한€")  # Hangul is not in GBK; the euro sign is
        self.assertEqual(self.control("猜数").get_attribute("value"), "한€")
        self.click(self.control("按钮1"))
        text = self.driver.find_element(By.ID, self.box().get_attribute("aria-describedby"))
        self.assertEqual(self.shown_text(text), "小了,不是：한€")
        self.answer("ok")

    def test_a_box_closed_before_the_program_asks_gives_its_answer(self):
        self.load(42)
        box = self.js("""return DraveloPage.openBox("text", "caption", {
                             buttons: [["确定", 1], ["取消", 2]], defaultButton: 0,
                             escapeButton: 1, icon: 0 });""")
        self.click(self.box().find_elements(By.CSS_SELECTOR, ".box-buttons button")[1])
        self.assertIsNone(self.box())
        answer = self.driver.execute_async_script(
            "const done = arguments[1];"
            "DraveloPage.boxClosed(arguments[0]).then(done, (error) => done(String(error)));", box)
        self.assertEqual(answer, 2)

    def test_the_fatal_error_box(self):
        self.load(42)
        self.js("draveloTest.refuseNextBlock = true;")
        self.click(self.control("按钮1"))
        box = self.box()
        self.assert_named(box, "错误")
        self.assertEqual(len(box.find_elements(By.CSS_SELECTOR, ".box-icon.stop")), 1)
        text = self.shown_text(
            self.driver.find_element(By.ID, box.get_attribute("aria-describedby")))
        self.assertTrue(text.startswith("运行时出错!"), text)
        self.assertRegex(text, "分配 [0-9]+ 字节内存失败!")
        self.answer("ok")
        self.assertEqual(self.settle(), "ended")
        code, text = self.ended_code()
        self.assertEqual(code, -1)
        self.assertTrue(text.startswith("游戏已结束，退出代码 -1。"), text)

    def test_the_released_page_plays_from_disk_and_from_a_web_server(self):
        # What the policy refuses while the page loads is seen from a script run before the
        # page's own, which only Chromium's protocol runs.
        watching = ENGINE == "chromium"
        if watching:
            self.before_each_load(WATCH_POLICY)
        with serving() as (address, _):
            served = f"{address}/{Path(RELEASE_PAGE).name}"
            # The last: a browser that cannot decode base64 into bytes by itself, whose page
            # decodes its WebAssembly the other way (made so through Chromium's own protocol).
            wheres = ("file", "http", "file, no Uint8Array.fromBase64")
            for where in wheres if ENGINE == "chromium" else wheres[:2]:
                with self.subTest(where=where):
                    older = None
                    if "fromBase64" in where:
                        older = self.driver.execute_cdp_cmd(
                            "Page.addScriptToEvaluateOnNewDocument",
                            {"source": "delete Uint8Array.fromBase64;"})["identifier"]
                    try:
                        self.load(page=RELEASE_PAGE, served=served if where == "http" else None)
                        if older:
                            self.assertEqual(self.js("return typeof Uint8Array.fromBase64;"),
                                             "undefined")
                    finally:
                        if older:
                            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                        {"identifier": older})
                    self.assertLess(self.control("按钮2").size["width"], 100)
                    # No way in to choose the hidden number.
                    self.assertTrue(self.js("return typeof draveloTest === 'undefined';"))
                    self.click(self.control("作弊"))
                    width = self.control("按钮2").size["width"]
                    self.assertEqual(self.control("编辑框1").get_attribute("value"), str(width))
                    # Under its own policy, which refused nothing the game does.
                    if watching:
                        self.assertEqual(self.js("return draveloViolations;"), [])
                    policy = self.driver.find_element(
                        By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]')
                    self.assertIn("default-src 'none'", policy.get_attribute("content"))

    def test_its_policy_lets_the_page_reach_no_network(self):
        with serving() as (address, requested):
            self.load(page=RELEASE_PAGE, served=f"{address}/{Path(RELEASE_PAGE).name}")
            self.js(WATCH_POLICY)
            self.js("""
                fetch("/refused/fetch").catch(() => {});
                const image = document.createElement("img");
                image.src = "/refused/image.png";
                document.body.append(image);
                const script = document.createElement("script");
                script.src = "/refused/script.js";
                document.body.append(script);
            """)
            self.wait_until(lambda: len(self.js("return draveloViolations;")) == 3,
                            "the policy to refuse all three")
            self.assertEqual(sorted(self.js("return draveloViolations;")),
                             [f"{address}/refused/{name}"
                              for name in ("fetch", "image.png", "script.js")])
            self.assertEqual([path for path in requested if "refused" in path], [])

    def test_a_failure_to_start_says_why(self):
        no_wasm = "delete globalThis.WebAssembly;"
        # Bytes that are no WebAssembly module, where the page reads its program.
        broken = "Uint8Array.fromBase64 = () => new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 9]);"
        # A server's policy that lets the page's scripts run but compiles no WebAssembly.
        strict = {"Content-Security-Policy":
                  "script-src 'unsafe-inline'; style-src 'unsafe-inline'"}
        cases = (("no WebAssembly", no_wasm, None, "offers no WebAssembly"),
                 ("refused by a policy", None, strict, "security policy"),
                 ("does not compile", broken, None, "could not be compiled"),
                 ("JavaScript off", None, None, "JavaScript is turned off"))
        for case, script, headers, why in cases:
            with self.subTest(case=case), contextlib.ExitStack() as stack:
                stack.callback(self.doCleanups)
                if script:
                    self.before_each_load(script)
                served = None
                if headers:
                    address, _ = stack.enter_context(serving(headers))
                    served = f"{address}/{Path(RELEASE_PAGE).name}"
                if case == "JavaScript off":
                    self.cdp("Emulation.setScriptExecutionDisabled", value=True)
                    self.addCleanup(self.cdp, "Emulation.setScriptExecutionDisabled", value=False)
                self.load(page=RELEASE_PAGE, served=served, wait=False)
                message = self.driver.find_elements(By.CSS_SELECTOR, ".failed")
                self.wait_until(lambda: why in self.driver.find_element(By.ID, "desktop").text,
                                f"the page to say: {why}")
                text = self.driver.find_element(By.ID, "desktop").text
                self.assertIn("游戏无法启动", text)
                self.assertIn("The game could not start", text)
                self.assertTrue(any(each.is_displayed() for each in message))
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, ".dravelo-window"), [])

    # Fingers, zoom, a browser's minimum font size, a huge text.

    def finger_targets(self, elements):
        """Where a finger can tap each element: its hit area (its border box, with a box button's
        margin drawn by ::after), as [width, height] in CSS pixels, and how many points of it, the
        viewport's pixels it covers, reach some other element or none."""
        return self.js("""
            return arguments[0].map((element) => {
              const drawn = element.getBoundingClientRect();
              const scale = drawn.height / element.offsetHeight;
              const style = getComputedStyle(element);
              const margin = (side) =>
                  (parseFloat(style.getPropertyValue(`--hit-${side}`)) || 0) * scale;
              const left = drawn.left - margin("left"), right = drawn.right + margin("right");
              const top = drawn.top - margin("top"), bottom = drawn.bottom + margin("bottom");
              let astray = 0;
              // Within each pixel of the viewport that it covers whole (Chromium rounds a point to
              // the nearest whole one).
              for (let y = Math.ceil(top) + 0.25; y < bottom - 0.75; ++y) {
                for (let x = Math.ceil(left) + 0.25; x < right - 0.75; ++x) {
                  const hit = document.elementFromPoint(x, y);
                  if (!hit || hit.closest("button, input") !== element) {
                    ++astray;
                  }
                }
              }
              return [right - left, bottom - top, astray];
            });""", elements)

    def assert_finger_targets(self, elements):
        for element, (width, height, astray) in zip(elements, self.finger_targets(elements)):
            with self.subTest(target=element.get_attribute("data-control") or
                              element.get_attribute("class") or element.text):
                self.assertGreaterEqual(width, 24)
                self.assertGreaterEqual(height, 24)
                self.assertEqual(astray, 0, "points of it that reach another control or none")

    def test_a_finger_taps_every_control_in_24_by_24_css_pixels(self):
        """A 360x640 phone (the window scaled 0.95x): a tap anywhere in an edit box focuses it, the
        bands a mouse leaves inert included, or no keyboard would open; every control, the close
        box and a box's buttons take taps in at least 24x24 CSS pixels, around what they draw,
        where no other control does; a tap in that margin acts on its control."""
        self.emulate(360, 640, touch=True)
        self.load(42)
        self.tap(self.control("作弊"))  # the cheat box too
        guess = self.control("猜数")
        for band in (0.1, 0.2, 0.8, 0.9):
            with self.subTest(band=band):
                self.tap(self.control("按钮2"))
                self.assertEqual(self.focus(), "按钮2")
                self.tap(guess, 10, self.face(guess)[3] * band)
                self.assertEqual(self.focus(), "猜数")
        close = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window .close-box")
        self.assert_finger_targets([self.control(name) for name in
                                    ("编辑框1", "作弊", "按钮2", "按钮1", "猜数")] + [close])
        # 3 CSS pixels above the cheat button, beside the cheat box: the cheat button.
        self.tap(self.control("作弊"), None, -3)
        self.assertFalse(self.control("编辑框1").is_displayed())
        self.assertEqual(self.focus(), "作弊")

        self.tap(guess)
        self.keys("50")
        self.assertEqual(self.tap(self.control("按钮1")), "box")
        box = self.box()
        ok = box.find_element(By.CSS_SELECTOR, ".box-buttons button")
        self.assert_finger_targets([box.find_element(By.CSS_SELECTOR, ".close-box"), ok])
        self.assertEqual(self.tap(ok, None, -1), "input")  # in its margin above
        self.assertEqual(self.tap(close, -3), "ended")  # left of the close box

    def test_a_finger_changes_nothing_drawn(self):
        """The window on a touch screen, at its own size, looks as with a mouse, pixel for pixel,
        a button's focus rectangle included: the hit margins draw nothing. Against the reference
        look too, but for the title bar's gradient, whose dithering follows where it is drawn."""
        shots = {}
        for touch in (False, True):
            with contextlib.ExitStack() as stack:
                stack.callback(self.doCleanups)
                self.emulate(380, 600, touch=touch)  # scaled 1x on a touch screen, at 0, 175
                self.load(42)
                frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
                self.assertEqual(self.drawn(frame), [0, 175, 380, 250])
                shots[touch] = [self.screenshot().crop((0, 175, 380, 425))]
                self.keys(Keys.TAB, Keys.TAB, Keys.TAB)
                self.assertEqual(self.focus(), "作弊")
                shots[touch].append(self.screenshot().crop((0, 175, 380, 425)))
        for focus, mouse, finger in zip(("猜数", "作弊"), shots[False], shots[True]):
            with self.subTest(focus=focus):
                self.assertIsNone(ImageChops.difference(mouse, finger).getbbox(),
                                  "where a finger's window looks otherwise")
        reference = Image.open(DEFAULT_LOOK)
        version = self.driver.capabilities["browserVersion"].split(".")[0]
        if reference.info.get("chromium") != version:
            self.skipTest(f"{DEFAULT_LOOK.name} was taken with another Chromium")
        title_bar = Image.new("1", reference.size, 1)
        ImageDraw.Draw(title_bar).rectangle((3, 3, 376, 21), fill=0)
        ImageDraw.Draw(title_bar).rectangle((359, 6, 374, 18), fill=1)  # the close box
        difference = ImageChops.difference(shots[True][0], reference.convert("RGB"))
        self.assertIsNone(Image.composite(difference, Image.new("RGB", reference.size), title_bar)
                          .getbbox(), "where the window looks otherwise than the reference")

    def test_a_box_takes_its_windows_scale(self):
        # (case, viewport, on a touch screen); the box whole in the viewport.
        for case, width, height, touch in (("a 768x1024 tablet", 768, 1024, True),
                                           ("a 360x640 phone", 360, 640, True),
                                           ("a desktop", 800, 600, False)):
            with self.subTest(case=case), contextlib.ExitStack() as stack:
                stack.callback(self.doCleanups)
                self.emulate(width, height, touch=touch)
                self.load(42)
                self.keys("50", Keys.TAB)  # to 按钮1
                self.assertEqual(self.keys(Keys.SPACE), "box")
                frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
                window_scale = self.drawn(frame)[2] / 380
                box = self.box()
                left, top, box_width, box_height = self.drawn(box)
                self.assertAlmostEqual(box_width / self.js("return arguments[0].offsetWidth;", box),
                                       window_scale, places=3)
                self.assertTrue(left >= 0 and top >= 0 and left + box_width <= width and
                                top + box_height <= height, self.drawn(box))
                self.assertEqual(self.keys(Keys.ENTER), "input")

    def small_viewport(self):
        """A viewport smaller than the window: Chromium's at 300 % zoom (267x200 CSS pixels), the
        other engines' smallest browser window."""
        if ENGINE == "chromium":
            self.emulate(267, 200, 3)
        else:
            self.driver.set_window_size(300, 220)
            self.addCleanup(self.driver.set_window_size, 800, 600)

    def in_view(self, element):
        left, top, width, height, _ = self.face(element)
        view_width, view_height = self.viewport()
        return left >= 0 and top >= 0 and left + width <= view_width + 0.01 and \
            top + height <= view_height + 0.01

    def test_the_focus_stays_in_view(self):
        """In a viewport smaller than the window, the page scrolls to each control that the focus
        moves to, by Tab or Shift+Tab: the player sees where the keys go."""
        self.small_viewport()
        self.load(5)
        for step, expected in enumerate(("按钮1", "按钮2", "作弊", "猜数", "按钮1", "按钮2", "作弊")):
            with self.subTest(tab=step + 1):
                self.keys(Keys.TAB)
                self.assertEqual(self.focus(), expected)
                self.assertTrue(self.in_view(self.control(expected)),
                                f"{self.face(self.control(expected))} in {self.viewport()}")
        self.keys(Keys.SPACE)
        self.assertTrue(self.control("编辑框1").is_displayed())
        self.assertTrue(self.in_view(self.control("作弊")))
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focus(), "按钮2")
        self.assertTrue(self.in_view(self.control("按钮2")))

    def test_a_box_at_500_percent_zoom_shows_its_caption(self):
        """A box fits the viewport, or lies on the page and scrolls with it: never a scroll bar of
        its own that hides its caption and close box."""
        self.emulate(160, 120, 5)
        self.load(42)
        self.keys("50", Keys.TAB)
        self.assertEqual(self.keys(Keys.SPACE), "box")
        cases = (("大了", None),
                 ("twelve lines", ["\n".join(f"第{line}行" for line in range(12)), "caption",
                                   {"buttons": [["确定", 1]], "defaultButton": 0,
                                    "escapeButton": 0, "icon": 1}]))
        for case, opened in cases:
            with self.subTest(case=case):
                if opened:
                    number = self.js("return DraveloPage.openBox(...arguments);", *opened)
                box = self.box()
                self.assertTrue(self.js("const box = arguments[0];"
                                        "return box.scrollHeight <= box.clientHeight &&"
                                        " box.scrollWidth <= box.clientWidth;", box),
                                "the box scrolls by itself")
                caption = box.find_element(By.CSS_SELECTOR, ".title-bar")
                close = box.find_element(By.CSS_SELECTOR, ".close-box")
                view_width, view_height = self.viewport()
                left, top, width, height = self.drawn(caption)
                self.assertTrue(top >= 0 and top + height <= view_height, (top, height))
                self.assertTrue(self.in_view(close), self.face(close))
                ok = box.find_element(By.CSS_SELECTOR, ".box-buttons button")
                if not opened:
                    self.assertTrue(self.in_view(ok), "a box that fits shows whole")
                    self.assertEqual(self.keys(Keys.ENTER), "input")
                    continue
                self.assertGreater(self.drawn(box)[3], view_height, "a box that does not fit")
                self.scroll_into_view(ok)  # the page scrolls to the rest
                self.click(ok)
                self.assertIsNone(self.box())
                self.assertEqual(self.driver.execute_async_script(
                    "DraveloPage.boxClosed(arguments[0]).then(arguments[1]);", number), 1)

    @contextlib.contextmanager
    def minimum_font(self, pixels):
        """The page test's browser, for the while, is another of the same engine whose minimum
        font size is `pixels`: Chromium's setting, Firefox's font.minimum-size for the page's
        language."""
        profile = tempfile.mkdtemp(prefix="dravelo-minimum-font.")
        if ENGINE == "firefox":
            options = FirefoxOptions()
            options.binary_location = "/usr/bin/firefox-esr"
            options.add_argument("--headless")
            options.set_preference("font.minimum-size.zh-CN", pixels)
            service = FirefoxService(
                executable_path=str(Path(__file__).with_name("marionette_webdriver.py")),
                log_path=os.path.join(profile, "driver.log"))
            driver = webdriver.Firefox(service=service, options=options)
            driver.set_window_size(800, 600)
        else:
            options = Options()
            options.binary_location = "/usr/bin/chromium"
            for flag in FLAGS + [f"--user-data-dir={profile}/profile"]:
                options.add_argument(flag)
            options.add_experimental_option("prefs", {"webkit.webprefs.minimum_font_size": pixels})
            driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                                      options=options)
        usual = self.driver
        self.driver = driver
        try:
            # Chromium may open its first page before its setting applies, and never apply it
            # there: the test starts once the browser draws a 1 px text at the minimum.
            driver.get("about:blank")
            self.wait_until(lambda: self.js(ENFORCED_MINIMUM, pixels),
                            "the browser to enforce its minimum font size")
            yield
        finally:
            self.driver = usual
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)

    def core_rectangles(self):
        return self.js("""
            const rectangles = {};
            for (const element of document.querySelectorAll(".client [data-control]")) {
              const handle = Number(element.dataset.handle);
              rectangles[element.dataset.control] = DraveloPage.rect(handle);
            }
            rectangles.window = DraveloPage.rect(
                Number(document.querySelector(".dravelo-window").dataset.handle));
            return rectangles;""")

    def test_a_minimum_font_size_scales_the_window(self):
        """With the browser's minimum font size above the window's font, the window is scaled so
        that its font is drawn at least that large, and its texts show whole; the rectangles that
        the core reads, the bar's width among them, are those it set."""
        if ENGINE == "webkit":
            self.skipTest("WebKitGTK's driver sets no minimum font size")
        self.load(42)
        rectangles = self.core_rectangles()
        del rectangles["window"]  # where the page centres it
        for minimum in (16, 20) if ENGINE == "chromium" else (20,):
            with self.subTest(minimum=minimum), self.minimum_font(minimum):
                self.load(42)
                frame = self.driver.find_element(By.CSS_SELECTOR, ".dravelo-window")
                pixels = float(self.js("return arguments[0].style.fontSize;", frame).rstrip("px"))
                # Chromium may apply its setting a moment after a page has started, which then
                # follows it.
                self.wait_until(lambda: self.drawn(frame)[2] / 380 * pixels >= minimum - 0.01,
                                "the window scaled for the minimum font size")
                scale = self.drawn(frame)[2] / 380
                seen = self.core_rectangles()
                window = seen.pop("window")
                self.assertEqual([window["width"], window["height"]], [380, 250])
                # As the core set them, and drawn there in the window's pixels; an edit box as
                # tall as a line of the font needs (the core's rule), the rest as without the
                # minimum.
                client = self.drawn(frame.find_element(By.CSS_SELECTOR, ".client"))
                for name, rectangle in seen.items():
                    if not self.control(name).is_displayed():
                        continue
                    left, top, width, height = self.drawn(self.control(name))
                    drawn = [(left - client[0]) / scale, (top - client[1]) / scale,
                             width / scale, height / scale]
                    sides = ("left", "top", "width", "height")
                    self.assertEqual([round(each) for each in drawn],
                                     [rectangle[side] for side in sides], name)
                    usual = rectangles[name]
                    if name in ("猜数", "编辑框1"):
                        tallest = max(rectangle["height"], usual["height"])
                        rectangle["height"] = usual["height"] = tallest
                    self.assertEqual(rectangle, usual, name)
                bar = self.control("按钮2")
                self.assertEqual(self.js("return arguments[0].offsetWidth;", bar), 42)
                # A zoom lays out in 1/64 px.
                self.assertAlmostEqual(self.drawn(bar)[2] / scale, 42, delta=0.05)
                for name, text in (("标签1", INSTRUCTIONS), ("标签2", "提示："), ("作弊", "作弊"),
                                   ("按钮1", "按钮")):
                    element = self.control(name)
                    shown = element.find_element(By.CSS_SELECTOR, "span")
                    self.assertEqual(self.shown_text(shown), text)
                    left, top, width, height = self.drawn(shown)
                    face_left, face_top, face_width, face_height, _ = self.face(element)
                    self.assertTrue(face_left <= left and left + width <= face_left + face_width
                                    and face_top <= top and top + height <= face_top + face_height,
                                    f"{name}'s text {self.drawn(shown)} in {self.face(element)}")
                    self.assertGreaterEqual(height, minimum, f"{name}'s line")
                self.assertGreaterEqual(pixels * scale, minimum - 0.01)

    def test_a_huge_guess_shows_cut_with_the_whole_as_its_description(self):
        """A box shows at most 400 characters (UTF-16 code units) and 12 lines of its text, cut
        where a character ends, then "…": a pasted megabyte no longer takes seconds to lay out.
        Its accessible description is the whole text."""
        self.load(42)
        guess = "0123456789" * 104857 + "012345"  # a pasted MiB
        kept = self.js("const box = arguments[0]; box.value = arguments[1];"
                       "box.dispatchEvent(new Event('input', { bubbles: true }));"
                       "return box.value.length;", self.control("猜数"), guess)
        guess = guess[:kept]  # WebKit keeps 2^19 characters of an edit box's text
        self.assertEqual(self.click(self.control("按钮1")), "box")
        whole = "大了,不是：" + guess
        self.assert_box_text(whole[:400] + "…", whole)
        if ENGINE == "chromium":
            root = self.cdp("DOM.getDocument")["root"]["nodeId"]
            box = self.cdp("DOM.querySelector", nodeId=root, selector="dialog[open]")["nodeId"]
            node = self.cdp("Accessibility.getPartialAXTree", nodeId=box,
                            fetchRelatives=False)["nodes"][0]
            self.assertEqual(node["description"]["value"], whole)
        self.answer("ok")
        self.assertEqual(self.control("猜数").get_attribute("value"), "")

        x = "x" * 399
        cases = (("400 characters", "y" * 400, "y" * 400),
                 ("401 characters", "y" * 401, "y" * 400 + "…"),
                 ("12 lines", "a\n" * 11 + "b", "a\n" * 11 + "b"),
                 ("13 lines", "a\n" * 12 + "b", "a\n" * 11 + "a…"),
                 ("CR LF and CR break a line", "a\r\n" * 6 + "a\r" * 6 + "b", "a\n" * 11 + "a…"),
                 ("a surrogate pair across the cut", x + "😀z", x + "…"),
                 ("a combining mark after the cut", x + "e\u0301z", x + "…"))
        for case, text, shown in cases:
            with self.subTest(case=case):
                self.js("DraveloPage.openBox(arguments[0], 'caption', { buttons: [['确定', 1]],"
                        " defaultButton: 0, escapeButton: 0, icon: 0 });", text)
                self.assert_box_text(shown, text.replace("\r\n", "\n").replace("\r", "\n"))
                self.answer(Keys.ENTER)

    def assert_box_text(self, shown, whole):
        """The open box shows `shown`, and describes itself with `whole` (read in the page)."""
        box = self.box()
        self.assertEqual(self.js("return arguments[0].textContent;",
                                 box.find_element(By.CSS_SELECTOR, ".box-text")), shown)
        description = self.js("""
            const described =
                document.getElementById(arguments[0].getAttribute("aria-describedby"));
            return [described.textContent === arguments[1], described.textContent.length];""",
                              box, whole)
        self.assertEqual(description, [True, len(whole.encode("utf-16-le")) // 2])


def png_info(texts):
    info = PngImagePlugin.PngInfo()
    for key, value in texts.items():
        info.add_text(key, value)
    return info


@contextlib.contextmanager
def serving(headers=None):
    """A web server on 127.0.0.1 for the pages' folder, sending `headers` with every answer; yields
    its address and the paths asked for, as they come."""
    requested = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def end_headers(self):
            for name, value in (headers or {}).items():
                self.send_header(name, value)
            super().end_headers()

        def log_message(self, *args):
            pass

        def log_request(self, *args):
            requested.append(self.path)

    folder = Path(RELEASE_PAGE).resolve().parent
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=str(folder)))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}", requested
    finally:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    arguments = sys.argv[1:]
    while arguments[:1] in (["--engine"], ["--axe"]) and len(arguments) > 1:
        if arguments[0] == "--engine":
            ENGINE = arguments[1]
        else:
            AXE = arguments[1]
        arguments = arguments[2:]
    if len(arguments) < 2 or ENGINE not in ("chromium", "firefox", "webkit"):
        sys.exit(__doc__)
    RELEASE_PAGE, TEST_PAGE = arguments[0], arguments[1]
    unittest.main(argv=[sys.argv[0]] + arguments[2:], verbosity=2)
