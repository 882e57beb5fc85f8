# The window icon as a hicolor icon theme for the desktop entry, generated from the ICO at build time.

add_executable(make-theme-icons ${CMAKE_CURRENT_LIST_DIR}/ThemeIcons.cpp ${CMAKE_CURRENT_LIST_DIR}/SnowflakeVector.cpp)
target_link_libraries(make-theme-icons PRIVATE Qt6::Gui iceberg_options)
target_include_directories(make-theme-icons PRIVATE ${PROJECT_SOURCE_DIR})

set(theme_icon_source ${PROJECT_SOURCE_DIR}/assets/iceberg.ico)
set(theme_icon_folder ${CMAKE_BINARY_DIR}/hicolor)
set(theme_icon_files)
foreach(size IN ITEMS 16 32 48 64 128 256)
  list(APPEND theme_icon_files ${theme_icon_folder}/${size}x${size}/apps/iceberg.png)
endforeach()
list(APPEND theme_icon_files ${theme_icon_folder}/scalable/apps/iceberg.svg)

add_custom_command(
  OUTPUT ${theme_icon_files}
  COMMAND make-theme-icons ${theme_icon_source} ${theme_icon_folder}
  DEPENDS make-theme-icons ${theme_icon_source}
  COMMENT "Making the hicolor theme icons from iceberg.ico"
  VERBATIM)
add_custom_target(theme-icons ALL DEPENDS ${theme_icon_files})
set_target_properties(theme-icons PROPERTIES ICEBERG_THEME_FOLDER ${theme_icon_folder})
