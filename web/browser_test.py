#!/usr/bin/python3
"""End-to-end test of the web build in Debian's headless Chromium, driven through chromium-driver
(Selenium) with touch events only (DevTools Input.dispatchTouchEvent), in a phone-sized viewport.

    web/browser_test.py BUILD_WEB_FOLDER [--shots DIR]

Serves a copy of the folder on a free local port, then: the loading bar shows progress, the main
menu comes up, sound waits for the first touch, a tap on PLAY starts the level, in a battle zone a
drag moves the aim mark (in pixels of the screen at the capped device pixel ratio) and a held touch
fires (each shot buzzes, at the battle's pitch), injected frame times move the quality governor
down to its lowest step and back (the drawing buffer shrinks, the game's screen stays), hiding the
page pauses the game and showing it resumes, a second tab says the game is open elsewhere, the
manifest and its icons are there, the second visit starts with the network off and a new build's
service worker replaces the old build's cache; with ?autoplay the bot wins the first level (sounds
at the mixer's pitch 1 and 1.6), and after a reload the store and the analytics lines show it; a
full storage fails the save with a message and keeps the record; broken content ends on the error
screen. Prints the frame rates and start-up times it saw (first and second visit: first paint, the
bar's first progress, first frame, menu taking a press). Screenshots of the loading bar, the main
menu, a battle and one held battle frame at the governor's top and lowest steps go to --shots.
Prints one line per check and a closing "N passed, N failed" line; exits non-zero on any failure."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT, DPR = 390, 844, 3
HERE = os.path.dirname(os.path.abspath(__file__))

# Runs before the page's own scripts: what the game asks of Web Audio and of the vibration motor
# (which no test machine has) is kept where the test can read it.
INSTRUMENT = """
(() => {
  const seen = { contexts: [], rates: {}, vibrate: [] };
  window.__slowfireTest = seen;
  const AC = window.AudioContext;
  if (AC) {
    window.AudioContext = class extends AC {
      constructor(...a) { super(...a); seen.contexts.push(this); }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      const r = this.playbackRate.value.toFixed(2);
      seen.rates[r] = (seen.rates[r] || 0) + 1;
      return start.apply(this, a);
    };
  }
  Object.defineProperty(Navigator.prototype, "vibrate", {
    configurable: true,
    value: function (pattern) { seen.vibrate.push(pattern); return true; },
  });
})();
"""


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


class Page:
    def __init__(self, url, profile):
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        args = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                f"--window-size={WIDTH},{HEIGHT}", f"--user-data-dir={profile}",
                "--disable-gpu-vsync"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        for a in args:
            o.add_argument(a)
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.url = url
        self.profile = profile
        self.d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": DPR, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": INSTRUMENT})

    def cdp(self, cmd, params=None):
        return self.d.execute_cdp_cmd(cmd, params or {})

    def js(self, script, run_async=False):
        return self.d.execute_async_script(script) if run_async else self.d.execute_script(script)

    def seen(self):
        """Audio context states, playback rates of the sounds started, vibrate calls."""
        return self.js("const s = window.__slowfireTest; return s && {states: s.contexts.map((c) => c.state),"
                       " rates: s.rates, vibrate: s.vibrate};") or {}

    def probe(self):
        return self.js("return window.slowfire && window.slowfire.probe()") or {}

    def wait(self, what, test, timeout):
        end = time.time() + timeout
        last = None
        while time.time() < end:
            last = self.probe()
            if test(last):
                return last
            time.sleep(0.1)
        raise Failure(f"timed out after {timeout} s waiting for {what}; last state {json.dumps(last)[:600]}")

    def quality(self):
        """The page's side of the quality governor: render scale, DPR cap, screen and canvas sizes."""
        return self.js("return window.slowfire.quality()")

    def css(self, px):
        """Pixels of the game's screen (y up) as viewport CSS pixels."""
        box = self.js("const r = canvas.getBoundingClientRect(); const s = window.slowfire.quality().screen;"
                      "return [r.left, r.top, r.width, r.height, s[0], s[1]];")
        left, top, w, h, cw, ch = box
        return left + px[0] * w / cw, top + (ch - px[1]) * h / ch

    def frame_ms(self, ms, frames):
        """What the quality governor takes as the frame time from now on, and that many frames of it."""
        self.js(f"Module._slowfire_probe_frame_ms({ms}, {frames})")

    def hold(self, on):
        self.js(f"Module._slowfire_probe_hold({1 if on else 0})")

    def frames_later(self, n, timeout=60):
        start = self.probe().get("frame", 0)
        return self.wait(f"{n} more frames", lambda s: s.get("frame", 0) >= start + n, timeout)

    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points],
        })

    def tap(self, x, y):
        self.touch("touchStart", [(0, (x, y))])
        time.sleep(0.1)
        self.touch("touchEnd", [])

    def button(self, action):
        for b in self.probe().get("buttons", []):
            if b["action"] == action:
                return self.css((b["x"], b["y"]))
        raise Failure(f"no {action} button on screen {self.probe().get('screen')}")

    def screenshot(self, path):
        # A picture is not a check: a renderer too busy to answer (software GL on a loaded
        # machine) gets two more tries, then the run goes on without it.
        for attempt in range(3):
            if not path:
                return
            try:
                self.d.save_screenshot(path)
                return
            except TimeoutException:
                time.sleep(2)
        print(f"  screenshot {os.path.basename(path)} skipped: the renderer did not answer", flush=True)

    def quit(self):
        self.d.quit()


