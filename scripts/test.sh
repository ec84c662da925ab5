#!/usr/bin/env bash
# Sets up, builds and runs every test of modBench: scripts/test.sh
#   build/       the main build: unit and widget tests offscreen, end-to-end tests on their own Xvfb, among
#                them the Debian package (e2e.package: cpack -G DEB, lintian, the programs run from a copy
#                unpacked with dpkg-deb -x)
#   build-asan/  the same code with AddressSanitizer and UndefinedBehaviorSanitizer: unit and widget tests
#   build-fuzz/  the plugin core built with clang for libFuzzer: each fuzz target runs for 60 s under
#                AddressSanitizer, starting from tests/fuzz/corpus/ (skipped without clang)
#   every production source compiled for Windows with MinGW-w64, syntax only (scripts/check_windows.sh)
# Ends with CTest's summary of the main build; the exit status is non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

"$root/scripts/deps.sh" || exit 1

export QT_QPA_PLATFORM=offscreen
status=0

# The three build trees share unchanged objects through ccache, wherever the clone lies: paths below the
# clone are hashed relative to it.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
fi

# Sanitized build first, so the main build's summary is the last thing printed.
if cmake -S . -B build-asan "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DMODBENCH_SANITIZE=ON -DMODBENCH_BENCH=OFF >/dev/null \
    && cmake --build build-asan -j2; then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan -LE e2e -j2 --timeout 300 --output-on-failure || status=1
else
    echo "The sanitized build failed." >&2
    status=1
fi

# Fuzzing: new inputs found are kept in build-fuzz/corpus/, a crashing input in build-fuzz/artifacts/.
if command -v clang++ >/dev/null; then
    if cmake -S . -B build-fuzz "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODBENCH_FUZZ=ON \
        -DMODBENCH_TESTS=OFF -DMODBENCH_BENCH=OFF -DMODBENCH_PARTS=plugin >/dev/null \
        && cmake --build build-fuzz -j2; then
        for target in PluginFileFuzzer:plugin_file DefinitionFuzzer:definitions; do
            name=${target%%:*} corpus=${target#*:}
            mkdir -p "build-fuzz/corpus/$corpus" build-fuzz/artifacts
            echo "Fuzzing $name for 60 s"
            ASAN_OPTIONS=detect_leaks=1 "build-fuzz/tests/fuzz/$name" -max_total_time=60 -max_len=4096 \
                -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ \
                "build-fuzz/corpus/$corpus" "tests/fuzz/corpus/$corpus" 2>"build-fuzz/$name.log" \
                || { echo "$name found a fault:" >&2; tail -n 40 "build-fuzz/$name.log" >&2; status=1; }
            grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "build-fuzz/$name.log"
        done
    else
        echo "The fuzz build failed." >&2
        status=1
    fi
else
    echo "clang++ is not installed: fuzzing skipped."
fi

# The desktop entry and the AppStream metadata, as desktops and software centres read them.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate dist/linux/*.desktop || status=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net dist/linux/*.metainfo.xml || status=1
fi

# Windows: a call that only POSIX systems have fails here.
"$root/scripts/check_windows.sh" || { echo "A source does not compile for Windows." >&2; status=1; }

if cmake -S . -B build "${launcher[@]}" -DMODBENCH_TESTS=ON -DMODBENCH_BENCH=ON >/dev/null && cmake --build build -j2; then
    ctest --test-dir build -j2 --timeout 300 --output-on-failure || status=1
else
    echo "The main build failed." >&2
    status=1
fi
exit $status
