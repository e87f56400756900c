#!/usr/bin/env bash
# Builds the save file reader's fuzz harness with clang (libFuzzer, address and undefined-behaviour
# sanitizers), writes a seed corpus with the real writer and fuzzes for the given seconds (60 by
# default). No single allocation may exceed 1 MB while an input of at most 8 KB runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -I. -DFMT_HEADER_ONLY -Wall -Wextra -Wpedantic -Wshadow -Werror -fno-omit-frame-pointer -fno-sanitize-recover=all)
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined \
  tools/fuzz/SaveStreamFuzz.cpp core/save/SaveStream.cpp -o "$out/save_stream_fuzz"
clang++ "${flags[@]}" tools/fuzz/MakeSeeds.cpp core/save/SaveStream.cpp -o "$out/make_seeds"
rm -rf "$out/seeds" "$out/corpus"
mkdir -p "$out/seeds" "$out/corpus"
"$out/make_seeds" "$out/seeds"
"$out/save_stream_fuzz" "$out/corpus" "$out/seeds" \
  -max_total_time="$seconds" -max_len=8192 -malloc_limit_mb=1 -rss_limit_mb=1024 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$out/"