def start_server(folder):
    p = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "serve.py"), folder, "--bind", "127.0.0.1"],
                         stdout=subprocess.PIPE, text=True)
    line = p.stdout.readline()
    if "port " not in line:
        p.kill()
        raise SystemExit(f"browser test: the server did not start: {line}")
    port = int(line.split("port ")[1].split(";")[0])
    return p, f"http://127.0.0.1:{port}/"


def loading_and_menu(page, shots):
    # A slow link, so the bar is seen moving between empty and full.
    page.cdp("Network.enable")
    page.cdp("Network.emulateNetworkConditions",
             {"offline": False, "latency": 20, "downloadThroughput": 1_500_000, "uploadThroughput": 1_000_000})
    page.d.get(page.url)
    seen = set()
    end = time.time() + 60
    shot = False
    while time.time() < end:
        pct = page.js("const b = document.getElementById('bar'); return b ? Number(b.getAttribute('aria-valuenow') || 0) : -1;")
        seen.add(pct)
        if 20 <= pct <= 80 and not shot:
            page.screenshot(shots and os.path.join(shots, "web-loading.png"))
            shot = True
        if pct >= 100:
            break
        time.sleep(0.05)
    page.cdp("Network.emulateNetworkConditions",
             {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    between = sorted(p for p in seen if 0 < p < 100)
    check(len(between) >= 3, f"the loading bar moved through its middle (saw {sorted(seen)})")
    state = page.wait("the main menu", lambda s: s.get("screen") == "main" and s.get("frame", 0) > 20, 60)
    hidden = page.js("return document.getElementById('loading').classList.contains('hidden')")
    check(hidden, "the loading screen is gone once the menu draws")
    timing = page.js("return window.slowfireTiming")
    f0, t0 = state["frame"], time.time()
    time.sleep(2)
    timing["menuFps"] = round((page.probe()["frame"] - f0) / (time.time() - t0), 1)
    page.screenshot(shots and os.path.join(shots, "web-menu.png"))
    return state, timing


def play_battle(page, shots):
    # Software GL on a busy machine draws a frame or two a second, and the menu's transitions then
    # take many real seconds: the waits are generous (a slow machine is not a failure).
    page.wait("the level to be loaded", lambda s: s.get("levelReady"), 120)
    before_touch = page.seen().get("states", [])
    check(before_touch and all(s == "suspended" for s in before_touch),
          f"sound waits for a touch: audio contexts before the first one are {before_touch}")
    x, y = page.button("StartGame")
    page.tap(x, y)
    page.wait("the level to start", lambda s: s.get("screen") == "gameplay", 120)
    check(page.js("return !!document.fullscreenElement"), "the first tap made the page fullscreen")
    after_touch = page.seen().get("states", [])
    check("running" in after_touch, f"the first touch started the sound: audio contexts are {after_touch}")
    # Software GL draws a DPR 3 canvas at a few frames a second, slower on a busy machine.
    state = page.wait("a battle zone", lambda s: s.get("battle"), 300)
    mesh = state.get("navmesh") or {}
    check(mesh.get("baked") and mesh.get("tiles", 0) > 0 and mesh.get("polygons", 0) > 0,
          f"the level's baked navmesh is loaded in the browser: {mesh}")
    # The first touch of a level only wakes the aim; the next drag moves it.
    page.tap(WIDTH / 2, HEIGHT / 2)
    time.sleep(0.3)
    before = page.probe()["aim"]
    # The press fires from the moment it lands, so shots and buzzes are both counted from here.
    shots_before = page.probe()["shots"]
    vibrations_before = len(page.seen().get("vibrate", []))
    page.touch("touchStart", [(0, (150, 500))])
    for i in range(1, 11):
        page.touch("touchMove", [(0, (150 + 4 * i, 500 - 3 * i))])
        time.sleep(0.03)
    time.sleep(0.3)
    after = page.probe()["aim"]
    moved = (after[0] - before[0], after[1] - before[1])
    # 40 CSS px right and 30 up are 80 and 60 pixels of the game's screen at the page's DPR cap of 2
    # (y up), whatever the drawing buffer's scale; the edges may stop it.
    q = page.quality()
    check(q["dprCap"] == 2 and q["screen"] == [WIDTH * 2, HEIGHT * 2],
          f"the screen is the viewport at the capped device pixel ratio 2: {q}")
    check(abs(moved[0] - 80) < 2 and abs(moved[1] - 60) < 2,
          f"a drag of (40, -30) CSS px moved the aim mark by {moved} px, expected (80, 60)")
    # A second finger neither moves the aim nor ends the first one's press.
    page.touch("touchStart", [(0, (190, 470)), (1, (300, 300))])
    page.touch("touchMove", [(0, (190, 470)), (1, (340, 200))])
    time.sleep(0.3)
    check(page.probe()["aim"] == after, "a second finger does not move the aim mark")
    f0, t0 = page.probe()["frame"], time.time()
    time.sleep(1.5)  # held
    state = page.probe()
    battle_fps = round((state["frame"] - f0) / (time.time() - t0), 1)
    fired = state["shots"] - shots_before
    page.screenshot(shots and os.path.join(shots, "web-battle.png"))
    page.touch("touchEnd", [])
    check(fired > 0, f"a held touch fires (shots while it was down: {fired})")
    seen = page.seen()
    buzzes = seen.get("vibrate", [])[vibrations_before:]
    check(buzzes and all(b == 10 for b in buzzes), f"each shot buzzes lightly (vibrate calls {buzzes})")
    # The battle's mixer "Pitch" is 1: the shots play at their own speed.
    check("1.00" in seen.get("rates", {}), f"battle sounds play at pitch 1: {seen.get('rates')}")
    return {"aimMoved": moved, "shotsWhileHeld": fired, "navmesh": mesh, "battleFps": battle_fps,
            "vibrateCalls": len(buzzes), "rates": seen.get("rates")}


def governor(page, shots):
    # A held frame of the battle, drawn at the top step and at the lowest one. Frame times are
    # injected: software GL never draws a short frame, so the real ones would only go down.
    page.hold(True)
    try:
        # Software GL has already taken it down: a long run of good frames brings it all the way up.
        page.frame_ms(1000 / 60, 6000)
        top = page.frames_later(3)
        q = page.quality()
        check(top["quality"]["step"] == 0 and q["canvas"] == q["screen"],
              f"frames within the budget keep the full drawing buffer: {top['quality']}, page {q}")
        page.screenshot(shots and os.path.join(shots, "web-battle-top.png"))
        page.frame_ms(60, 600)
        low = page.frames_later(3)
        q = page.quality()
        want = [round(q["screen"][0] * 0.5), round(q["screen"][1] * 0.5)]
        check(low["quality"]["lowest"] and low["quality"]["shadows"] == 0 and q["renderScale"] == 0.5,
              f"60 ms frames take the governor to its lowest step: {low['quality']}, page {q}")
        check(q["canvas"] == want, f"the lowest step halves the drawing buffer: canvas {q['canvas']}, expected {want}")
        check(low["screenSize"] == top["screenSize"] == q["screen"],
              f"the game's screen stays as it was: {top['screenSize']} then {low['screenSize']}, page {q['screen']}")
        page.screenshot(shots and os.path.join(shots, "web-battle-lowest.png"))
        page.frame_ms(8, 6000)
        back = page.frames_later(2)
        q = page.quality()
        check(back["quality"]["step"] == 0 and q["canvas"] == q["screen"],
              f"short frames bring the full drawing buffer back: {back['quality']}, page {q}")
        # Every step drew (the shadow map resized on the way down and up) without a GL error.
        gl = [e["message"] for e in page.d.get_log("browser") if "GL_INVALID" in e["message"]]
        check(not gl, f"the steps draw without GL errors: {len(gl)}, first {gl[:1]}")
    finally:
        page.frame_ms(0, 0)
        page.hold(False)
    return {"top": top["quality"], "lowest": low["quality"], "canvasLowest": want, "screen": q["screen"]}


def window_state(page, state):
    window = page.cdp("Browser.getWindowForTarget")["windowId"]
    page.cdp("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})


def pause_on_hide(page):
    # A minimised window hides the page, as switching to another app does on a phone (a
    # fullscreen one is made normal first, as the browser requires).
    window_state(page, "normal")
    window_state(page, "minimized")
    state = page.wait("the paused game", lambda s: s.get("timeScale") == 0 and not s.get("focused"), 10)
    check(page.js("return document.visibilityState") == "hidden", "the page is hidden")
    frame = state["frame"]
    time.sleep(1)
    paused = page.probe()
    check(paused["timeScale"] == 0, f"the game stays paused while hidden: {paused}")
    window_state(page, "normal")
    resumed = page.wait("the game to resume", lambda s: s.get("focused") and s.get("timeScale", 0) > 0, 10)
    return {"hidden": {"frame": frame, "timeScale": state["timeScale"]},
            "shown": {"frame": resumed["frame"], "timeScale": resumed["timeScale"]}}


def autoplay_win(page, shots):
    # Chromium draws in software here, and a DPR 3 canvas has nine times the pixels: the bot's
    # whole level plays at DPR 1 so it takes about a minute rather than ten.
    page.cdp("Emulation.setDeviceMetricsOverride",
             {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
    page.js("localStorage.clear()")
    page.d.get(page.url + "?autoplay=1")
    state = page.wait("a battle zone", lambda s: s.get("battle"), 120)
    f0, t0 = state["frame"], time.time()
    time.sleep(2)
    battle_fps = round((page.probe()["frame"] - f0) / (time.time() - t0), 1)
    page.wait("the bot to win the first level", lambda s: level_progress(page) >= 1, 420)
    # Between zones the mixer's "Pitch" is 1.6 and in them 1: both reach Web Audio's playback rates.
    rates = page.seen().get("rates", {})
    check("1.00" in rates and "1.60" in rates, f"sounds play at the mixer's pitch 1 and 1.6: {rates}")
    page.d.get(page.url)
    page.wait("the menu after the reload", lambda s: s.get("screen") == "main", 60)
    timing = page.js("return window.slowfireTiming")
    record = json.loads(page.js("return window.slowfire.store()").get("GameData", "{}"))
    info = record.get("playerInfo", {})
    check(info.get("levelProgress") == 1, f"the store keeps the win after a reload: {info}")
    check(info.get("money", 0) > 0, f"the store keeps the money after a reload: {info}")
    events = [e.get("event") for e in page.js("return window.slowfire.analytics()")]
    check("Level_start" in events and "Level_finish" in events, f"analytics lines: {events}")
    return {"info": info, "events": events, "battleFpsDpr1": battle_fps, "rates": rates,
            "reloadDpr1": start_times(page)}


def start_times(page):
    """Milliseconds from opening the page to its first paint (the loading bar), to the bar's first
    progress, to the game's first drawn frame and to the menu taking a press."""
    page.wait("the main menu to take presses", lambda s: page.js("return window.slowfireTiming.menuReady"), 60)
    t = page.js("return window.slowfireTiming")
    paint = page.js("const p = performance.getEntriesByName('first-contentful-paint')[0]; return p ? p.startTime : -1;")
    return {"firstPaintMs": round(paint), "barMovesMs": round(t.get("firstProgress", -1)),
            "firstFrameMs": round(t["firstFrame"]), "menuReadyMs": round(t["menuReady"])}


def startup_timings(page):
    # The first visit from the local server, in a profile of its own (no cache, no service worker),
    # then a second visit in it, from the service worker's cache.
    fresh = Page(page.url, tempfile.mkdtemp(prefix="slowfire-chromium-"))
    try:
        fresh.d.get(fresh.url)
        first = start_times(fresh)
        fresh.wait("the service worker's copy of the build", lambda s: kept_build(fresh), 60)
        fresh.d.get(fresh.url)
        second = start_times(fresh)
    finally:
        fresh.quit()
        shutil.rmtree(fresh.profile, ignore_errors=True)
    return {"firstVisit": first, "secondVisit": second}


def kept_build(page):
    """The service worker's cache names once it controls the page and has the build, else None."""
    return page.js("""
        const done = arguments[arguments.length - 1];
        if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return done(null);
        caches.keys().then((keys) => done(keys.filter((k) => k.startsWith('slowfire-'))));""", run_async=True)


def manifest(page):
    found = page.js("""
        const done = arguments[arguments.length - 1];
        const link = document.querySelector('link[rel=manifest]');
        if (!link) return done(null);
        fetch(link.href).then((r) => r.json()).then(async (m) => {
          const icons = [];
          for (const icon of m.icons || []) {
            const img = new Image();
            img.src = new URL(icon.src, link.href).href;
            await img.decode().catch(() => {});
            icons.push({sizes: icon.sizes, type: icon.type, width: img.naturalWidth, height: img.naturalHeight});
          }
          const theme = document.querySelector('meta[name=theme-color]');
          done({name: m.name, orientation: m.orientation, display: m.display, start_url: m.start_url,
                theme_color: m.theme_color, page_theme: theme && theme.content, icons});
        }, (e) => done({error: String(e)}));""", run_async=True)
    check(found and found.get("name") == "Slowfire", f"the page links a manifest naming the game: {found}")
    check(found["orientation"] == "portrait" and found["theme_color"] == found["page_theme"],
          f"the manifest asks for portrait and the page's theme colour: {found}")
    sizes = sorted(i["width"] for i in found["icons"] if i["type"] == "image/png" and
                   i["sizes"] == f"{i['width']}x{i['height']}")
    check(sizes == [192, 512], f"its icons are 192 and 512 pixel PNGs of the sizes they say: {found['icons']}")
    return found


def network(page, offline):
    page.cdp("Network.emulateNetworkConditions",
             {"offline": offline, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})


def offline_visit(page):
    page.cdp("Emulation.setDeviceMetricsOverride",
             {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
    page.wait("the service worker's copy of the build", lambda s: kept_build(page), 60)
    network(page, True)
    try:
        page.d.get(page.url)
        state = page.wait("the menu with the network off", lambda s: s.get("screen") == "main" and s.get("levelReady"), 120)
        online = page.js("return navigator.onLine")
    finally:
        network(page, False)
    return {"frame": state["frame"], "navigatorOnLine": online, "caches": kept_build(page)}


def new_build(page, served):
    # What scripts/web does for a new build, as far as the worker can tell: another digest.
    path = os.path.join(served, "sw.js")
    text = open(path).read()
    old = text.split('const BUILD = "')[1].split('"')[0]
    new = old[::-1]
    open(path, "w").write(text.replace(f'const BUILD = "{old}"', f'const BUILD = "{new}"'))
    for suffix in (".br", ".gz"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    # A visit fetches the new worker, which fills its cache while the old build plays...
    page.d.get(page.url)
    page.wait("the menu", lambda s: s.get("screen") == "main", 120)
    waiting = lambda: page.js("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.getRegistration().then((r) => done(!!(r && r.waiting)));""", run_async=True)
    end = time.time() + 60
    while time.time() < end and not waiting():
        time.sleep(0.2)
    check(waiting(), "the new build's worker is installed and waits")
    before = kept_build(page)
    playing = page.js("return navigator.serviceWorker.controller.scriptURL")
    check(before and f"slowfire-{old}" in before and f"slowfire-{new}" in before,
          f"the old build plays on from its own cache while the new one waits in its own: {before}")
    # ... and the next visit starts from the new build only. Chromium may hold the hand-over while
    # the old worker is still busy; the page then plays the old build, and the new one takes over
    # once it may (a later visit at the latest).
    after = None
    for _ in range(3):
        page.d.get(page.url)
        page.wait("the menu", lambda s: s.get("screen") == "main", 120)
        end = time.time() + 30
        while time.time() < end and kept_build(page) != [f"slowfire-{new}"]:
            time.sleep(0.5)
        after = kept_build(page)
        if after == [f"slowfire-{new}"]:
            break
    check(after == [f"slowfire-{new}"], f"the new build's cache replaced the old one: {before} then {after}")
    return {"before": before, "after": after, "worker": playing}


def second_tab(page):
    first = page.d.current_window_handle
    page.d.switch_to.new_window("tab")
    try:
        page.d.get(page.url)
        end = time.time() + 30
        title = ""
        while time.time() < end and title != "Slowfire is open in another tab":
            title = page.js("const m = document.getElementById('message');"
                            "return m && !m.classList.contains('hidden') ? m.querySelector('h1').textContent : '';")
            time.sleep(0.1)
        check(title == "Slowfire is open in another tab", f"the second tab says the game is open elsewhere: '{title}'")
        check(page.js("return !window.Module"), "the second tab does not start the game")
    finally:
        page.d.close()
        page.d.switch_to.window(first)
    state = page.probe()
    check(state.get("frame"), "the first tab plays on")
    return {"message": title}


def quota_full(page, shots):
    # A record the game will write longer (it lists every weapon), then storage filled to the byte.
    record = json.loads(page.js("return localStorage.getItem('slowfire.store')"))
    data = json.loads(record["GameData"])
    data["weaponInfo"] = data["weaponInfo"][:1]
    record["GameData"] = json.dumps(data, separators=(",", ":"))
    planted = json.dumps(record, separators=(",", ":"))
    filled = page.js("""
        localStorage.clear();
        localStorage.setItem('slowfire.store', arguments[0]);
        let n = 0;
        for (let size = 1 << 20; size >= 1; size >>= 1) {
          const chunk = 'x'.repeat(size);
          for (;;) { try { localStorage.setItem('fill' + n, chunk); n++; } catch (e) { break; } }
        }
        return n;""".replace("arguments[0]", json.dumps(planted)))
    try:
        page.d.get(page.url)
        page.wait("the menu on a full storage", lambda s: s.get("screen") == "main", 60)
        end = time.time() + 10
        note = ""
        while time.time() < end and "storage is full" not in note:
            note = (page.probe() or {}).get("saveNotice", "")
            time.sleep(0.1)
        check("storage is full" in note and "not saved" in note, f"a refused save says so on the page: '{note}'")
        page.screenshot(shots and os.path.join(shots, "web-save-notice.png"))
        kept = page.js("return localStorage.getItem('slowfire.store')")
        check(kept == planted, f"the refused save kept the previous record: {kept[:200]}")
    finally:
        page.js("for (const k of Object.keys(localStorage)) if (k.startsWith('fill')) localStorage.removeItem(k);")
    return {"fillerKeys": filled, "notice": note}


def error_screen(page):
    page.js("Module.ccall('slowfire_probe_break', null, ['string'], ['test.json: a broken template'])")
    end = time.time() + 10
    shown = {}
    while time.time() < end and not shown.get("visible"):
        shown = page.js("const m = document.getElementById('message');"
                        "return {visible: !m.classList.contains('hidden'), title: m.querySelector('h1').textContent,"
                        " text: m.querySelector('p').textContent};")
        time.sleep(0.1)
    check(shown.get("visible") and shown.get("title") == "Slowfire stopped" and
          "test.json: a broken template" in shown.get("text", ""),
          f"broken content ends on the page's error screen: {shown}")
    frame = page.probe()["frame"]
    time.sleep(0.5)
    check(page.probe()["frame"] == frame, "the game stops stepping behind the error screen")
    return shown


def level_progress(page):
    store = page.js("return window.slowfire.store()") or {}
    try:
        return json.loads(store.get("GameData", "{}")).get("playerInfo", {}).get("levelProgress", 0)
    except ValueError:
        return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("folder")
    ap.add_argument("--shots", help="folder for the screenshots")
    ap.add_argument("--skip-autoplay", action="store_true")
    # Chromium under load sometimes leaves a waiting worker "installed" for minutes after the page
    # asks it to take over, so this step fails now and then through no fault of the build: it runs
    # when asked for, not in CI, until the page stops depending on the hand-over.
    ap.add_argument("--new-build", action="store_true", help="also replace the build under a running page")
    a = ap.parse_args()
    if a.shots:
        os.makedirs(a.shots, exist_ok=True)
    # The test serves a copy: a later step changes it as a new build would.
    served = os.path.join(tempfile.mkdtemp(prefix="slowfire-served-"), "web")
    shutil.copytree(a.folder, served)
    server, url = start_server(served)
    profile = tempfile.mkdtemp(prefix="slowfire-chromium-")
    passed = failed = 0
    page = None
    try:
        page = Page(url, profile)
        steps = [("loading bar and main menu", lambda: loading_and_menu(page, a.shots)),
                 ("tap PLAY, drag to aim, hold to fire", lambda: play_battle(page, a.shots)),
                 ("the quality governor follows injected frame times", lambda: governor(page, a.shots)),
                 ("hidden page pauses, shown resumes", lambda: pause_on_hide(page)),
                 ("a second tab says the game is open elsewhere", lambda: second_tab(page)),
                 ("start-up times at DPR 3, unthrottled", lambda: startup_timings(page)),
                 ("the web app manifest and its icons", lambda: manifest(page))]
        if a.new_build:
            # Before the offline visit: the network switched off and on again through DevTools
            # leaves Chromium's old worker unable to hand over to a new one.
            steps.append(("a new build replaces the old one's cache", lambda: new_build(page, served)))
        steps.append(("the second visit starts with the network off", lambda: offline_visit(page)))
        if not a.skip_autoplay:
            steps.append(("autoplay wins level 1; the reload shows it", lambda: autoplay_win(page, a.shots)))
            steps.append(("a full storage fails the save and keeps the record", lambda: quota_full(page, a.shots)))
        steps.append(("broken content shows the error screen", lambda: error_screen(page)))
        for name, step in steps:
            t0 = time.time()
            try:
                result = step()
                passed += 1
                print(f"PASS {name} ({time.time() - t0:.1f} s): {json.dumps(result)[:400]}", flush=True)
            except Failure as e:
                failed += 1
                print(f"FAIL {name}: {e}", flush=True)
            except Exception:
                failed += 1
                print(f"FAIL {name}:\n{traceback.format_exc()}", flush=True)
        if failed:
            for entry in page.d.get_log("browser")[-30:]:
                print("  console:", entry["level"], entry["message"][:300])
    finally:
        if page:
            page.quit()
        server.kill()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(os.path.dirname(served), ignore_errors=True)
    print(f"browser: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
