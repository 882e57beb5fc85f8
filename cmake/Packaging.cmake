# Installation into a GNU layout and the Debian package made from it.

include(GNUInstallDirs)

install(TARGETS iceberg iceberg-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# One application id names the desktop entry, the metainfo, the icon, the window's class and the MIME package,
# as desktops match a running window to its launcher and its icon by it.
set(desktop_entry ${CMAKE_BINARY_DIR}/packaging/${ICEBERG_APPSTREAM_ID}.desktop)
configure_file(${PROJECT_SOURCE_DIR}/packaging/Iceberg.desktop.in ${desktop_entry} @ONLY)
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The journeys' own type, so that a file manager opens a *.iceberg.json with the window.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/Iceberg.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${ICEBERG_APPSTREAM_ID}.xml)

set(ScreenshotAddress "${SiteAddress}/FRATTALI/window-preset1.png" CACHE STRING
  "Where the site serves docs/window-preset1.png, the screenshot of the AppStream metainfo")
set(metainfo ${CMAKE_BINARY_DIR}/packaging/${ICEBERG_APPSTREAM_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/Iceberg.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The shells' completions, where each looks for those of installed programs.
set(completions ${PROJECT_SOURCE_DIR}/packaging/completions)
foreach(program IN ITEMS iceberg iceberg-render)
  install(FILES ${completions}/${program}.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME ${program})
  install(FILES ${completions}/_${program} DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  install(FILES ${completions}/${program}.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endforeach()

# The release's date dates the copyright and the changelog, so that the same sources give the same package.
set(CPACK_PACKAGE_CONTACT "Iceberg developers <iceberg@${SiteHost}>")
string(REPLACE "-" ";" release_date_parts "${ICEBERG_RELEASE_DATE}")
list(GET release_date_parts 0 ICEBERG_RELEASE_YEAR)
list(GET release_date_parts 1 release_month)
list(GET release_date_parts 2 release_day)
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR release_month_index "${release_month} - 1")
list(GET month_names ${release_month_index} release_month_name)
set(ICEBERG_CHANGELOG_DATE "${release_day} ${release_month_name} ${ICEBERG_RELEASE_YEAR} 12:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's changelog, in Debian's form and compressed as Debian's policy wants it: a native package's
# changelog.gz.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages from the programs' own --help and --version.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(WARNING "help2man not found: no manual pages (scripts/setup.sh installs it)")
elseif(TARGET iceberg AND TARGET iceberg-render)
  set(man_pages)
  # The sections --help has no room for: environment, files, exit status, examples and the other page.
  set(man_sections ${PROJECT_SOURCE_DIR}/packaging/man)
  set(man_programs iceberg iceberg-render)
  set(man_summaries "fractal night landscape with a Julia-set iceberg" "draw the pictures of Iceberg into files")
  foreach(program summary IN ZIP_LISTS man_programs man_summaries)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${HELP2MAN} --no-info --section=1 --name=${summary} --include=${man_sections}/${program}.h2m
        --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${man_sections}/${program}.h2m
      COMMENT "Making the manual page ${program}(1)"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The Italian pages from the programs' Italian --help, for man -L it. help2man words its own headings
  # (NOME, SINTASSI) and reads "Uso:" only where the C library has the Italian locale: built here from Debian's
  # locale sources into the build tree, as no system locale may be generated. Without them the page is still
  # Italian, under English headings.
  set(locale_folder ${CMAKE_BINARY_DIR}/man/locale)
  find_program(LOCALEDEF localedef)
  set(italian_locale_steps)
  set(italian_locale_output)
  if(LOCALEDEF AND EXISTS /usr/share/i18n/locales/it_IT)
    set(italian_locale_output ${locale_folder}/it_IT.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES)
    add_custom_command(
      OUTPUT ${italian_locale_output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_folder}
      COMMAND ${LOCALEDEF} -c -i it_IT -f UTF-8 ${locale_folder}/it_IT.UTF-8
      COMMENT "Making the Italian locale for the Italian manual page"
      VERBATIM)
  else()
    message(WARNING "localedef or Debian's locale sources missing: the Italian manual page gets English headings "
                    "(scripts/setup.sh installs the locales package)")
  endif()
  set(italian_pages)
  set(italian_summaries "paesaggio notturno frattale con un iceberg dall'insieme di Julia"
                        "disegna le immagini di Iceberg in file")
  foreach(program summary IN ZIP_LISTS man_programs italian_summaries)
    set(page ${CMAKE_BINARY_DIR}/man/it/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/it
      # The C library keeps a few bytes of the Italian locale to the end, which a sanitizer build would call a leak.
      COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${locale_folder} ASAN_OPTIONS=detect_leaks=0
        ${HELP2MAN} --no-info --section=1 --locale=it_IT.UTF-8 --name=${summary}
        --include=${man_sections}/${program}.it.h2m --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${italian_locale_output} ${man_sections}/${program}.it.h2m
      COMMENT "Making the Italian manual page ${program}(1)"
      VERBATIM)
    list(APPEND italian_pages ${page}.gz)
  endforeach()
  add_custom_target(italian-man-pages ALL DEPENDS ${italian_pages})
  install(FILES ${italian_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
endif()

get_target_property(theme_folder theme-icons ICEBERG_THEME_FOLDER)
foreach(size IN ITEMS 16 32 48 64 128 256)
  install(FILES ${theme_folder}/${size}x${size}/apps/iceberg.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ICEBERG_APPSTREAM_ID}.png)
endforeach()
install(FILES ${theme_folder}/scalable/apps/iceberg.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ICEBERG_APPSTREAM_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME iceberg)
set(CPACK_PACKAGE_VENDOR "Tromvale")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fractal night landscape with a Julia-set iceberg")
# In lines of at most 80 columns, as the control file shows them.
set(CPACK_PACKAGE_DESCRIPTION
  "Iceberg paints a starry sky, a moon, a rippled sea and an iceberg whose outline\n"
  "is the filled Julia set of z -> z^2 + c. The parameter c is chosen on a small\n"
  "Mandelbrot map, with five presets or by typing it. The package holds the window\n"
  "program iceberg and its headless twin iceberg-render.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SiteAddress}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are drawn in these faces, and Qt's own texts come in Italian from the translations;
# dpkg-shlibdeps cannot see either. The image plugins add TIFF and WebP to iceberg-render's formats.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
