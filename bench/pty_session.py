"""A program run on a pseudo-terminal of our own: keys in, and every byte it writes
counted, with the moment the last byte of each answer arrived."""
import curses
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

# What the terminal sends for the keys, as its description says (the cursor keys in the
# mode a full-screen program switches on).
_keys = {}


def key(name, term="xterm-256color"):
    if not _keys:
        curses.setupterm(term, os.open(os.devnull, os.O_WRONLY))
        for cap in ("kcud1", "kcuu1"):
            _keys[cap] = curses.tigetstr(cap) or b""
    return _keys[name]


class PtySession:
    """The child starts at once; `started` is the moment just before the fork."""

    def __init__(self, argv, cwd, rows=25, columns=80, term="xterm-256color"):
        env = dict(os.environ)
        env["TERM"] = term
        env["LINES"] = str(rows)
        env["COLUMNS"] = str(columns)
        env.setdefault("LC_ALL", "C.UTF-8")
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
                os.chdir(cwd)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid = pid
        self.fd = fd
        self.status = None

    def answer(self, quiet=0.25, limit=10.0):
        """Everything written until the program has been silent for `quiet` seconds, and
        the moment its last byte came (None when nothing came)."""
        data = bytearray()
        last = None
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:  # the child has gone and the terminal is closed
                break
            if not chunk:
                break
            last = time.perf_counter()
            data += chunk
        return bytes(data), last

    def send(self, keys):
        os.write(self.fd, keys)

    def finish(self, timeout=5.0):
        """Waits for the child to end (killing it past the timeout); its exit status."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status = os.waitstatus_to_exitcode(status)
                break
            self.answer(quiet=0.05, limit=0.2)  # keep the terminal drained
        else:
            os.kill(self.pid, signal.SIGKILL)
            _, status = os.waitpid(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        os.close(self.fd)
        return self.status
