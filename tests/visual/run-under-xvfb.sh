#!/bin/sh
# Runs a command on an Xvfb display of the given size, taking turns with the other runs.
#   run-under-xvfb.sh WIDTHxHEIGHT COMMAND...
set -eu
screen=$1
shift
exec flock -o "${TMPDIR:-/tmp}/quillon-xvfb.lock" xvfb-run -a -s "-screen 0 ${screen}x24" "$@"
