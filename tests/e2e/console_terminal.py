#!/usr/bin/env python3
"""The console on a pseudo-terminal, as a player types at it.

console_terminal.py BINARY ASSETS DATA_DIR

First run: Tab completes an object name and a child's after a path; Ctrl-C stops `wait 30` within a second and the
game goes on; `quit` leaves. Second run on the same data folder: Up recalls a line of
the first run; Ctrl-C twice at the prompt leaves. Third run, with a FIFO where the history belongs: the
console starts and says the history is not kept. Every wait is bounded, and a failure
prints the whole transcript.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import sys
import termios
import time

STEP_TIMEOUT = 30.0  # seconds for any one expected output (sanitizer builds are slow)


class Failure(Exception):
    pass


class Console:
    def __init__(self, binary, assets, data_dir):
        self.transcript = b""
        self.seen = 0  # how far `expect` has matched
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
            env.pop("NO_COLOR", None)
            os.execve(binary, [binary, "--assets", assets, "--data-dir", data_dir, "--quiet"], env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 40, 120, 0, 0))

    def _read(self, until):
        while time.monotonic() < until:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:  # the program has gone
                return False
            if not data:
                return False
            self.transcript += data
            return True
        return False

    def expect(self, text, timeout=STEP_TIMEOUT):
        """Waits for `text` after what was matched before; returns when it arrived."""
        want = text.encode()
        until = time.monotonic() + timeout
        while True:
            at = self.transcript.find(want, self.seen)
            if at >= 0:
                self.seen = at + len(want)
                return time.monotonic()
            if not self._read(until) and time.monotonic() >= until:
                raise Failure(f"did not see {text!r} within {timeout} s")

    def send(self, keys):
        os.write(self.fd, keys.encode())

    def exit_code(self, timeout=STEP_TIMEOUT):
        until = time.monotonic() + timeout
        while time.monotonic() < until:
            self._read(time.monotonic() + 0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.pid = 0
                return os.waitstatus_to_exitcode(status)
        raise Failure("the console did not leave")

    def close(self):
        if self.pid:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.fd)


def first_run(console):
    console.expect("> ")
    console.send("load GamePlay\r")
    console.expect("> ")
    # pausePanal is the only object whose name begins so: Tab writes it out (the line is
    # redrawn in pieces, so only the outcome tells), and the expect holds.
    console.send("expect inactive pausePa\t\r")
    console.expect("nal ")
    console.expect("ok")
    # After a path's "/", the names of its children.
    console.send("expect inactive tutorials[3]/OffT\t\r")
    console.expect("utorial ")
    console.expect("ok")

    console.send("wait 30\r")
    console.expect("wait 30: ")  # the progress line: the wait is running
    pressed = time.monotonic()
    console.send("\x03")
    stopped = console.expect("interrupted after")
    if stopped - pressed > 1.0:
        raise Failure(f"Ctrl-C took {stopped - pressed:.2f} s to stop the wait")

    # The game goes on: frames still run and the scene is the same.
    console.send("frames 2\r")
    console.expect("> ")
    console.send("expect scene GamePlay\r")
    console.expect("ok")
    quit_cleanly(console)


def quit_cleanly(console):
    console.send("quit\r")
    code = console.exit_code()
    if code != 0:
        raise Failure(f"quit left with exit code {code}")


def second_run(console):
    console.expect("> ")
    # Up twice: "quit", then the line before it, from the first run's history.
    console.send("\x1b[A\x1b[A\r")
    console.expect('expect failed: found scene "Splash"')
    console.expect("> ")
    console.send("\x03")
    console.expect("Ctrl-C again to leave")
    console.send("\x03")
    code = console.exit_code()
    if code != 0:
        raise Failure(f"Ctrl-C twice left with exit code {code}")


def fifo_history_run(console):
    # A FIFO where the history belongs neither holds the console nor is written to.
    console.expect("is not a regular file; no history is kept this run")
    console.expect("> ")
    quit_cleanly(console)


def main():
    binary, assets, data_dir = sys.argv[1:4]
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    fifo_dir = data_dir.rstrip("/") + "-fifo"
    shutil.rmtree(fifo_dir, ignore_errors=True)
    os.makedirs(fifo_dir)
    os.mkfifo(os.path.join(fifo_dir, "console-history"))
    runs = ((first_run, data_dir), (second_run, data_dir), (fifo_history_run, fifo_dir))
    for step, folder in runs:
        console = Console(binary, assets, folder)
        try:
            step(console)
        except Failure as failure:
            print(f"{step.__name__}: {failure}\n--- transcript ---")
            print(console.transcript.decode(errors="replace"))
            return 1
        finally:
            console.close()
    print("the console on a terminal: completion, Ctrl-C and history work")
    return 0


if __name__ == "__main__":
    sys.exit(main())
