// The web build played in headless Chromium: the page from a loopback server, scripts
// through ?script=NAME, the saved game across a reload, the mission drawn, and a tap on the
// canvas through the game's hit test.
//
//   node --test tests/web/      (after make web; RR_CHROMIUM names another browser)

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdir, readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const page_dir = path.join(root, "build/web");
// Scripts beside the page: this folder's, then the end-to-end tests'.
const script_dirs = [here, path.join(root, "tests/e2e")];

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".play": "text/plain",
};

let server, base, browser;
// Answers of the test's own, by path, before the files: [status, type, body]; and the
// paths asked for.
const routes = new Map();
const asked = [];

function find_browser() {
  if (process.env.RR_CHROMIUM) return process.env.RR_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error("no chromium on PATH (scripts/install-deps.sh web installs it)");
}

before(async () => {
  assert.ok(existsSync(path.join(page_dir, "robot-rescue.wasm")), "build/web is missing: make web");
  server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    asked.push("/" + name);
    if (routes.has("/" + name)) {
      const [status, type, body] = routes.get("/" + name);
      res.writeHead(status, { "Content-Type": type }).end(body);
      return;
    }
    const dirs = name.endsWith(".play") ? script_dirs : [page_dir];
    for (const dir of dirs) {
      const file = path.join(dir, name);
      if (!file.startsWith(dir + path.sep)) break;
      try {
        const body = await readFile(file);
        res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
        res.end(body);
        return;
      } catch { /* next folder */ }
    }
    res.writeHead(404).end("not found");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: find_browser(),
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-networking", "--disable-component-update", "--no-first-run",
           "--disable-sync"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of its own (its own saved game), with what the game printed kept for a failure.
async function open_page(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...options });
  // Chromium draws the mission in software here: on a busy two-core machine one frame can
  // hold the page's thread long enough that a key press waits past Playwright's 30 s.
  context.setDefaultTimeout(120_000);
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("page error: " + e.message));
  page.game_output = () => lines.slice(-40).join("\n");
  return { context, page };
}

// Plays a script through the page and gives the runner's closing line from the title
// and from the element `result`.
async function play(page, name) {
  await page.goto(`${base}?script=${name}`);
  await page.waitForFunction(() => document.getElementById("result").textContent !== "", null,
                             { timeout: 120_000 });
  const shown = await page.textContent("#result");
  assert.equal(await page.title(), shown, "the title and the element say the same");
  return shown;
}

test("the first rescue plays to its win, and the unlocked level survives a reload", async () => {
  const { context, page } = await open_page();
  try {
    assert.equal(await play(page, "stick-rescue.play"), "1 passed, 0 failed", page.game_output());
    // The same page again: the progress comes back from the browser's storage.
    assert.equal(await play(page, "unlocked-level.play"), "1 passed, 0 failed", page.game_output());
  } finally {
    await context.close();
  }
  // Without the rescue before it the level is locked: the check above needs the save.
  const fresh = await open_page();
  try {
    assert.equal(await play(fresh.page, "unlocked-level.play"), "0 passed, 1 failed");
  } finally {
    await fresh.context.close();
  }
});

test("a script the page cannot fetch fails with the runner's line", async () => {
  const { context, page } = await open_page();
  try {
    assert.equal(await play(page, "no-such-script.play"), "0 passed, 1 failed");
    assert.match(page.game_output(), /cannot fetch the script "no-such-script.play": HTTP 404/);
  } finally {
    await context.close();
  }
});

// The share of the picture's most common colour and the number of colours in it (to 5
// bits a channel), read back by the page from the PNG.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = ((px[i] >> 3) << 10) | ((px[i + 1] >> 3) << 5) | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return { distinct: counts.size, top: Math.max(...counts.values()) / (px.length / 4) };
  }, png.toString("base64"));
}

test("the mission is drawn on the canvas", async () => {
  const { context, page } = await open_page();
  try {
    assert.equal(await play(page, "mission-view.play"), "1 passed, 0 failed", page.game_output());
    const shot = await page.locator("#canvas").screenshot();
    const { distinct, top } = await colours(page, shot);
    // The ground, the town, the robot, the car and the controls: many colours, and the
    // ground (the largest) leaves much of the picture to the rest.
    assert.ok(distinct > 200, `only ${distinct} colours in the mission`);
    assert.ok(top < 0.8, `one colour fills ${(top * 100).toFixed(0)}% of the mission`);
  } finally {
    await context.close();
  }
});

