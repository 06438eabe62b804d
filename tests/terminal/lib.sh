# Helpers for the terminal tests: the real program in a tmux pane of its own server,
# its screen read back with capture-pane, waits polled against a time limit.
# Source it; it exits 77 (skipped) where no terminal can be run.

set -u

. "$(dirname "${BASH_SOURCE[0]}")/require_terminal.sh"
: "${SCRIBLET:?SCRIBLET names the program under test}"
: "${SOURCE_DIR:?SOURCE_DIR names the source tree}"

# The test's folder, where the program runs, and beside it one folder of its own for
# each start's pid, status and modes, so that a program left running by a failed case
# cannot write its end into the next one's.
ROOT=$(mktemp -d "${TMPDIR:-/tmp}/scriblet-term.XXXXXX")
WORK=$ROOT/work
mkdir "$WORK"
# Each start has a tmux server of its own: a new server on a name whose last server
# is still going away can be lost with it. The names take the folder's unique part,
# which no other test has while the folder is there (a test stopped by its time limit
# leaves it and maybe its server).
STARTS=0
SOCKET="scriblet-test-${ROOT##*.}-0"
RUN=$ROOT/start-0
# Seconds any one wait may take: generous, since a wait returns as soon as its state
# comes and a loaded machine may take long to bring it.
LIMIT=${TERMINAL_TEST_LIMIT:-30}
FAILURES=0
WAITED=""

cleanup() {
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1
    rm -rf "$ROOT"
}
trap cleanup EXIT

# A failure says what went wrong, what was waited for if a wait ran out, and what the
# pane showed at that moment.
fail() {
    echo "FAIL: $*"
    [ -n "$WAITED" ] && echo "  (waited $LIMIT s for: $WAITED)"
    WAITED=""
    FAILURES=$((FAILURES + 1))
    if tmux -L "$SOCKET" has-session 2>/dev/null; then
        echo "--- the pane:"
        screen | tidy
        echo "---"
    else
        echo "  (no pane to show: its tmux server is not running)"
    fi
}

finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES failure(s)"
        exit 1
    fi
    echo "all passed"
    exit 0
}

# A data file of our own for each test, so nothing touches the examples.
cp "$SOURCE_DIR/examples/CUSTOMER.DBF" "$WORK/CUSTOMER.DBF"
cp "$SOURCE_DIR/examples/CUSTOMER.FMT" "$WORK/CUSTOMER.FMT"

# The pane's tmux settings, there before its program starts.
printf 'set -g escape-time 0\nset -g status off\n' > "$ROOT/tmux.conf"

