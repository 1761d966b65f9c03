#!/usr/bin/python3
"""A WebDriver endpoint for Firefox, as chromedriver is one for Chromium: WebDriver's HTTP
commands on the loopback, passed on to Firefox's own remote agent (Marionette, whose commands are
WebDriver's), so that the tests drive Firefox as they drive the other engines. Debian has no
geckodriver. Only the commands that the project's tests use; any other is answered "unknown
command".

    marionette_webdriver.py --port PORT [--log-path FILE]

One session at a time. A new session starts Firefox with a fresh profile of its own (deleted with
the session), the remote agent on a port Firefox picks, and what the session's
"moz:firefoxOptions" give: "binary", "args" and "prefs".
"""

import argparse
import http.server
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import uuid

START_TIMEOUT = 60  # seconds for Firefox to open its remote agent
QUIT_TIMEOUT = 30
LOAD_TIMEOUT = 60

# Firefox keeps off the network from its first moment (the remote agent sets more of these once it
# runs): no start page, update, telemetry, experiment, safe browsing or connectivity check.
PROFILE_PREFS = {
    "marionette.port": 0,  # Firefox picks a free port and writes it to MarionetteActivePort
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.newtabpage.enabled": False,
    "browser.aboutwelcome.enabled": False,
    "browser.shell.checkDefaultBrowser": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "app.normandy.api_url": "",
    "app.shield.optoutstudies.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.server": "",
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "dom.push.connection.enabled": False,
    "geo.provider.network.url": "",
    "browser.region.network.url": "",
    "browser.search.update": False,
}

# WebDriver's routes: (method, path) -> Marionette command. Path parameters: {s} the session,
# {e} an element (Marionette's "id"), {name} an attribute's, property's or CSS property's name.
ROUTES = [
    ("DELETE", "/session/{s}", "WebDriver:DeleteSession"),
    ("POST", "/session/{s}/url", "WebDriver:Navigate"),
    ("GET", "/session/{s}/url", "WebDriver:GetCurrentURL"),
    ("GET", "/session/{s}/title", "WebDriver:GetTitle"),
    ("POST", "/session/{s}/timeouts", "WebDriver:SetTimeouts"),
    ("GET", "/session/{s}/window/rect", "WebDriver:GetWindowRect"),
    ("POST", "/session/{s}/window/rect", "WebDriver:SetWindowRect"),
    ("POST", "/session/{s}/execute/sync", "WebDriver:ExecuteScript"),
    ("POST", "/session/{s}/execute/async", "WebDriver:ExecuteAsyncScript"),
    ("POST", "/session/{s}/actions", "WebDriver:PerformActions"),
    ("DELETE", "/session/{s}/actions", "WebDriver:ReleaseActions"),
    ("GET", "/session/{s}/screenshot", "WebDriver:TakeScreenshot"),
    ("GET", "/session/{s}/element/active", "WebDriver:GetActiveElement"),
    ("POST", "/session/{s}/element", "WebDriver:FindElement"),
    ("POST", "/session/{s}/elements", "WebDriver:FindElements"),
    ("POST", "/session/{s}/element/{e}/element", "WebDriver:FindElement"),
    ("POST", "/session/{s}/element/{e}/elements", "WebDriver:FindElements"),
    ("GET", "/session/{s}/element/{e}/attribute/{name}", "WebDriver:GetElementAttribute"),
    ("GET", "/session/{s}/element/{e}/property/{name}", "WebDriver:GetElementProperty"),
    ("GET", "/session/{s}/element/{e}/css/{name}", "WebDriver:GetElementCSSValue"),
    ("GET", "/session/{s}/element/{e}/text", "WebDriver:GetElementText"),
    ("GET", "/session/{s}/element/{e}/name", "WebDriver:GetElementTagName"),
    ("GET", "/session/{s}/element/{e}/rect", "WebDriver:GetElementRect"),
    ("GET", "/session/{s}/element/{e}/displayed", "WebDriver:IsElementDisplayed"),
    ("GET", "/session/{s}/element/{e}/enabled", "WebDriver:IsElementEnabled"),
    ("GET", "/session/{s}/element/{e}/selected", "WebDriver:IsElementSelected"),
    ("GET", "/session/{s}/element/{e}/computedlabel", "WebDriver:GetComputedLabel"),
    ("GET", "/session/{s}/element/{e}/computedrole", "WebDriver:GetComputedRole"),
    ("POST", "/session/{s}/element/{e}/click", "WebDriver:ElementClick"),
    ("POST", "/session/{s}/element/{e}/clear", "WebDriver:ElementClear"),
    ("POST", "/session/{s}/element/{e}/value", "WebDriver:ElementSendKeys"),
]
COMPILED = [(method, re.compile("^" + re.sub(r"\{(\w+)\}", r"(?P<\1>[^/]+)", path) + "$"), command)
            for method, path, command in ROUTES]

