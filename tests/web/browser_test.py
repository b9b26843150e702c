#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a phone would, over the DevTools protocol.

Serves build/web on loopback, opens the page at a phone's size (390x844 points, three pixels a
point, touch) and checks: the first frame comes; the screenshot shows the farm; the page renders
at the capped pixel ratio; a touch drag moves the saucer (read from the run report the page
exposes); a level set in one load comes back after a reload, and after the browser was killed a
second after the change; no uncaught exception or abort reaches the console. Prints the figures
it measured (download size, first frame, frames per second over 10 s of autoplay) and closes with
"N passed, N failed". Python's standard library only; Debian's chromium, never a downloaded one.

Usage: tests/web/browser_test.py [build folder]   (exit 0 when every check passed)
"""
import base64
import functools
import gzip
import http.server
import json
import os
import pathlib
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
MAX_PIXEL_RATIO = 2  # the page caps the device pixel ratio here
DOWNLOAD_LIMIT = 3 * 1024 * 1024  # the page's four files, gzipped
FIRST_FRAME_TIMEOUT = 90  # seconds; SwiftShader on a busy machine is slow, and no pace is assumed
PAGE_FILES = ("index.html", "index.js", "index.wasm", "index.data")


# ---- A DevTools client on the standard library ----------------------------------------------

class WebSocket:
    """The client side of RFC 6455, enough for DevTools: text frames, masked, unfragmented sends."""

    def __init__(self, url):
        host_port, path = url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("DevTools closed the connection during the handshake")
            response += chunk
        head, self.buffer = response.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(f"DevTools refused the WebSocket: {head[:200]!r}")

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        if len(payload) < 126:
            header.append(0x80 | len(payload))
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ConnectionError("DevTools closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise ConnectionError("DevTools closed the WebSocket")
            if opcode == 0x9:  # ping: answer with its payload
                self.sock.sendall(bytes([0x8A, 0x80 | len(payload)]) + b"\0\0\0\0" + payload)
                continue
            if opcode in (0x1, 0x0):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Page:
    """One page target: commands by id, events kept for the checks. What went wrong in any load
    is kept in `history`, shared by the pages of a test."""

    def __init__(self, url, history):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []
        self.history = history

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def pump(self, seconds):
        """Takes in the events that arrive within the given time."""
        self.ws.sock.settimeout(0.2)
        end = time.monotonic() + seconds
        try:
            while time.monotonic() < end:
                try:
                    message = json.loads(self.ws.receive())
                except (socket.timeout, TimeoutError):
                    continue
                if "method" in message:
                    self.events.append(message)
        finally:
            self.ws.sock.settimeout(120)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def report(self):
        return json.loads(self.evaluate("Module.ccall('herdlift_state', 'string')"))

    def console_lines(self):
        lines = []
        for event in self.events:
            if event["method"] == "Runtime.consoleAPICalled":
                text = " ".join(str(arg.get("value", arg.get("description", ""))) for arg in event["params"]["args"])
                lines.append((event["params"]["type"], text))
            elif event["method"] == "Log.entryAdded":
                lines.append((event["params"]["entry"]["level"], event["params"]["entry"]["text"]))
        return lines

    def problems(self):
        """Uncaught exceptions and aborts, as the console showed them."""
        found = []
        for event in self.events:
            if event["method"] == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                found.append(details.get("exception", {}).get("description") or details.get("text"))
        for level, text in self.console_lines():
            if level in ("error", "warning") and ("Aborted" in text or "RuntimeError" in text or "abort(" in text):
                found.append(text)
        return found

    def wait_for_first_frame(self):
        end = time.monotonic() + FIRST_FRAME_TIMEOUT
        while time.monotonic() < end:
            if any("First frame after" in text for _, text in self.console_lines()):
                return True
            if self.problems():
                return False
            self.pump(0.25)
        return False

    def keep_history(self):
        self.history["problems"] += self.problems()
        # The driver's own notes on its speed (SwiftShader reading the canvas back for the
        # headless compositor) are no warning about the game's drawing.
        self.history["webgl"] += [text for _, text in self.console_lines()
                                  if "WebGL" in text and "GL Driver Message (OpenGL, Performance" not in text]
        self.events.clear()

    def close(self):
        self.keep_history()
        self.ws.close()


class Browser:
    """Debian's chromium, headless, on a profile folder that outlives a kill."""

    def __init__(self, profile):
        self.profile = profile
        executable = shutil.which("chromium") or shutil.which("chromium-headless-shell")
        if not executable:
            raise RuntimeError("no chromium: install the Debian package chromium")
        (profile / "DevToolsActivePort").unlink(missing_ok=True)
        arguments = [executable, "--headless", "--disable-gpu", "--enable-unsafe-swiftshader",
                     "--use-angle=swiftshader", f"--user-data-dir={profile}", "--remote-debugging-port=0",
                     "--remote-debugging-address=127.0.0.1", "--no-first-run", "--no-default-browser-check",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # chromium's sandbox refuses to run as root
        # A process group of its own, so that a kill takes its helpers along.
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = profile / "DevToolsActivePort"
        end = time.monotonic() + 60
        while not port_file.exists() or len(port_file.read_text().split("\n")) < 2:
            if self.process.poll() is not None or time.monotonic() > end:
                raise RuntimeError("chromium did not start its DevTools")
            time.sleep(0.1)
        self.port = int(port_file.read_text().split("\n")[0])

    def page(self, history):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as response:
            targets = json.load(response)
        target = next(t for t in targets if t["type"] == "page")
        page = Page(target["webSocketDebuggerUrl"], history)
        page.call("Runtime.enable")
        page.call("Log.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", **PHONE)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return page

    def kill(self):
        """As a phone kills a browser: no warning, nothing written on the way out."""
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.kill()


# ---- The page's server ----------------------------------------------------------------------

def serve(folder):
    handler = functools.partial(Quiet, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


# ---- Pictures -------------------------------------------------------------------------------

def png_pixels(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG, as DevTools writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, width, height, kind = 8, b"", 0, 0, 0
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if name == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), "unexpected PNG format"
        elif name == b"IDAT":
            chunks += body
        at += 12 + length
    channels = 4 if kind == 6 else 3
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def farm_in_picture(rows):
    """Why the picture is not the farm, or None: a farm is mostly grass, in many colours."""
    pixels = [pixel for row in rows[::4] for pixel in row[::4]]
    colours = {(r >> 3, g >> 3, b >> 3) for r, g, b in pixels}
    grass = sum(1 for r, g, b in pixels if g > r + 20 and g > b + 20) / len(pixels)
    commonest = max(sum(1 for p in pixels if p == c) for c in set(pixels[::97])) / len(pixels)
    if len(colours) < 40:
        return f"only {len(colours)} colours: blank or an error page"
    if commonest > 0.9:
        return f"one colour covers {commonest:.0%} of it"
    if grass < 0.25:
        return f"only {grass:.0%} of it is grass"
    return None


# ---- The checks -----------------------------------------------------------------------------

class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {name}" + (f" ({detail})" if detail else ""))
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""))
        return ok


