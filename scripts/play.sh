#!/usr/bin/env bash
# Installs the dependencies, builds the client and runs it headless, printing
# its transcript. Arguments go to the program (see: scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default >/dev/null
exec build/default/fenkaria "$@"
