// The page around the game: its data folder on IndexedDB, the script `?script=NAME`
// names, the console panel, and the notes the game sends (first frame, end).
(function () {
  "use strict";
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const logBox = document.getElementById("console-log");
  const lineBox = document.getElementById("console-line");
  const panel = document.getElementById("console");

  function panelWrite(text) {
    if (!logBox) return;
    logBox.textContent += text + "\n";
    if (logBox.textContent.length > 200000) logBox.textContent = logBox.textContent.slice(-100000);
    logBox.scrollTop = logBox.scrollHeight;
  }
  Module.print = function (text) { console.log(text); panelWrite(text); };
  Module.printErr = function (text) { console.error(text); panelWrite(text); };
  Module.setStatus = function (text) { if (status) status.textContent = text; };
  Module.arguments = Module.arguments || [];

  // ---- The data folder: loaded from IndexedDB before the game starts, stored again
  // 250 ms after a write (so within a second of it), and when the page is hidden.
  let storing = false, again = false, timer = null, waiting = [];
  function store() {
    timer = null;
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, function (err) {
      storing = false;
      if (err) console.error("robot-rescue: storing the data folder failed:", err);
      Module.rrStoredAt = Date.now();
      if (again) { again = false; store(); return; }
      const done = waiting; waiting = [];
      done.forEach(function (fn) { fn(); });
    });
  }
  Module.rrStoreWritten = function () { if (!timer) timer = setTimeout(store, 250); };
  Module.rrStoreNow = function (then) {
    if (then) waiting.push(then);
    if (timer) { clearTimeout(timer); timer = null; }
    store();
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.rrStoreNow) Module.rrStoreNow();
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("rr-data");
    FS.syncfs(true, function (err) {
      if (err) console.error("robot-rescue: the saved game could not be read:", err);
      removeRunDependency("rr-data");
    });
    // `?remote-config=LINK`: the game's parameter document from there (through the
    // browser's fetch, so the server must allow this page's origin).
    const remote = params.get("remote-config");
    if (remote) Module.arguments.push("--remote-config", remote);
    const script = params.get("script");
    if (script !== null) {
      // A file beside the page, by its name only.
      const name = script.split("/").pop();
      const path = "/scripts/" + (name || "unnamed.play");
      Module.arguments.push("--script", path);
      if (!/^[A-Za-z0-9._-]+$/.test(script)) {
        console.error("robot-rescue: \"" + script + "\" is not the name of a script beside the page");
        return;
      }
      addRunDependency("rr-script");
      fetch(script).then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      }).then(function (text) {
        FS.mkdirTree("/scripts");
        FS.writeFile(path, text);
      }).catch(function (e) {
        console.error("robot-rescue: cannot fetch the script \"" + script + "\": " + e.message);
      }).finally(function () { removeRunDependency("rr-script"); });
    }
  });

  Module.rrFirstFrame = function () {
    Module.rrFirstFrameAt = performance.now();
    if (status) status.textContent = "";
  };
  Module.rrGameEnded = function () {
    if (status) status.textContent = "The game has ended. Reload the page to play again.";
  };
  Module.onRuntimeInitialized = function () {
    if (status && params.get("script") !== null) status.textContent = "Playing " + params.get("script") + "…";
  };

  // ---- The console panel: ` or F1, or its button.
  function togglePanel() {
    panel.classList.toggle("open");
    if (panel.classList.contains("open")) lineBox.focus(); else Module.canvas.focus();
  }
  document.getElementById("console-toggle").addEventListener("click", togglePanel);
  window.addEventListener("keydown", function (e) {
    if ((e.key === "`" || e.key === "F1") && e.target !== lineBox) { e.preventDefault(); togglePanel(); }
  }, true);
  lineBox.addEventListener("keydown", function (e) {
    e.stopPropagation();  // typing here does not steer the robot
    if (e.key === "`" || e.key === "F1" || e.key === "Escape") { e.preventDefault(); togglePanel(); return; }
    if (e.key !== "Enter" || !lineBox.value.trim()) return;
    const line = lineBox.value;
    lineBox.value = "";
    panelWrite("> " + line);
    Module.ccall("rr_web_console_line", null, ["string"], [line]);
  });
  lineBox.addEventListener("keyup", function (e) { e.stopPropagation(); });

})();
