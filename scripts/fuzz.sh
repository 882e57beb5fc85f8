#!/usr/bin/env bash
# Builds the field-text fuzzer with clang into build-fuzz (the fuzzing preset) and runs it on fuzz/corpus.
#   scripts/fuzz.sh [SECONDS [LIBFUZZER-OPTION...]]    (default 180 seconds)
# New inputs go to build-fuzz/corpus, leaving the committed seeds as they are; a crash is written as
# build-fuzz/crash-* and makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-180}
shift $(( $# > 0 ? 1 : 0 ))
build=$root/build-fuzz

# libclang-rt-dev pulls the sanitizer and libFuzzer runtimes of the distribution's default clang, whatever its
# version.
"$root/scripts/install-missing.sh" clang libclang-rt-dev
"$root/scripts/setup.sh" fuzzing

mkdir -p "$build/corpus"
cd "$build"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
./ParameterTextFuzz -max_total_time="$seconds" -max_len=256 -use_value_profile=1 -print_final_stats=1 \
  -artifact_prefix="$build/" -dict="$root/fuzz/ParameterText.dict" "$@" "$build/corpus" "$root/fuzz/corpus"
echo "Corpus: $(find "$build/corpus" -type f | wc -l) inputs in $build/corpus"