def drag(page, start, end, steps=20):
    """One finger from start to end over about a second, then lifted."""
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": start[0], "y": start[1], "id": 1}])
    for step in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * step / steps
        y = start[1] + (end[1] - start[1]) * step / steps
        page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y, "id": 1}])
        page.pump(0.05)
    page.pump(0.5)  # held at the end: the saucer keeps flying
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def load(page, address):
    page.keep_history()
    page.call("Page.navigate", url=address)
    return page.wait_for_first_frame()


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    build = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build" / "web"
    missing = [name for name in PAGE_FILES if not (build / name).is_file()]
    if missing:
        print(f"no browser build in {build} (missing {', '.join(missing)}); ./test web builds it")
        print("0 passed, 1 failed")
        return 1
    checks = Checks()
    sizes = {name: len(gzip.compress((build / name).read_bytes(), 9)) for name in PAGE_FILES}
    total = sum(sizes.values())
    print("Download, gzipped: " + ", ".join(f"{name} {size / 1024:.0f} KB" for name, size in sizes.items()) +
          f"; {total / 1024 / 1024:.2f} MB in all")
    checks.check("the page's four files are under 3 MB gzipped", total < DOWNLOAD_LIMIT, f"{total / 1024 / 1024:.2f} MB")

    server = serve(build)
    address = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    work = pathlib.Path(tempfile.mkdtemp(prefix="herdlift-browser-"))
    history = {"problems": [], "webgl": []}
    browser = None
    try:
        browser = Browser(work / "profile")
        page = browser.page(history)

        # A fresh phone: the first frame, the picture, the pixels, a touch drag.
        started = load(page, f"{address}?arg=--level&arg=3")
        if checks.check("the first frame comes", started, "; ".join(page.problems())):
            first = page.evaluate("window.herdliftFirstFrameAt")
            game_ms = next(text for _, text in page.console_lines() if "First frame after" in text)
            print(f"First frame {first / 1000:.2f} s after the page began loading (the game's own line: {game_ms})")
            page.pump(1.0)
            # At one pixel a point: the picture to check, and the one kept in the build folder.
            clip = {"x": 0, "y": 0, "width": PHONE["width"], "height": PHONE["height"],
                    "scale": 1 / PHONE["deviceScaleFactor"]}
            shot = base64.b64decode(page.call("Page.captureScreenshot", format="png", clip=clip)["data"])
            (build / "phone.png").write_bytes(shot)
            width, height, rows = png_pixels(shot)
            problem = farm_in_picture(rows)
            checks.check("the screenshot shows the farm", problem is None, problem or f"{width}x{height}")
            canvas = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
            expected = [PHONE["width"] * MAX_PIXEL_RATIO, PHONE["height"] * MAX_PIXEL_RATIO]
            checks.check("the game renders at the pixel ratio, capped at 2", canvas == expected,
                         f"canvas {canvas[0]}x{canvas[1]}, expected {expected[0]}x{expected[1]}")
            before = page.report()["saucer"]["position"]
            drag(page, (195, 560), (195, 420))
            page.pump(0.5)
            after = page.report()["saucer"]["position"]
            moved = sum((a - b) ** 2 for a, b in zip(after, before)) ** 0.5
            checks.check("a touch drag moves the saucer", moved > 0.5, f"moved {moved:.2f} from {before} to {after}")

            # A reload: the level set in the first load comes back.
            restarted = load(page, address)
            level = page.report()["levelIndexRaw"] if restarted else None
            checks.check("a reload keeps the level set before it", level == 3, f"level {level}")

            # A change, then the browser killed a second later: the change is kept.
            changed = load(page, f"{address}?arg=--level&arg=5")
            page.pump(1.0)
            page.close()
            browser.kill()
            browser = Browser(work / "profile")
            page = browser.page(history)
            restarted = changed and load(page, address)
            level = page.report()["levelIndexRaw"] if restarted else None
            checks.check("a change survives the browser killed a second later", level == 5,
                         f"level {level}" if restarted else
                         "no first frame " + ("after the restart" if changed else "in the load that changed it") +
                         "; ".join(page.problems()))

            # The bot plays: frames a second over ten seconds.
            if load(page, f"{address}?arg=--autoplay"):
                frames = page.report()["frames"]
                page.pump(10.0)
                rate = (page.report()["frames"] - frames) / 10.0
                print(f"Frames per second over 10 s of autoplay: {rate:.1f}")
        page.close()
        checks.check("WebGL reports no warning", not history["webgl"], "; ".join(history["webgl"][:3]))
        checks.check("no uncaught exception or abort", not history["problems"], "; ".join(history["problems"][:3]))
    except (RuntimeError, ConnectionError, OSError, KeyError, StopIteration) as error:
        checks.check("the browser test runs to its end", False, f"{type(error).__name__}: {error}")
    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
