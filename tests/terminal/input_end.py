"""Runs the program on a terminal of its own, waits for a text on its screen, types a
key when asked to, then closes the terminal's other end so that keyboard input ends.
Prints the exit status (or "timeout" when the program did not end within the limit).

Usage: input_end.py PROGRAM DIR WANTED LIMIT [--size COLSxROWS] [--key TEXT]
                    [--close-stderr] [-- ARGUMENTS...]"""
import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

parser = argparse.ArgumentParser()
parser.add_argument("program")
parser.add_argument("directory")
parser.add_argument("wanted")
parser.add_argument("limit", type=float)
parser.add_argument("--size", default="80x25")
parser.add_argument("--key", default="")
parser.add_argument("--close-stderr", action="store_true")
given = sys.argv[1:]
split = given.index("--") if "--" in given else len(given)
options = parser.parse_args(given[:split])
options.arguments = given[split + 1:]
wanted = options.wanted.encode()
cols, rows = (int(n) for n in options.size.split("x"))

master, slave = pty.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
os.set_blocking(master, False)
env = dict(os.environ, TERM="tmux-256color", LANG="C.UTF-8", LC_ALL="")
# The terminal is not the program's controlling one, so closing it ends input
# without a hangup signal, as when a session leader ignores hang-ups.
child = subprocess.Popen([options.program] + options.arguments, cwd=options.directory,
                         stdin=slave, stdout=slave,
                         stderr=None if options.close_stderr else subprocess.DEVNULL,
                         preexec_fn=(lambda: os.close(2)) if options.close_stderr else None,
                         env=env, close_fds=True)
os.close(slave)

seen = b""
deadline = time.monotonic() + options.limit
while wanted not in seen and time.monotonic() < deadline:
    ready, _, _ = select.select([master], [], [], 0.05)
    if ready:
        try:
            seen += os.read(master, 65536)
        except OSError:
            break
if wanted not in seen:
    print("never showed", options.wanted)
    child.kill()
    sys.exit(0)


def bytes_read(pid):
    """All the bytes the process has read so far, by the kernel's count."""
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    return 0


if options.key:
    # The key is read, and held back, before the terminal goes.
    key = options.key.encode()
    before = bytes_read(child.pid)
    os.write(master, key)
    deadline = time.monotonic() + options.limit
    while bytes_read(child.pid) < before + len(key) and time.monotonic() < deadline:
        time.sleep(0.01)
    if bytes_read(child.pid) < before + len(key):
        print("the key was never read")
        child.kill()
        sys.exit(0)
os.close(master)
try:
    print(child.wait(timeout=options.limit))
except subprocess.TimeoutExpired:
    child.kill()
    print("timeout")
