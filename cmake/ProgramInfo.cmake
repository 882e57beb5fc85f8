# What both programs and the package say about themselves: version, licence and the AppStream id, which is the
# reverse-DNS name of SiteHost followed by ".iceberg" (tromvale.example gives example.tromvale.iceberg), in lower
# case as AppStream asks.

set(ICEBERG_LICENCE "GPL-3.0-or-later")
# The day PROJECT_VERSION was released, for the AppStream metainfo.
set(ICEBERG_RELEASE_DATE "2026-12-22")

string(TOLOWER "${SiteHost}" site_host)
# AppStream ids take no hyphens; a label that starts with a digit gets a leading underscore.
string(REPLACE "-" "_" site_host "${site_host}")
string(REPLACE "." ";" site_labels "${site_host}")
list(REVERSE site_labels)
set(reversed_labels)
foreach(label IN LISTS site_labels)
  if(label MATCHES "^[0-9]")
    set(label "_${label}")
  endif()
  list(APPEND reversed_labels "${label}")
endforeach()
list(JOIN reversed_labels "." reversed_host)
set(ICEBERG_APPSTREAM_ID "${reversed_host}.iceberg")

configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramInfo.h.in ${CMAKE_BINARY_DIR}/generated/ProgramInfo.h @ONLY)
add_library(iceberg_program_info INTERFACE)
target_include_directories(iceberg_program_info INTERFACE ${CMAKE_BINARY_DIR}/generated)
