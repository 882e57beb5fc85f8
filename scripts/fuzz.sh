#!/usr/bin/env bash
# Builds the fuzzers with clang into build-fuzz (the fuzzing preset) and runs each: the field-text reader on
# fuzz/corpus, the parameter-text reader on fuzz/scene-corpus.
#   scripts/fuzz.sh [SECONDS [LIBFUZZER-OPTION...]]    (default 180 seconds)
# New inputs go to build-fuzz/corpus and build-fuzz/scene-corpus, leaving the committed seeds as they are; a crash
# is written as build-fuzz/crash-* and makes the script fail.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-180}
shift $(( $# > 0 ? 1 : 0 ))
build=$root/build-fuzz

# libclang-rt-dev pulls the sanitizer and libFuzzer runtimes of the distribution's default clang, whatever its
# version.
"$root/scripts/install-missing.sh" clang libclang-rt-dev
"$root/scripts/setup.sh" fuzzing

# Each fuzzer for SECONDS on its committed seeds; new inputs of each go to a corpus of its own in build-fuzz.
cd "$build"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for fuzzer in ParameterText:corpus SceneRecipe:scene-corpus; do
  name=${fuzzer%%:*}
  seeds=$root/fuzz/${fuzzer#*:}
  found=$build/${fuzzer#*:}
  mkdir -p "$found"
  "./${name}Fuzz" -max_total_time="$seconds" -max_len=512 -use_value_profile=1 -print_final_stats=1 \
    -artifact_prefix="$build/" -dict="$root/fuzz/$name.dict" "$@" "$found" "$seeds"
  echo "Corpus of ${name}Fuzz: $(find "$found" -type f | wc -l) inputs in $found"
done
