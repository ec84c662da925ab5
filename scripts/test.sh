#!/usr/bin/env bash
# Sets up, builds and runs every test of modBench: scripts/test.sh
#   build/       the main build: unit and widget tests offscreen, end-to-end tests on their own Xvfb
#   build-asan/  the same code with AddressSanitizer and UndefinedBehaviorSanitizer: unit and widget tests
# Ends with CTest's summary of the main build; the exit status is non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh" || exit 1

export QT_QPA_PLATFORM=offscreen
status=0

# Sanitized build first, so the main build's summary is the last thing printed.
if cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMODBENCH_SANITIZE=ON -DMODBENCH_BENCH=OFF >/dev/null \
    && cmake --build build-asan -j2; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan -LE e2e -j2 --timeout 300 --output-on-failure || status=1
else
    echo "The sanitized build failed." >&2
    status=1
fi

if cmake -S . -B build -DMODBENCH_TESTS=ON -DMODBENCH_BENCH=ON >/dev/null && cmake --build build -j2; then
    ctest --test-dir build -j2 --timeout 300 --output-on-failure || status=1
else
    echo "The main build failed." >&2
    status=1
fi
exit $status
