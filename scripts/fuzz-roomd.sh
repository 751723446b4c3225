#!/usr/bin/env bash
# Fuzzes the room service's message decoder and handlers with libFuzzer (clang), under ASan and
# UBSan, for the given number of seconds (default 600). The corpus lives in build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I. \
  tests/fuzz/roomd_decoder_fuzz.cpp server/RoomServer.cpp server/Lobby.cpp server/Sha256.cpp platform/net/Wire.cpp \
  platform/diag/Log.cpp -lenet -lhiredis -o "$out/roomd-fuzz"
"$out/roomd-fuzz" -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 "$out/corpus"
