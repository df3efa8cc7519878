#!/usr/bin/env bash
# Sets up, builds and runs every test (the benchmark target is built, not run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
