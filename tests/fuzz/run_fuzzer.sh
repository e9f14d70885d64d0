#!/usr/bin/env bash
# run_fuzzer.sh <fuzzer> <committed corpus> <work folder> <seconds>
# Runs one libFuzzer target for a bounded time with a fixed seed. New inputs go to the
# work folder, never into the committed corpus; a crash input is left there with the
# fuzzer's report, to be copied into the corpus as a regression case once mended.
set -u
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/new" "$corpus"
exec "$fuzzer" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus"
