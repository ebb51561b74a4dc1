# quillory_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>])
# Registers a QtTest executable tst_<name> with ctest, run offscreen.
function(quillory_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  set(target tst_${name})
  qt_add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test ${T_LIBS})
  if("quillory-app" IN_LIST T_LIBS)
    target_link_libraries(${target} PRIVATE quillory-test-support)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${target} COMMAND ${target})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(QUILLORY_SANITIZE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3") # instrumented code runs slower
  endif()
  set_tests_properties(${target} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;QTWEBENGINE_DISABLE_SANDBOX=1")
  if("quillory-app" IN_LIST T_LIBS)
    # A warning that the app's own QML prints while the test runs fails it:
    # QtTest writes each one as a QWARN line naming the file.
    set_tests_properties(${target} PROPERTIES
      FAIL_REGULAR_EXPRESSION "QWARN[^\n]*qrc:/qt/qml/Quillory/")
  endif()
  if(T_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
