# quillory_add_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [TIMEOUT <s>]
#                   [SOUND_SERVER])
# Registers a QtTest executable tst_<name> with ctest, run offscreen.
# SOUND_SERVER: the test records or plays through the test environment's
# sound servers. It runs twice: tst_<name> on the private PulseAudio server
# and tst_<name>_pipewire on the private PipeWire (scripts/on-pipewire.sh).
# Tests of one server change its modules and defaults, so they run one at a
# time; the two servers' runs may overlap. They start first: they wait on
# real audio and would otherwise end the run alone.
function(quillory_add_test name)
  cmake_parse_arguments(T "SOUND_SERVER" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  set(target tst_${name})
  qt_add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test ${T_LIBS})
  if("quillory-app" IN_LIST T_LIBS)
    target_link_libraries(${target} PRIVATE quillory-test-support)
    # A warning that the app's own QML prints fails the test function.
    if(NOT TARGET quillory-qml-warning-check)
      add_library(quillory-qml-warning-check OBJECT ${PROJECT_SOURCE_DIR}/tests/support/qml_warning_check.cpp)
      target_link_libraries(quillory-qml-warning-check PRIVATE Qt6::Test)
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:quillory-qml-warning-check>)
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
  if(T_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_SOUND_SERVER)
    add_test(NAME ${target}_pipewire COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/on-pipewire.sh $<TARGET_FILE:${target}>)
    get_test_property(${target} ENVIRONMENT test_env)
    set_tests_properties(${target}_pipewire PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${test_env}")
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK pulse_server COST 1000)
    set_tests_properties(${target}_pipewire PROPERTIES RESOURCE_LOCK pipewire_server COST 1000)
    set_property(TEST ${target} APPEND PROPERTY LABELS pulseaudio)
    set_property(TEST ${target}_pipewire APPEND PROPERTY LABELS ${T_LABELS} pipewire)
  endif()
endfunction()
