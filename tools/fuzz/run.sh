#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while.
# Usage: tools/fuzz/run.sh [seconds per target, default 60] [target ...]
# Crash inputs land in tools/fuzz/out/<target>/; keep each one that a fix answers as a
# regression test under tests/fixtures/fuzz/<target>/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_json fuzz_xml fuzz_exif fuzz_image fuzz_store)
build="$here/out/build"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}"
for target in "${targets[@]}"; do
    corpus="$here/out/$target/corpus"
    mkdir -p "$corpus"
    seeds="$here/seeds/$target"
    regressions="$here/../../tests/fixtures/fuzz/$target"
    dirs=("$corpus")
    [[ -d "$seeds" ]] && dirs+=("$seeds")
    [[ -d "$regressions" ]] && dirs+=("$regressions")
    echo "== $target for ${seconds}s"
    (cd "$here/out/$target" && "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "${dirs[@]}") \
        >"$here/out/$target/log.txt" 2>&1 && echo "   no finding" || echo "   FINDING: see $here/out/$target/log.txt"
done