// A script returns to the browser between slices of frames, so the canvas shows the game
// while it plays, not only once it has ended.
test("the canvas shows the game while a script is still playing", async () => {
  const { context, page } = await open_page();
  try {
    await page.goto(`${base}?script=long-wait.play`);
    let drawn;
    for (const until = Date.now() + 60_000; !drawn && Date.now() < until;) {
      const shot = await page.locator("#canvas").screenshot();
      const { distinct, top } = await colours(page, shot);
      if (distinct > 30 && top < 0.9) drawn = { distinct, top };
      else await page.waitForTimeout(250);
    }
    assert.equal(await page.textContent("#result"), "", "the script is still playing");
    assert.equal(await page.title(), "Robot Rescue");
    assert.ok(drawn, "no drawn game on the canvas within 60 s:\n" + page.game_output());
  } finally {
    await context.close();
  }
});

// The game's parameter document through the browser's fetch, from a loopback address given
// to the page: the campaign it names is the one the game takes.
test("the page fetches the remote parameters from the address it is given, and uses them", async () => {
  routes.set("/remote/config.json", [200, "application/json",
                                     JSON.stringify({ parameters: { KRT517_current_campaign: "LOOP01" } })]);
  const { context, page } = await open_page();
  try {
    await page.goto(`${base}?remote-config=${encodeURIComponent(base + "remote/config.json")}`);
    await page.waitForFunction(() => Module.rrFirstFrameAt !== undefined, null, { timeout: 60_000 });
    await page.waitForEvent("console", { predicate: (m) => m.text().includes("RemoteValuesgettingItem  :LOOP01"),
                                         timeout: 30_000 });
    assert.ok(asked.includes("/remote/config.json"));
    assert.doesNotMatch(page.game_output(), /RemoteValuesgettingItem {2}:RRX101/);
  } finally {
    await context.close();
  }
});

// A server that answers an error, and an address where nothing answers: the game says why
// in its log and goes on to the main menu with what it ships.
test("a failing or silent parameter server gets a log line and the game goes on", async () => {
  routes.set("/remote/broken.json", [500, "text/plain", "down for maintenance"]);
  const closed = createServer();
  await new Promise((resolve) => closed.listen(0, "127.0.0.1", resolve));
  const nobody = `http://127.0.0.1:${closed.address().port}/config.json`;
  await new Promise((resolve) => closed.close(resolve));
  for (const [link, why] of [[base + "remote/broken.json", /failed: HTTP 500/],
                             [nobody, /failed: /]]) {
    const { context, page } = await open_page();
    try {
      await page.goto(`${base}?remote-config=${encodeURIComponent(link)}`);
      const line = await page.waitForEvent("console", {
        predicate: (m) => m.text().includes(`remote config: fetching ${link} failed`), timeout: 60_000 });
      assert.match(line.text(), why);
      await page.click("#console-toggle");
      await console_line(page, "wait 7");
      await console_line(page, "ads close");
      const screen = await console_line(page, "look");
      assert.match(screen, /scene "MainMenu"/, page.game_output());
    } finally {
      await context.close();
    }
  }
});

// A line through the page's console panel; what the game answered.
async function console_line(page, line) {
  const log = page.locator("#console-log");
  const before = (await log.textContent()).length;
  await page.fill("#console-line", line);
  await page.press("#console-line", "Enter");
  return (await log.textContent()).slice(before);
}

test("a tap on the main menu's Play through the canvas opens the vehicle selection", async () => {
  const { context, page } = await open_page({ hasTouch: true });
  try {
    await page.goto(base);
    await page.waitForFunction(() => Module.rrFirstFrameAt !== undefined, null, { timeout: 60_000 });
    const first_frame_ms = await page.evaluate(() => Module.rrFirstFrameAt);
    console.log(`first frame ${first_frame_ms.toFixed(0)} ms after the page began loading`);
    await page.click("#console-toggle");
    // Past the splash, and the app-open ad closed.
    await console_line(page, "wait 7");
    await console_line(page, "ads close");
    const menu = await console_line(page, "look");
    assert.match(menu, /MainMenu/, menu);
    const rect = menu.match(/\bPlay\b[^\n]*?rect (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)/);
    assert.ok(rect, "the main menu shows Play:\n" + menu);
    await page.click("#console-toggle");
    const [left, bottom, w, h] = rect.slice(1).map(Number);
    const box = await page.locator("#canvas").boundingBox();
    const x = box.x + ((left + w / 2) / 1280) * box.width;
    const y = box.y + ((720 - (bottom + h / 2)) / 720) * box.height;
    await page.touchscreen.tap(x, y);
    // A few of the page's own frames, then the game says where it is.
    await page.waitForTimeout(500);
    await page.click("#console-toggle");
    const after = await console_line(page, "look");
    assert.match(after.split("\n")[1] || "", /GunSelection/, after);
  } finally {
    await context.close();
  }
});

