#!/bin/sh
# check_signal_ends.sh LUMAVEX SULCAREL INDEXELLE SOLVER VESTREL QUENCHET EXAMPLE
#
# Ends every program of the suite by a signal, as a user or a session manager does, and lists
# the folders a crash report goes to: none may be left. Each program runs from a private
# folder of its own (a hard link or copy of its executable), with private settings, data and
# runtime folders, so that nothing another test runs is seen or touched. The window programs
# also start without a line on their error stream that the toolkit marks CRITICAL.
#   - Lumavex, Sulcarel and Indexelle, shown, on SIGTERM and on SIGINT;
#   - the Solver, shown and idle, on SIGTERM (ended within 2 s), without a window on SIGINT,
#     and after kill -9 the next start removes the report the killed one reserved;
#   - Vestrel sending EXAMPLE and Quenchet sending a stop, each waiting on a Solver that does
#     not answer, on SIGINT and SIGTERM.
# Runs on the display it is given (with-private-display.sh gives one).
set -u

if [ $# -ne 7 ]; then
    echo "usage: check_signal_ends.sh LUMAVEX SULCAREL INDEXELLE SOLVER VESTREL QUENCHET EXAMPLE" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lvx-signal-ends-XXXXXX") || exit 1
started=""
cleanup() {
    for pid in $started; do
        kill -CONT "$pid" 2>/dev/null
        kill -KILL "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/bin" "$work/home/Documents" "$work/config" "$work/data" "$work/runtime" \
    "$work/logs"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DOCUMENTS_DIR="$work/home/Documents"

for program in "$1" "$2" "$3" "$4" "$5" "$6"; do
    name=$(basename "$program")
    ln "$program" "$work/bin/$name" 2>/dev/null || cp "$program" "$work/bin/$name" || exit 1
done
lumavex="$work/bin/$(basename "$1")"
sulcarel="$work/bin/$(basename "$2")"
indexelle="$work/bin/$(basename "$3")"
solver="$work/bin/$(basename "$4")"
vestrel="$work/bin/$(basename "$5")"
quenchet="$work/bin/$(basename "$6")"
example=$7

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The process ends within `tenths` tenths of a second; true when it did.
ends_within() {
    pid=$1
    tenths=$2
    while [ "$tenths" -gt 0 ]; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
        tenths=$((tenths - 1))
    done
    kill -0 "$pid" 2>/dev/null && return 1
    return 0
}

# Every crash report, reserved or written, in the folders a report goes to.
reports() {
    find "$work/bin" "$work/data" -name '*Crash Report_*' 2>/dev/null
}

# start LOG PROGRAM ARGS...: runs the program in the background; its id is in $pid. A shell
# without job control starts its background commands with SIGINT ignored: the program gets
# the actions a program started from a terminal has.
start() {
    log=$1
    shift
    env --default-signal=INT,QUIT,TERM "$@" >"$work/logs/$log" 2>&1 &
    pid=$!
    started="$started $pid"
}

# stop PID SIGNAL WHAT [TENTHS]: sends the signal and sees the process end in time.
stop() {
    kill "-$2" "$1" 2>/dev/null
    if ! ends_within "$1" "${4:-150}"; then
        fail "$3 did not end within $((${4:-150} / 10)) s of SIG$2"
        kill -KILL "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
}

# ---- the window programs, side by side
set --
for program in lumavex sulcarel indexelle; do
    eval "path=\$$program"
    for signal in TERM INT; do
        start "$program-$signal" "$path"
        set -- "$@" "$pid:$program:$signal"
    done
done
sleep 6
for entry in "$@"; do
    pid=${entry%%:*}
    rest=${entry#*:}
    program=${rest%%:*}
    signal=${rest#*:}
    kill -0 "$pid" 2>/dev/null || fail "$program ended before SIG$signal"
    stop "$pid" "$signal" "$program"
    if grep -q CRITICAL "$work/logs/$program-$signal"; then
        fail "$program printed CRITICAL lines:"
        grep CRITICAL "$work/logs/$program-$signal"
    fi
done
left=$(reports)
[ -z "$left" ] || fail "the window programs left crash reports: $left"

# ---- the Solver
start solver-window "$solver" /minimize
sleep 3
stop "$pid" TERM "the Solver shown and idle" 20

start solver-headless env -u DISPLAY -u WAYLAND_DISPLAY "$solver"
sleep 1
stop "$pid" INT "the Solver without a window"
left=$(reports)
[ -z "$left" ] || fail "the Solver left crash reports: $left"

start solver-killed env -u DISPLAY -u WAYLAND_DISPLAY "$solver"
sleep 1
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[ -n "$(reports)" ] || echo "note: the killed Solver left no report to remove"

# ---- Vestrel and Quenchet, waiting on a Solver that has stopped answering
start solver "$solver" /minimize
solverPid=$pid
sleep 2
left=$(reports | grep -c .)
[ "$left" -le 1 ] || fail "a start did not remove the report of the killed Solver: $(reports)"

kill -STOP "$solverPid"
for signal in INT TERM; do
    start "vestrel-$signal" "$vestrel" -f -s "$example" "$work/out-$signal.xml"
    vestrelPid=$pid
    start "quenchet-$signal" "$quenchet" "task"
    quenchetPid=$pid
    sleep 1.5
    for entry in "$vestrelPid:Vestrel" "$quenchetPid:Quenchet"; do
        pid=${entry%%:*}
        if kill -0 "$pid" 2>/dev/null; then
            stop "$pid" "$signal" "${entry#*:}"
        else
            wait "$pid" 2>/dev/null
            echo "note: ${entry#*:} ended before SIG$signal"
        fi
    done
done
kill -CONT "$solverPid"
stop "$solverPid" TERM "the Solver"

left=$(reports)
[ -z "$left" ] || fail "crash reports were left: $left"

if [ "$failures" -ne 0 ]; then
    for log in "$work"/logs/*; do
        echo "---- $(basename "$log")"
        tail -n 20 "$log"
    done
    exit 1
fi
echo "Every program ended by its signal and left no crash report."
exit 0
