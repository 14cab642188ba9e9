#!/usr/bin/env bash
# One regression run of a fuzzer: its corpora first, then mutations up to
# RUNS inputs in all. What the run finds goes to a scratch folder that is
# removed afterwards, a crash's input to ARTEFACTS (keep it in the corpus
# under tests/fuzz/corpus/ once the fault is mended).
#   run_fuzzer.sh FUZZER RUNS DICTIONARY ARTEFACTS CORPUS...
set -euo pipefail
fuzzer=$1 runs=$2 dictionary=$3 artefacts=$4
shift 4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artefacts"
corpora=()
for corpus in "$@"; do
  [[ -d $corpus ]] && corpora+=("$corpus")
done
"$fuzzer" -runs="$runs" -dict="$dictionary" -seed=1 -timeout=10 -rss_limit_mb=2560 \
  -print_final_stats=1 -artifact_prefix="$artefacts/" "$scratch" "${corpora[@]}"
