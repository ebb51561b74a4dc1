# Bundled fonts: the text family and the Material icon font, fetched from the
# npm registry into the build dir at configure time (never committed). When
# they cannot be fetched the build goes on without them.
set(QUILLORY_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
execute_process(
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fetch-fonts.sh ${QUILLORY_FONT_DIR}
  TIMEOUT 300
  RESULT_VARIABLE fetch_fonts_result)
if(NOT fetch_fonts_result EQUAL 0)
  message(STATUS "Fonts: fetch step failed (${fetch_fonts_result}); using fallback fonts")
endif()

file(GLOB QUILLORY_FONT_FILES ${QUILLORY_FONT_DIR}/*.ttf ${QUILLORY_FONT_DIR}/*.woff2
  ${QUILLORY_FONT_DIR}/material-icons.json)
if(QUILLORY_FONT_FILES)
  foreach(f IN LISTS QUILLORY_FONT_FILES)
    get_filename_component(name ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${name})
  endforeach()
  qt_add_resources(quillory-app app_fonts
    PREFIX /assets/fonts
    FILES ${QUILLORY_FONT_FILES})
  message(STATUS "Fonts: bundling ${QUILLORY_FONT_FILES}")
else()
  message(STATUS "Fonts: none fetched; Thai falls back to fonts-thai-tlwg, icons stay blank")
endif()