test("the main menu's RATE opens the store's page in a new tab", async () => {
  const { context, page } = await open_page();
  try {
    // The store is not reachable from here: the browser gets a page of ours for it.
    await context.route("https://play.google.com/**", (r) => r.fulfill({ body: "the store" }));
    await page.goto(base);
    await page.waitForFunction(() => Module.rrFirstFrameAt !== undefined, null, { timeout: 60_000 });
    await page.click("#console-toggle");
    for (const line of ["wait 7", "ads close", "frames 2", "ads close", "frames 2"])
      await console_line(page, line);
    const [tab] = await Promise.all([context.waitForEvent("page"), console_line(page, "tap RATE")]);
    await tab.waitForLoadState();
    assert.equal(tab.url(), "https://play.google.com/store/apps/details?id=com.robotrescue.game");
    assert.equal(await tab.evaluate(() => window.opener), null, "the tab cannot reach the game");
  } finally {
    await context.close();
  }
});

test("W walks the robot north, as in the window", async () => {
  const { context, page } = await open_page();
  try {
    await page.goto(base);
    await page.waitForFunction(() => Module.rrFirstFrameAt !== undefined, null, { timeout: 60_000 });
    await page.click("#console-toggle");
    for (const line of ["set-pref Mode int 1", "set-pref Clevels int 0", "load GamePlay",
                        "wait-until active chatting 5", "wait 7", "ads close", "frames 2",
                        "tap offPanal", "tap tutorials[0]/OffTutorial", "frames 2"])
      await console_line(page, line);
    const z = async () => {
      const at = (await console_line(page, "where Robot")).match(/at \((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)/);
      assert.ok(at, "where Robot answers with a position");
      return Number(at[3]);
    };
    const start = await z();
    await page.click("#console-toggle");  // the panel closed: the keys are the game's again
    await page.keyboard.down("KeyW");
    await page.waitForTimeout(1000);
    await page.keyboard.up("KeyW");
    await page.click("#console-toggle");
    const walked = (await z()) - start;
    // 4 m a second; the page's frames in a headless browser come less evenly than that.
    assert.ok(walked > 1, `the robot walked ${walked.toFixed(2)} m north`);
  } finally {
    await context.close();
  }
});

// ---- A player's way through the page: only taps on the canvas and keys move the game;
// the console only tells where the buttons are. A picture of every screen goes to
// build/web-shots/ (to look at), and each must be drawn.
const shots_dir = path.join(root, "build/web-shots");
await mkdir(shots_dir, { recursive: true });

async function look(page) {
  await page.click("#console-toggle");
  const text = await console_line(page, "look");
  await page.click("#console-toggle");
  return text;
}

// Where the screen shows the button NAME (the last part of its path), in reference pixels
// with the origin at the bottom left; `within` names the object whose part it is.
function button_rect(screen, name, within) {
  let lines = screen.split("\n");
  if (within) {
    const at = lines.findIndex((l) => new RegExp(`^\\s*(#\\d+ )?${within}(?=\\s|$)`).test(l));
    assert.ok(at >= 0, `no ${within} on the screen:\n${screen}`);
    lines = lines.slice(at);
  }
  const escaped = name.replace(/[[\]().]/g, "\\$&");
  const line = lines.find((l) => new RegExp(`^\\s*#\\d+ ${escaped}  button`).test(l));
  assert.ok(line, `no button ${name} on the screen:\n${screen}`);
  assert.match(line, /button interactable/, `${name} cannot be tapped:\n${line}`);
  assert.doesNotMatch(line, /covered by/, `${name} is covered:\n${line}`);
  return line.match(/rect (-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)/).slice(1).map(Number);
}

async function tap_button(page, screen, name, within) {
  const [left, bottom, w, h] = button_rect(screen, name, within);
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + ((left + w / 2) / 1280) * box.width,
                             box.y + ((720 - (bottom + h / 2)) / 720) * box.height);
  await page.waitForTimeout(300);  // a few of the page's frames
}

