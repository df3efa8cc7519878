#!/usr/bin/env bash
# Sets up, builds, and starts the program in a fresh copy of the sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
root=$(pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-samples.XXXXXX")
cp samples/*.DAT "$work"/
echo "Sample data copied to $work"
cd "$work"
exec "$root/build/velmora" "$@"
