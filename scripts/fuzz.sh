#!/usr/bin/env bash
# Installs the dependencies, builds the libFuzzer targets (the "fuzz" preset)
# and runs each for SECONDS (default 60) from a fresh corpus seeded with the
# fixture files of its reader. Exits non-zero when a target finds a crash, a
# hang, a leak, an out-of-memory or a sanitizer report, naming the target and
# the reproducer. Everything a run writes stays under build/fuzz/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]  (TARGET: e.g. Chapter or ChapterFuzzer)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
[[ $seconds =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number, got '$seconds'" >&2; exit 2; }

scripts/setup.sh
scripts/build.sh fuzz

fixtures=tests/fixtures
# Per target: the largest input (bytes) and the seed files.
declare -A max_len=(
  [Chapter]=65536 [Reply]=65536 [AssetCacheIndex]=4096 [LocalSave]=4096 [GameDataLocal]=4096 [Image]=4096
)
declare -A seeds=(
  [Chapter]="$fixtures/chapters/*.json"
  [Reply]="$fixtures/auth_join_minimal.json $fixtures/chapters/*.json testserver/content/fenkaria/native/auth/*.json"
  [AssetCacheIndex]="$fixtures/assets/cached_files"
  [LocalSave]="fuzz/seeds/localsavegame"
  [GameDataLocal]="$fixtures/gameDataLocal.dat"
  [Image]="$fixtures/assets/*.png $fixtures/assets/*.jpg"
)
# The targets that read JSON text get its tokens and the numbers at the records' edges.
declare -A dict=([Chapter]=fuzz/json.dict [Reply]=fuzz/json.dict [AssetCacheIndex]=fuzz/json.dict [LocalSave]=fuzz/json.dict)
targets=(Chapter Reply AssetCacheIndex LocalSave GameDataLocal Image)
if [ $# -gt 0 ]; then targets=("${@%Fuzzer}"); fi

out=build/fuzz/run
mkdir -p "$out/tmp"
# The targets' data folders are temporary folders: in the build tree, not the system's.
export TMPDIR="$PWD/$out/tmp"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for name in "${targets[@]}"; do
  [[ -n ${seeds[$name]+x} ]] || { echo "fuzz: no target '$name' (${!seeds[*]})" >&2; exit 2; }
  binary="build/fuzz/fuzz/fk_${name}Fuzzer"
  corpus="$out/$name/corpus"
  artifacts="$out/$name/artifacts/"
  rm -rf "${out:?}/$name"
  mkdir -p "$corpus" "$artifacts"
  # shellcheck disable=SC2086 # the seed lists are globs
  cp $(ls ${seeds[$name]} 2>/dev/null) "$corpus/"
  log="$out/$name/fuzz.log"
  echo "fuzz: $name for ${seconds}s ($(ls "$corpus" | wc -l) seeds, inputs up to ${max_len[$name]} bytes)"
  options=()
  [[ -n ${dict[$name]+x} ]] && options+=(-dict="${dict[$name]}")
  status=0
  "$binary" "$corpus" "${options[@]}" -max_total_time="$seconds" -max_len="${max_len[$name]}" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb' "$log" |
    sed "s/^/fuzz: $name: /" || true
  reproducer="$(ls -t "$artifacts" 2>/dev/null | head -n 1)"
  if [ "$status" -ne 0 ] || [ -n "$reproducer" ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
    echo "fuzz: $name FAILED (exit $status); log: $log"
    grep -E 'ERROR:|runtime error:|SUMMARY:' "$log" | head -n 5 | sed 's/^/fuzz:   /' || true
    [ -n "$reproducer" ] && echo "fuzz:   reproducer: $artifacts$reproducer (run: $binary $artifacts$reproducer)"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} target(s) clean for ${seconds}s each"
