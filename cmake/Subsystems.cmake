# One static library per folder. Sources are globbed so adding a file needs no
# CMake edit; include paths are per target, so a library only sees the headers
# of the libraries it links.
#
#   terminal_library(<name> [DEPENDS <targets>...])
#   terminal_tests(<name> [DEPENDS <targets>...])   -> test_<name> from tests/<name>
function(terminal_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h)
  if(NOT _src)
    return() # a folder laid out before its first source
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
endfunction()

function(terminal_tests name)
  if(NOT TERMINAL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPENDS;LABELS" ${ARGN})
  set(_dir ${PROJECT_SOURCE_DIR}/tests/${name})
  file(GLOB _src CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
  if(NOT _src)
    return()
  endif()
  # A test rig of this folder (tests/<name>/CMakeLists.txt) is a library of
  # its own, compiled once for every executable that links it: its sources
  # are not compiled here again.
  foreach(_dep ${ARG_DEPENDS})
    if(NOT TARGET ${_dep})
      continue()
    endif()
    get_target_property(_imported ${_dep} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_dep_dir ${_dep} SOURCE_DIR)
    if(NOT _dep_dir STREQUAL _dir)
      continue()
    endif()
    get_target_property(_dep_src ${_dep} SOURCES)
    foreach(_s ${_dep_src})
      get_filename_component(_s ${_s} ABSOLUTE BASE_DIR ${_dep_dir})
      list(REMOVE_ITEM _src ${_s})
    endforeach()
  endforeach()
  add_executable(test_${name} ${_src})
  target_include_directories(test_${name} PRIVATE ${_dir})
  target_link_libraries(test_${name} PRIVATE ${name} testmain ${ARG_DEPENDS})
  target_compile_definitions(test_${name} PRIVATE
      TERMINAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TERMINAL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_labels)
  if(ARG_LABELS)
    set(_labels LABELS "${ARG_LABELS}")
  endif()
  # The sanitizers make every test two to three times slower.
  set(_timeout 120)
  if(TERMINAL_SANITIZE)
    set(_timeout 360)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${_timeout} ${_labels})
endfunction()
