#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while (nightly, not in
# ./test). Inputs go up to 64 KB and each may take at most 1 second.
# Usage: tools/fuzz/run.sh [seconds per target, default 60] [target ...]
# The kept inputs of tools/fuzz/corpus/<target>/ start each run; what a run finds lands in
# tools/fuzz/out/<target>/ (crash-*, timeout-*, oom-*): keep each input a fix answers in
# tools/fuzz/corpus/<target>/ and add it to the table of tests/fuzz/FuzzRegressionTest.cpp.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_json fuzz_xml fuzz_exif fuzz_image fuzz_store fuzz_html fuzz_binder fuzz_artwork
    fuzz_number)
build="$here/out/build"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}"
export ZORV_TRACE=off
findings=0
for target in "${targets[@]}"; do
    work="$here/out/$target"
    mkdir -p "$work/corpus"
    dirs=("$work/corpus")
    [[ -d "$here/corpus/$target" ]] && dirs+=("$here/corpus/$target")
    echo "== $target for ${seconds}s"
    if (cd "$work" && "$build/$target" -max_total_time="$seconds" -max_len=65536 -timeout=1 -rss_limit_mb=2048 \
        "${dirs[@]}") >"$work/log.txt" 2>&1; then
        echo "   no finding: $(grep -E '^Done' "$work/log.txt" | tail -1), $(grep -o 'cov: [0-9]*' "$work/log.txt" | tail -1)"
    else
        echo "   FINDING: see $work/log.txt"
        findings=$((findings + 1))
    fi
done
((findings == 0))
