include(GoogleTest)

# Test code drives the program's library, which keeps its optimisation; the test programs
# themselves build faster unoptimised. The shared precompiled header must match.
set(CORV_TEST_COMPILE_OPTIONS -O0)

# A test program's sources compile as a few translation units of several files each, so that
# the headers they share (the fixtures', the program's) are read once a batch, not once a file.
# A source whose file-local names (anonymous namespaces, statics) are those of another source of
# its program is listed ALONE.
set(CORV_TEST_UNITY_BATCH 8)

# Fixture sources that several test programs list are compiled once, into an object library of
# their own, instead of once per program.
set(CORV_SHARED_TEST_SOURCES
  app/shell_fixture.cpp core/qt_environment.cpp layout/layout_fixture.cpp
  mmc100/sheet_cases.cpp mmc100/sheets_fixture.cpp mmc500/edited_sheets.cpp
  sheetdef/sheetdef_fixture.cpp sheetwin/sheetwin_fixture.cpp tree/online_fixture.cpp
  tree/tree_fixture.cpp journeys/journey.cpp common/event_loop_main.cpp)

# Programs that drive the program's windows (the journeys, the on-line fixtures) run every test
# inside the application's event loop, as the program runs its windows.
set(CORV_EVENT_LOOP_TEST_SOURCES journeys/journey.cpp tree/online_fixture.cpp)

function(corv_shared_test_source_target source out_target)
  string(MAKE_C_IDENTIFIER "corv_tfx_${source}" target)
  if(NOT TARGET ${target})
    add_library(${target} OBJECT ${CMAKE_SOURCE_DIR}/tests/${source})
    target_link_libraries(${target} PUBLIC corv_system corv_simulator Qt6::Test
      GTest::gtest GTest::gmock PRIVATE corv_fixture)
    target_compile_definitions(${target} PRIVATE CORV_PROGRAM_DIR="${CORV_PROGRAM_DIR}")
    target_compile_options(${target} PRIVATE ${CORV_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM corv_test_pch)
  endif()
  set(${out_target} ${target} PARENT_SCOPE)
endfunction()

# corv_register_tests(TARGET [OWN_PROCESS] [SHARDS n])
# A test program's cases go to ctest as a few shards of one process each, so that no case pays a
# process start of its own; OWN_PROCESS keeps one process per case (journeys, crash and kill
# tests, whose windows and children must not meet another case's).
function(corv_register_tests name)
  cmake_parse_arguments(T "OWN_PROCESS" "SHARDS" "" ${ARGN})
  if(T_OWN_PROCESS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
    return()
  endif()
  if(NOT T_SHARDS)
    set(T_SHARDS 2)
  endif()
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${name})
    set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# corv_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [ALONE a.cpp] [OWN_PROCESS] [SHARDS n])
# One GoogleTest executable, registered with ctest as above.
# Tests find the built definitions and templates under CORV_PROGRAM_DIR.
function(corv_add_test name)
  cmake_parse_arguments(T "OWN_PROCESS" "SHARDS" "SOURCES;LIBS;ALONE" ${ARGN})
  if(T_ALONE)
    set_source_files_properties(${T_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  set(sources)
  set(fixtures)
  set(in_event_loop FALSE)
  foreach(source ${T_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/tests ${path})
    if(relative IN_LIST CORV_EVENT_LOOP_TEST_SOURCES)
      set(in_event_loop TRUE)
    endif()
    if(relative IN_LIST CORV_SHARED_TEST_SOURCES)
      corv_shared_test_source_target(${relative} fixture)
      list(APPEND fixtures ${fixture})
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  if(in_event_loop)
    corv_shared_test_source_target(common/event_loop_main.cpp main)
    list(APPEND fixtures ${main})
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORV_TEST_UNITY_BATCH})
  target_link_libraries(${name} PRIVATE ${fixtures} ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE CORV_PROGRAM_DIR="${CORV_PROGRAM_DIR}")
  target_compile_options(${name} PRIVATE ${CORV_TEST_COMPILE_OPTIONS})
  if(fixtures OR "corv_system" IN_LIST T_LIBS)
    target_link_libraries(${name} PRIVATE corv_system Qt6::Test)
  endif()
  target_precompile_headers(${name} REUSE_FROM corv_test_pch)
  if(TARGET corv_data)
    add_dependencies(${name} corv_data)
  endif()
  set(own_process)
  if(T_OWN_PROCESS)
    set(own_process OWN_PROCESS)
  endif()
  corv_register_tests(${name} ${own_process} SHARDS ${T_SHARDS})
endfunction()
