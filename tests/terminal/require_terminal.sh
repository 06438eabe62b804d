# Sourced by every terminal test: it exits 77 (skipped) where no terminal can be run,
# without tmux or without pseudo-terminals (a chroot without /dev/pts has none).
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
if command -v python3 >/dev/null 2>&1 &&
   ! python3 -c 'import os; os.openpty()' >/dev/null 2>&1; then
    echo "no pseudo-terminal can be opened here: skipped"
    exit 77
fi
