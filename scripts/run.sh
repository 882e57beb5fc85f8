#!/usr/bin/env bash
# Builds the program and renders preset 1 headlessly into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root/build"
./iceberg-render --preset 1 --scene scene.png --preview preview.png
echo "Wrote $root/build/scene.png and $root/build/preview.png"
