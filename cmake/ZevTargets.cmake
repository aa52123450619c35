# Helpers that keep the per-folder CMake files short: every .cpp of a source
# folder belongs to its library, every .cpp of a test folder to its test program.

# EXTRA names further sources (relative to src/) that belong to this library
# although they lie in another folder; EXCLUDE names files of the folder that
# another library builds instead.
function(zev_library name)
  cmake_parse_arguments(Z "QT" "" "DEPS;EXTRA;EXCLUDE" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(_x ${Z_EXCLUDE})
    list(REMOVE_ITEM _src ${PROJECT_SOURCE_DIR}/src/${name}/${_x})
  endforeach()
  foreach(_x ${Z_EXTRA})
    list(APPEND _src ${PROJECT_SOURCE_DIR}/src/${_x})
  endforeach()
  string(REPLACE "/" "_" _lib "zev_${name}")
  if(NOT _src)
    # A folder without sources yet: an empty library keeps dependents linking.
    set(_src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${_lib} STATIC ${_src})
  target_include_directories(${_lib} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${_lib} PUBLIC ${Z_DEPS})
  if(Z_QT)
    set_target_properties(${_lib} PROPERTIES AUTOMOC ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZEV_ALL_LIBRARIES ${_lib})
endfunction()

# All subsystem libraries made so far (benchmarks and fuzzers link them all).
function(zev_all_libraries out)
  get_property(_libs GLOBAL PROPERTY ZEV_ALL_LIBRARIES)
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# zev_test_folder(<folder> DEPS ...) builds tests/<folder>/*.cpp into one
# program and lets CTest run each test case on its own.
function(zev_test_folder folder)
  cmake_parse_arguments(Z "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT _src)
    return()
  endif()
  string(REPLACE "/" "_" _name "test_${folder}")
  add_executable(${_name} ${_src})
  target_link_libraries(${_name} PRIVATE zev_testsupport ${Z_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${_name} PRIVATE
    ZEV_FIXTURES="${ZEV_FIXTURES_DIR}" ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZEV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${_name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${folder};${Z_LABELS}"
               ENVIRONMENT "ZEV_BIN_DIR=${PROJECT_BINARY_DIR}/apps")
endfunction()
