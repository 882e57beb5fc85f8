# Installation into a GNU layout and the Debian package made from it.

include(GNUInstallDirs)

install(TARGETS iceberg iceberg-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/iceberg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

get_target_property(theme_folder theme-icons ICEBERG_THEME_FOLDER)
install(DIRECTORY ${theme_folder}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME iceberg)
set(CPACK_PACKAGE_VENDOR "Tromvale")
set(CPACK_PACKAGE_CONTACT "Iceberg developers <iceberg@${SiteHost}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fractal night landscape with a Julia-set iceberg")
set(CPACK_PACKAGE_DESCRIPTION
  "Iceberg paints a starry sky, a moon, a rippled sea and an iceberg whose outline is the filled Julia set of "
  "z -> z^2 + c. The parameter c is chosen on a small Mandelbrot map, with five presets or by typing it. "
  "The package holds the window program iceberg and its headless twin iceberg-render.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SiteAddress}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are drawn in these faces; dpkg-shlibdeps cannot see fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
