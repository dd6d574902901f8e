#!/usr/bin/env bash
# Installs what is missing, builds the project, writes the example files,
# shows what the viewer reads from them and starts the viewer in their folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"

examples=build/examples
./build/bin/tessaflux-gendata --out "$examples"
for dim in 2d 3d; do
  echo
  echo "== $examples/flow$dim.dat with $examples/flow${dim}_forces.dat"
  ./build/bin/tessaflux-cli info "$examples/flow$dim.dat" --forces "$examples/flow${dim}_forces.dat"
done

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "No display: the viewer needs one (run this command on a desktop, or under xvfb-run)."
  exit 0
fi
echo
echo "Starting the viewer in $examples: File(F) > Open, choose flow2d.dat, then Play."
cd "$examples"
exec ../bin/tessaflux
