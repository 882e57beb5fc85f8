# Sanitizer flags travel through iceberg_options, so every project target gets them at compile and link time.

if(ICEBERG_SANITIZE OR ICEBERG_FUZZ)
  set(iceberg_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # GCC leaves float-to-integer overflow out of "undefined", and the colour code converts doubles to channels.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND iceberg_sanitizers -fsanitize=float-cast-overflow)
  endif()
  target_compile_options(iceberg_options INTERFACE ${iceberg_sanitizers})
  target_link_options(iceberg_options INTERFACE ${iceberg_sanitizers})
  # LeakSanitizer misreads, now and then, the thread-local storage of a library loaded late, libjpeg as Qt's JPEG
  # plugin brings it in, and its tracer then crashes and fails a run that leaked nothing. Loaded at the start, the
  # library's thread-local storage is static and read right.
  find_library(ICEBERG_JPEG_LIBRARY NAMES libjpeg.so.62 libjpeg.so.8 jpeg)
  if(ICEBERG_JPEG_LIBRARY)
    target_link_options(iceberg_options INTERFACE "LINKER:--push-state,--no-as-needed" "${ICEBERG_JPEG_LIBRARY}"
                        "LINKER:--pop-state")
  endif()
  # Tests of large pictures, slow under the sanitizers, run in the plain build only.
  target_compile_definitions(iceberg_options INTERFACE ICEBERG_SANITIZED)
endif()

if(ICEBERG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ICEBERG_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the fuzzer in all our code; only the fuzz targets themselves link libFuzzer's main.
  target_compile_options(iceberg_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
