// The web build played in headless Chromium: the page from a loopback server, scripts
// through ?script=NAME, the saved game across a reload, the mission drawn, and a tap on the
// canvas through the game's hit test.
//
//   node --test tests/web/      (after make web; RR_CHROMIUM names another browser)

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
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
