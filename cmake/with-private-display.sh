#!/bin/sh
# with-private-display.sh COMMAND [ARGS...]
#
# Runs a window test on an X display of its own: a fresh Xvfb (1280x1024, 24-bit colour, no
# TCP, a random authorisation cookie) that no other test shares, so that the windows of tests
# running side by side never cover each other, take each other's keyboard focus or show up in
# each other's screenshots. The server goes when the command ends. lvx_add_test(... NEEDS_DISPLAY)
# runs every such test through it; a test listing (--gtest_list_tests) needs no display.
# Without Xvfb the command runs on the display it was given.
set -u

case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
if ! command -v Xvfb >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
    exec "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lvx-display-XXXXXX") || exit 1
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

cookie=$(mcookie 2>/dev/null || od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$work/auth"
# Display numbers from 200 up; a number another server holds (its lock file exists) makes that
# Xvfb exit at once, and the next one is tried. Xvfb writes the number to -displayfd once it
# accepts clients.
n=200
while [ "$n" -lt 1200 ]; do
    : >"$work/ready"
    xauth -q add ":$n" . "$cookie" 2>/dev/null
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" -displayfd 3 \
        3>"$work/ready" >/dev/null 2>&1 &
    server=$!
    tries=0
    while [ ! -s "$work/ready" ] && kill -0 "$server" 2>/dev/null && [ "$tries" -lt 200 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    if [ -s "$work/ready" ]; then
        DISPLAY=":$n"
        export DISPLAY
        unset WAYLAND_DISPLAY
        "$@"
        exit $?
    fi
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
    xauth -q remove ":$n" 2>/dev/null
    n=$((n + 1 + $$ % 7))
done
echo "with-private-display: no X server could be started" >&2
exit 1
