#!/usr/bin/env bash
# Fails when a file of platform/ or src/ includes a layer or subsystem that comes after its own
# in the order of docs/runtime.md, a backend from outside the backends, or one backend from
# another. Run by CTest (layer_order).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
    [platform/core]=1 [platform/display]=2 [platform/io]=3 [platform/render]=4
    [platform/artwork]=5 [platform/device]=6 [platform/backend/shared]=7
    [platform/backend/headless]=8 [platform/backend/sdl]=8
    [src/host]=10 [src/toolkit]=11 [src/persian]=12 [src/shell]=13 [src/client]=14
    [src/viewer]=15 [src/screens]=16
)

# The folder of the order a path lies in.
unitOf() {
    case "$1" in
    platform/backend/*) echo "$1" | cut -d/ -f1-3 ;;
    platform/* | src/*) echo "$1" | cut -d/ -f1-2 ;;
    esac
}

failures=0
while IFS=: read -r file included; do
    from=$(unitOf "$file")
    to=$(unitOf "$included")
    [[ -n "$from" && -n "$to" && "$from" != "$to" ]] || continue
    allowed=true
    if [[ -z "${rank[$from]:-}" || -z "${rank[$to]:-}" ]]; then
        allowed=false
    elif ((rank[$to] >= rank[$from])); then
        allowed=false
    elif [[ "$from" == src/* && "$to" == platform/backend/* ]]; then
        allowed=false
    fi
    if [[ "$allowed" == false ]]; then
        echo "$file includes $included: $to is not before $from in the order"
        failures=$((failures + 1))
    fi
done < <(git ls-files 'platform/*.h' 'platform/*.cpp' 'src/*.h' 'src/*.cpp' \
    | xargs grep -H -o '^#include "[^"]*"' | sed 's/#include "\(.*\)"/\1/')

if ((failures > 0)); then
    echo "$failures include(s) against the layer and subsystem order"
    exit 1
fi
echo "Includes follow the layer and subsystem order"
