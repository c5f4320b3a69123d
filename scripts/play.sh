#!/usr/bin/env bash
# Installs the dependencies, builds the client and runs it headless, printing
# its transcript. Without --server it plays against the project's own test
# server (started here on a free port of 127.0.0.1, with the sample content of
# testserver/content). Arguments go to the program (scripts/play.sh --help);
# without any, it plays the sample story 12 from its title screen to the end of
# its last chapter, in real time, with a scripted answer for each choice.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] && set -- --seconds 15 --chapter 12 --answers 3,1
scripts/setup.sh
scripts/build.sh default fenkaria fk_testserver_main >&2

for arg in "$@"; do
  [ "$arg" = "--server" ] && exec build/default/fenkaria "$@"
done

log=$(mktemp)
build/default/fenkaria-testserver --content testserver/content >"$log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  url=$(grep -m1 -o 'http://127\.0\.0\.1:[0-9]*' "$log" || true)
  [ -n "$url" ] && break
  kill -0 $server 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$url" ] || { echo "play: the test server did not start" >&2; cat "$log" >&2; exit 1; }
build/default/fenkaria --server "$url" "$@"
