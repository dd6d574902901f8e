#!/usr/bin/env bash
# Installs what is missing, builds the project, writes the example files and
# shows what the viewer reads from them.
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
