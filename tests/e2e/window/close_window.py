#!/usr/bin/env python3
"""Closing the window, as a window manager asks a program to, while a script runs.

close_window.py BINARY ASSETS DATA_DIR (under a virtual display: xvfb-run)

The script waits an hour of game time at 1000 frames a second, millions of frames that take
minutes to run; closing the window must stop it at its next frame: the program leaves within a
few seconds with "the window was closed" and exit code 2. X11 is spoken through ctypes, so
no tool beyond the X library is needed.
"""

import ctypes
import os
import subprocess
import sys
import time

STARTUP_TIMEOUT = 60.0  # the window's first appearance (sanitizer builds are slow)
LEAVE_TIMEOUT = 5.0  # from the close to the program's end


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Display:
    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window that goes while we look at it is no error of ours.
        self.ignore = ERROR_HANDLER(lambda d, e: 0)
        self.x.XSetErrorHandler(self.ignore)
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            raise SystemExit("no X display")

    def find(self, name):
        root = self.x.XDefaultRootWindow(self.d)
        r, p = ctypes.c_ulong(), ctypes.c_ulong()
        children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.d, root, ctypes.byref(r), ctypes.byref(p),
                                 ctypes.byref(children), ctypes.byref(n)):
            return None
        found = None
        for i in range(n.value):
            title = ctypes.c_char_p()
            if self.x.XFetchName(self.d, children[i], ctypes.byref(title)) and title.value:
                if title.value.decode(errors="replace") == name:
                    found = children[i]
                self.x.XFree(title)
        if children:
            self.x.XFree(children)
        return found

    def ask_to_close(self, window):
        e = XEvent()
        e.xclient.type = 33  # ClientMessage
        e.xclient.window = window
        e.xclient.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        e.xclient.format = 32
        e.xclient.l[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        e.xclient.l[1] = 0  # CurrentTime
        self.x.XSendEvent(self.d, window, 0, 0, ctypes.byref(e))
        self.x.XFlush(self.d)


def main():
    binary, assets, data_dir = sys.argv[1:4]
    os.makedirs(data_dir, exist_ok=True)
    script = os.path.join(data_dir, "long.play")
    with open(script, "w") as f:
        f.write("wait 3600\nset-pref After int 1\n")
    game = subprocess.Popen([binary, "--window", "--fps", "1000", "--script", script, "--data-dir",
                             data_dir, "--assets", assets, "--quiet", "--ads", "none"],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    display = Display()
    try:
        until = time.monotonic() + STARTUP_TIMEOUT
        window = None
        while window is None and time.monotonic() < until and game.poll() is None:
            window = display.find("Robot Rescue")
            time.sleep(0.05)
        if window is None:
            print("the window never appeared")
            return 1
        time.sleep(0.5)  # the script is under way
        closed = time.monotonic()
        display.ask_to_close(window)
        try:
            output, _ = game.communicate(timeout=LEAVE_TIMEOUT)
        except subprocess.TimeoutExpired:
            print(f"the program was still running {LEAVE_TIMEOUT} s after the window closed")
            return 1
        took = time.monotonic() - closed
        text = output.decode(errors="replace")
        if game.returncode != 2 or "the window was closed" not in text:
            print(f"exit code {game.returncode}, output:\n{text}")
            return 1
        print(f"the program left {took:.2f} s after the window was closed")
        return 0
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()


if __name__ == "__main__":
    sys.exit(main())
