#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (TULMO_BUILD_DIR
# overrides it; TULMO_JOBS limits the parallel jobs; TULMO_CMAKE_ARGS adds options to the configure,
# such as -DTULMO_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${TULMO_BUILD_DIR:-$root/build}
read -r -a extra <<< "${TULMO_CMAKE_ARGS:-}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
elif [ ${#extra[@]} -gt 0 ]; then
  # Given options reach a build folder that exists too: one made by hand without them (a sanitizer
  # folder without the sanitizer) is never reused as it is. Unchanged options rebuild nothing.
  cmake -S "$root" -B "$build" "${extra[@]}"
fi
cmake --build "$build" -j "${TULMO_JOBS:-$(nproc)}"