// The screen once the scene is NAME and `ready` holds, within `seconds`; an ad that comes
// up meanwhile is closed with its Close button, as a player would.
async function screen_of(page, scene, seconds, ready = () => true) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const screen = await look(page);
    if (/^ad on screen:/m.test(screen)) {
      await tap_button(page, screen, "Close", "HouseAd");
      continue;
    }
    if (screen.includes(`scene "${scene}"`) && ready(screen)) return screen;
    assert.ok(Date.now() < until, `no ${scene} after ${seconds} s:\n${screen}`);
    await page.waitForTimeout(500);
  }
}

// A predicate on a screen: the button can be tapped (no loading screen or ad covers it).
const tappable = (name) => (screen) =>
  new RegExp(`#\\d+ ${name.replace(/[[\]().]/g, "\\$&")}  button interactable(?!.*covered by)`).test(screen);

async function picture(page, name) {
  const shot = await page.locator("#canvas").screenshot({ path: path.join(shots_dir, name + ".png") });
  const { distinct, top } = await colours(page, shot);
  assert.ok(distinct > 30 && top < 0.9, `${name}: ${distinct} colours, one fills ${(top * 100).toFixed(0)}%`);
}

test("a player goes from the splash to a mission and back to the menu", async () => {
  const { context, page } = await open_page({ hasTouch: true });
  try {
    await context.route("https://**", (r) => r.fulfill({ body: "a page elsewhere" }));
    await page.goto(base);
    await page.waitForFunction(() => Module.rrFirstFrameAt !== undefined, null, { timeout: 60_000 });
    let screen = await screen_of(page, "Splash", 5);
    // The privacy text is deciphered (with the page's own crypto) and shown.
    assert.match(screen, /view {2}text "Robot Rescue — Privacy Policy\\n/, screen);
    await picture(page, "01-splash");

    screen = await screen_of(page, "MainMenu", 30, tappable("PRIVACY"));
    await picture(page, "02-main-menu");
    // The privacy notice: its page in a new tab, the text on the menu, and a way back.
    const [tab] = await Promise.all([context.waitForEvent("page"), tap_button(page, screen, "PRIVACY")]);
    await tab.close();
    screen = await screen_of(page, "MainMenu", 10, (s) => /PrivacyPolicy  image/.test(s) && tappable("Close")(s));
    await picture(page, "03-privacy");
    await tap_button(page, screen, "Close", "PrivacyPolicy");

    // The menus to the mission: [scene, seconds to wait for the button, button, picture].
    for (const [scene, seconds, button, shot] of [
      ["MainMenu", 10, "Play"],
      ["GunSelection", 20, "gotomap", "04-vehicle-selection"],
      ["LEVEL", 20, "Mission(1)", "05-mode-selection"],
      ["LEVEL", 10, "levels[0]", "06-level-selection"],
      ["LEVEL", 10, "StartGamePlay"],
    ]) {
      screen = await screen_of(page, scene, seconds, tappable(button));
      if (shot) await picture(page, shot);
      await tap_button(page, screen, button);
    }

    // After the mission's opening scene: some 15 s of game time, and on a busy machine with
    // software drawing the page's frames come so slowly that the game runs behind real time.
    screen = await screen_of(page, "GamePlay", 300, tappable("offPanal"));
    await picture(page, "07-mission-briefing");
    await tap_button(page, screen, "offPanal");
    screen = await screen_of(page, "GamePlay", 30, tappable("OffTutorial"));
    await tap_button(page, screen, "OffTutorial", "tutorials\\[0\\]");
    // The robot walks on the keyboard's W.
    await page.keyboard.down("KeyW");
    await page.waitForTimeout(1000);
    await page.keyboard.up("KeyW");
    screen = await screen_of(page, "GamePlay", 30, tappable("PAUSE"));
    await picture(page, "08-mission");

    await tap_button(page, screen, "PAUSE");
    screen = await screen_of(page, "GamePlay", 10, tappable("HOME"));
    assert.match(screen, /text "Paused"/, screen);
    await picture(page, "09-paused");
    await tap_button(page, screen, "HOME");
    screen = await screen_of(page, "MainMenu", 20, tappable("Play"));
    await picture(page, "10-back-at-the-menu");
    button_rect(screen, "Play");  // and the menu plays again
  } finally {
    await context.close();
  }
});