# The commands whose answer Marionette does not wrap in {"value": ...}.
UNWRAPPED = {"WebDriver:FindElements", "WebDriver:GetElementRect", "WebDriver:GetWindowRect",
             "WebDriver:SetWindowRect", "WebDriver:NewSession"}

# WebDriver's HTTP status for an error; any other is 500.
ERROR_STATUS = {"invalid argument": 400, "invalid selector": 400, "invalid session id": 404,
                "no such element": 404, "no such window": 404, "no such frame": 404,
                "stale element reference": 404, "unknown command": 404, "unknown method": 405,
                "element not interactable": 400, "element click intercepted": 400,
                "session not created": 500, "timeout": 500, "script timeout": 500}


class Trouble(Exception):
    """A WebDriver error: its code and message."""

    def __init__(self, error, message):
        super().__init__(message)
        self.error = error


class Marionette:
    """The remote agent's TCP connection: each packet is its length, a colon and its JSON."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=120)
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.input = self.socket.makefile("rb")
        self.next_id = 0
        hello = self.receive()
        if hello.get("marionetteProtocol") != 3:
            raise Trouble("session not created", f"unknown Marionette protocol: {hello}")

    def receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.input.read(1)
            if not byte:
                raise Trouble("unknown error", "Firefox closed the connection")
            length += byte
        return json.loads(self.input.read(int(length[:-1])))

    def command(self, name, parameters):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, parameters]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            kind, reply_id, error, result = self.receive()
            if kind == 1 and reply_id == self.next_id:
                break
        if error:
            raise Trouble(error.get("error", "unknown error"), error.get("message", ""))
        if name in UNWRAPPED or not isinstance(result, dict):
            return result
        return result.get("value")

    def close(self):
        self.socket.close()


class Firefox:
    """One session: Firefox in a fresh profile, and its remote agent."""

    def __init__(self, capabilities, log):
        options = capabilities.pop("moz:firefoxOptions", {})
        binary = options.get("binary") or shutil.which("firefox-esr") or shutil.which("firefox")
        if not binary:
            raise Trouble("session not created", "no Firefox (tools/install-deps installs it)")
        self.profile = tempfile.mkdtemp(prefix="dravelo-firefox.")
        prefs = dict(PROFILE_PREFS, **options.get("prefs", {}))
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as user:
            for name, value in prefs.items():
                user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [binary, "--marionette", "--no-remote", "--profile", self.profile]
            + list(options.get("args", [])),
            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            # Firefox's own switch for its tests: no connection but to this machine, and the
            # remote settings server above is taken.
            env=dict(os.environ, MOZ_DISABLE_NONLOCAL_CONNECTIONS="1"))
        self.marionette = None
        try:
            self.marionette = Marionette(self.active_port())
            answer = self.marionette.command("WebDriver:NewSession", {"capabilities": capabilities})
        except BaseException:
            self.quit()
            raise
        self.capabilities = answer["capabilities"]
        self.id = str(uuid.uuid4())

    def active_port(self):
        written = os.path.join(self.profile, "MarionetteActivePort")
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Trouble("session not created",
                              f"Firefox exited with {self.process.returncode}")
            try:
                with open(written, encoding="ascii") as file:
                    text = file.read().strip()
                if text:
                    return int(text)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise Trouble("session not created", "Firefox did not open its remote agent")

    def navigate(self, url):
        """Navigates and returns once the new document has loaded, as WebDriver's command does.
        Marionette returns at once when the old and the new address have the same fragment, even
        where the rest differs and a new document loads (a test's fresh load of the page with
        another query): then this waits for it, as scripts sent meanwhile would run in the
        document going away, or in none."""
        old = self.marionette.command("WebDriver:GetCurrentURL", {})
        self.marionette.command("WebDriver:Navigate", {"url": url})
        if urllib.parse.urldefrag(old)[0] == urllib.parse.urldefrag(url)[0]:
            return  # the same document
        deadline = time.monotonic() + LOAD_TIMEOUT
        while not self.marionette.command("WebDriver:ExecuteScript", {
                "script": "return document.URL === new URL(arguments[0], document.baseURI).href"
                          " && document.readyState === 'complete';",
                "args": [url]}):
            # null too: the script met the old document going away
            if time.monotonic() > deadline:
                raise Trouble("timeout", f"{url} did not load")
            time.sleep(0.01)

    def quit(self):
        if self.marionette is not None:
            try:
                self.marionette.command("Marionette:Quit", {"flags": ["eForceQuit"]})
            except (Trouble, OSError):
                pass  # it goes below
            self.marionette.close()
            self.marionette = None
        try:
            self.process.wait(QUIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def merged(capabilities):
    """The capabilities asked for: alwaysMatch with the first of firstMatch."""
    always = dict(capabilities.get("alwaysMatch", {}))
    first = capabilities.get("firstMatch") or [{}]
    return dict(always, **first[0])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out as two writes: without this, the body waits for the
    # client's delayed acknowledgement of the headers (40 ms a command).
    disable_nagle_algorithm = True
    server_version = "marionette-webdriver"
    firefox = None  # the session, while there is one
    log = None
    # A client may hold connections open side by side; the session takes one command at a time.
    lock = threading.Lock()

    def log_message(self, format, *args):  # pylint: disable=redefined-builtin
        self.log.write((format % args + "\n").encode())
        self.log.flush()

    def answer(self, status, value):
        body = json.dumps({"value": value}).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)

    def fail(self, trouble):
        self.answer(ERROR_STATUS.get(trouble.error, 500),
                    {"error": trouble.error, "message": str(trouble), "stacktrace": ""})

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        text = self.rfile.read(length) if length else b""
        return json.loads(text) if text.strip() else {}

    def do_GET(self):  # pylint: disable=invalid-name
        self.handle_command("GET")

    def do_POST(self):  # pylint: disable=invalid-name
        self.handle_command("POST")

    def do_DELETE(self):  # pylint: disable=invalid-name
        self.handle_command("DELETE")

    def handle_command(self, method):
        with Handler.lock:
            self.handle_locked(method)

    def handle_locked(self, method):
        try:
            body = self.body()
            path = self.path.rstrip("/")
            if method == "GET" and path == "/status":
                ready = Handler.firefox is None
                self.answer(200, {"ready": ready,
                                  "message": "ready" if ready else "a session is running"})
            elif method == "POST" and path == "/session":
                self.new_session(body)
            else:
                self.pass_on(method, path, body)
        except Trouble as trouble:
            self.fail(trouble)
        except (OSError, ValueError) as error:
            self.fail(Trouble("unknown error", str(error)))

    def new_session(self, body):
        if Handler.firefox is not None:
            raise Trouble("session not created", "a session is running already")
        capabilities = merged(body.get("capabilities", {}))
        # Selenium asks for the debugger address of a CDP that Firefox no longer has.
        capabilities.pop("moz:debuggerAddress", None)
        Handler.firefox = Firefox(capabilities, self.log)
        self.answer(200, {"sessionId": Handler.firefox.id,
                          "capabilities": Handler.firefox.capabilities})

    def pass_on(self, method, path, body):
        for route_method, pattern, command in COMPILED:
            found = pattern.match(path)
            if found and route_method == method:
                break
        else:
            raise Trouble("unknown command", f"{method} {path}")
        firefox = Handler.firefox
        if firefox is None or found.group("s") != firefox.id:
            raise Trouble("invalid session id", f"no session {found.group('s')}")
        parameters = dict(body)
        names = found.groupdict()
        if "e" in names:
            # The element the command is about, or the one to search in.
            searching = command.startswith("WebDriver:FindElement")
            parameters["element" if searching else "id"] = names["e"]
        if "name" in names:
            parameters["propertyName" if command.endswith("CSSValue") else "name"] = names["name"]
        if command == "WebDriver:TakeScreenshot":
            parameters.update(full=False, hash=False)
        if command == "WebDriver:Navigate":
            firefox.navigate(parameters["url"])
            self.answer(200, None)
            return
        if command == "WebDriver:DeleteSession":
            Handler.firefox = None
            firefox.quit()
            self.answer(200, None)
            return
        self.answer(200, firefox.marionette.command(command, parameters))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--log-path")
    # As geckodriver takes it (Selenium gives it): the port of WebDriver BiDi, which this has not.
    parser.add_argument("--websocket-port", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    log = open(arguments.log_path, "ab") if arguments.log_path else sys.stderr.buffer
    Handler.log = log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", arguments.port), Handler)
    server.daemon_threads = True

    def stop(*_):
        firefox, Handler.firefox = Handler.firefox, None
        if firefox is not None:
            firefox.quit()
        sys.exit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        server.serve_forever()
    finally:
        stop()


if __name__ == "__main__":
    main()