# start [-s COLSxROWS] [-j] [-i SIGNALS] [VAR=value | -u VAR ...] -- ARGS...
# Runs the program in a fresh pane (80x25 by default, tmux-256color, a UTF-8 locale)
# from a script that records in $RUN the terminal modes before and after, the process
# id and the exit status. -j runs it as a job of its own, in the terminal's foreground,
# so that the signal keys (Ctrl+C, Ctrl+\) reach the program alone. -i starts it with
# the signals named (as "HUP INT") ignored, as nohup or a background job would.
start() {
    local size=80x25 jobs="" ignored="" restored=""
    if [ "${1:-}" = -s ]; then size=$2; shift 2; fi
    # With a trap of its own the script outlives a program ended by Ctrl+C.
    if [ "${1:-}" = -j ]; then jobs="set -m; trap true INT QUIT"; shift; fi
    if [ "${1:-}" = -i ]; then ignored="trap '' $2"; restored="trap - $2"; shift 2; fi
    local vars=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    tmux -L "$SOCKET" kill-server >/dev/null 2>&1
    STARTS=$((STARTS + 1))
    SOCKET="scriblet-test-${ROOT##*.}-$STARTS"
    RUN=$ROOT/start-$STARTS
    mkdir "$RUN"
    rm -f "$WORK/stderr" "$WORK/bytes"
    {
        echo 'run=$1; cd "$2"; shift 2'
        echo "$jobs"
        echo "$ignored"
        # Signals that dump core leave no core file behind in the test's folder.
        echo 'ulimit -c 0'
        echo 'stty -g > "$run/stty.before"'
        echo 'echo SHELL-SCREEN-BEFORE'
        printf '(echo $BASHPID > "$run/pid"; exec env'
        [ ${#vars[@]} -gt 0 ] && printf ' %q' "${vars[@]}"
        printf ' %q "$@" 2> stderr)\n' "$SCRIBLET"
        echo 'echo $? > "$run/status.tmp"; stty -g > "$run/stty.after"; mv "$run/status.tmp" "$run/status"'
        echo 'echo SHELL-SCREEN-AFTER'
        # The pane's last process must end with the tmux server's hang-up.
        echo "$restored"
        echo 'exec sleep 600'
    } > "$RUN/run.sh"
    local cols=${size%x*} rows=${size#*x}
    local command
    command="env LANG=C.UTF-8 LC_ALL= TERM=tmux-256color bash $(printf '%q ' "$RUN/run.sh" "$RUN" "$WORK")"
    [ $# -gt 0 ] && command+=$(printf ' %q' "$@")
    if ! tmux -L "$SOCKET" -f "$ROOT/tmux.conf" new-session -d -x "$cols" -y "$rows" "$command" \
            2> "$RUN/tmux.err"; then
        fail "tmux did not start: $(cat "$RUN/tmux.err")"
        return 1
    fi
    wait_until run_file_there pid || { fail "the program did not start"; return 1; }
}

# Everything the program writes from now on, as bytes, into $WORK/bytes.
record_bytes() {
    tmux -L "$SOCKET" pipe-pane -O "cat >> $(printf '%q' "$WORK/bytes")"
}

keys() { tmux -L "$SOCKET" send-keys "$@"; }
typed() { tmux -L "$SOCKET" send-keys -l "$1"; }
# Quiet when the server has gone, so that a wait polling it does not flood the
# output; the failure says so once.
screen() { tmux -L "$SOCKET" capture-pane -p "$@" 2>/dev/null; }
row() { screen | sed -n "$(($1 + 1))p"; }
program_pid() { cat "$RUN/pid"; }
# The pane's terminal modes now, read from outside.
pane_modes() {
    local tty
    tty=$(tmux -L "$SOCKET" display -p '#{pane_tty}' 2>/dev/null) && [ -n "$tty" ] && stty -g < "$tty"
}
modes_are() { [ "$(pane_modes)" = "$1" ]; }
alternate_screen() { [ "$(tmux -L "$SOCKET" display -p '#{alternate_on}' 2>/dev/null)" = 1 ]; }
main_screen() { ! alternate_screen; }
exit_status() { cat "$RUN/status"; }

# Polls until the condition (a command) holds, or the time limit passes; then the
# condition is kept for the failure's message.
wait_until() {
    WAITED=""
    local deadline=$((SECONDS + LIMIT))
    while ! "$@"; do
        if [ $SECONDS -ge $deadline ]; then
            WAITED="$*"
            return 1
        fi
        sleep 0.05
    done
    return 0
}

screen_has() { screen | grep -qF -- "$1"; }
wait_text() { wait_until screen_has "$1" || { fail "no \"$1\" on the screen"; return 1; }; }
gone_text() { ! screen_has "$1"; }
wait_gone() { wait_until gone_text "$1" || { fail "\"$1\" stayed on the screen"; return 1; }; }
file_there() { [ -s "$WORK/$1" ]; }
wait_file() { wait_until file_there "$1"; }
run_file_there() { [ -s "$RUN/$1" ]; }
bytes_have() { [ -f "$WORK/bytes" ] && grep -qF -- "$1" "$WORK/bytes"; }

# Waits for the program to end; fails unless the status is the one expected.
expect_status() {
    wait_until run_file_there status || { fail "the program did not end"; return 1; }
    local status
    status=$(exit_status)
    [ "$status" = "$1" ] || { fail "exit status $status, expected $1"; return 1; }
}

# After the end: the modes as they were, and the shell's screen back.
expect_terminal_restored() {
    cmp -s "$RUN/stty.before" "$RUN/stty.after" ||
        fail "terminal modes changed: $(cat "$RUN/stty.before") -> $(cat "$RUN/stty.after")"
    wait_text SHELL-SCREEN-AFTER || return
    # Joined: a resize may have rewrapped the shell's lines.
    screen -J | grep -qF SHELL-SCREEN-BEFORE || fail "the shell's screen did not come back"
    main_screen || fail "still on the alternate screen"
    local visible
    visible=$(tmux -L "$SOCKET" display -p '#{cursor_flag}')
    [ "$visible" = 1 ] || fail "the cursor was left hidden"
}

# The visible text without trailing blanks or trailing empty lines.
tidy() { sed -e 's/[[:space:]]*$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }
# The first 25 lines of a golden screen are its characters.
matches_golden() {
    diff <(head -n 25 "$SOURCE_DIR/tests/golden/screens/$1.txt" | tidy) <(screen | tidy) >/dev/null
}
expect_golden() {
    wait_until matches_golden "$1" && return 0
    fail "screen differs from $1"
    echo "--- expected ($1):"
    head -n 25 "$SOURCE_DIR/tests/golden/screens/$1.txt"
    return 1
}

# Row 24 (the title line) is up: the opening screen has been painted.
wait_opening_screen() { wait_text "Procedure files for dBase III data files"; }
