#!/usr/bin/env bash
# Installs the dependencies, builds the client and its tests, and runs the tests.
# With "asan" as argument the same suite runs under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh
scripts/build.sh "$preset"
ctest --preset "$preset"
