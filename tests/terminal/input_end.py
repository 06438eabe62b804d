"""Runs the program on a terminal of its own, waits for a text on its screen, then
closes the terminal's other end so that keyboard input ends. Prints the exit status
(or "timeout" when the program did not end within the limit)."""
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

program, directory, wanted, limit = sys.argv[1], sys.argv[2], sys.argv[3].encode(), float(sys.argv[4])
arguments = sys.argv[5:]

master, slave = pty.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
os.set_blocking(master, False)
env = dict(os.environ, TERM="tmux-256color", LANG="C.UTF-8", LC_ALL="")
# The terminal is not the program's controlling one, so closing it ends input
# without a hangup signal.
child = subprocess.Popen([program] + arguments, cwd=directory, stdin=slave, stdout=slave,
                         stderr=subprocess.DEVNULL, env=env, close_fds=True)
os.close(slave)

seen = b""
deadline = time.monotonic() + limit
while wanted not in seen and time.monotonic() < deadline:
    ready, _, _ = select.select([master], [], [], 0.05)
    if ready:
        try:
            seen += os.read(master, 65536)
        except OSError:
            break
if wanted not in seen:
    print("never showed", sys.argv[3])
    child.kill()
    sys.exit(0)

os.close(master)
try:
    print(child.wait(timeout=limit))
except subprocess.TimeoutExpired:
    child.kill()
    print("timeout")
