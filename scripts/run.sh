#!/usr/bin/env bash
# Sets up, builds and starts modBench: scripts/run.sh [plugin files]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j2 --target modbench

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "Start it on a virtual display instead:  xvfb-run -a scripts/run.sh $*" >&2
    exit 2
fi

# The program takes relative paths from the folder it was started in, like every other program.
exec "$root/build/bin/modbench" "$@"
