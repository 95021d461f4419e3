# Build speed: precompiled headers and the linker. Both change how fast the
# tree builds, never what it builds.

# lld links the large test executables several times faster than the default
# linker.
find_program(TERMINAL_LLD ld.lld)
if(TERMINAL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# moc reads every header a Qt class's header includes. Given the compiler's
# own definitions (__cplusplus, __GNUC__ ...) it also reads the whole standard
# library, for nothing: our headers branch on no compiler or system macro and
# the generated code is the same byte for byte, for a quarter less moc time.
set(CMAKE_AUTOMOC_COMPILER_PREDEFINES OFF)

# Precompiled headers pay with clang (about half a test's compile time) and
# not with GCC here (loading its large header image costs what parsing does),
# so they are on by default with clang only.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_pch_default ON)
else()
  set(_pch_default OFF)
endif()
option(TERMINAL_PCH "Precompile the common headers of every target" ${_pch_default})

# Every target that links what a flavour's header needs reuses one header
# built once per build (about 12 s each, 46 targets). clang takes a header
# built with fewer definitions than the target's own, but not a definition
# of another value nor another thread flag: the owners link no more than the
# header needs, every target of a flavour compiles with -pthread, and the
# test owner leaves out the Qt test library's per-target folder definitions
# (our tests find their files through TERMINAL_SOURCE_DIR).
function(_terminal_pch_owner name header)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/${name}.cpp CONTENT "")
  add_library(${name} STATIC ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  target_compile_options(${name} PRIVATE -pthread)
  # The common header serves the program's code, instrumented in a
  # sanitized build; the tests' header serves the tests, which are not.
  if(TERMINAL_SANITIZE_FLAGS AND name STREQUAL "terminal_pch_common")
    target_compile_options(${name} PRIVATE ${TERMINAL_SANITIZE_FLAGS})
  endif()
  target_precompile_headers(${name} PRIVATE ${header})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# Sets <out> to the target <name> stands for (itself unless an alias).
function(_terminal_real_target name out)
  get_target_property(_real ${name} ALIASED_TARGET)
  if(_real)
    set(${out} ${_real} PARENT_SCOPE)
  else()
    set(${out} ${name} PARENT_SCOPE)
  endif()
endfunction()

# Sets <out> to every target <t> links, directly or through what it links.
function(_terminal_links t out)
  set(_all)
  get_target_property(_todo ${t} LINK_LIBRARIES)
  while(_todo)
    list(POP_FRONT _todo _lib)
    if(NOT _lib OR _lib MATCHES "[$<>]" OR NOT TARGET "${_lib}")
      continue()
    endif()
    _terminal_real_target(${_lib} _lib)
    if(_lib IN_LIST _all)
      continue()
    endif()
    list(APPEND _all ${_lib})
    get_target_property(_next ${_lib} INTERFACE_LINK_LIBRARIES)
    if(_next)
      list(APPEND _todo ${_next})
    endif()
  endwhile()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# Whether target <t> is test code: a test executable or rig, or a sandbox
# peer (its sources below tests/ or tools/sandbox/).
function(_terminal_is_test_code t out)
  get_target_property(_sources ${t} SOURCES)
  get_target_property(_dir ${t} SOURCE_DIR)
  set(_test OFF)
  foreach(_s ${_sources})
    get_filename_component(_s ${_s} ABSOLUTE BASE_DIR ${_dir})
    if(_s MATCHES "^${PROJECT_SOURCE_DIR}/(tests|tools/sandbox)/")
      set(_test ON)
      break()
    endif()
  endforeach()
  set(${out} ${_test} PARENT_SCOPE)
endfunction()

# Sets <out> to every C++ library and executable below <dir>, its folders'
# own first.
function(_terminal_code_targets dir out)
  set(_all)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND _all ${_t})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    _terminal_code_targets(${_sub} _below)
    list(APPEND _all ${_below})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# In a sanitized build, instruments the program's own code below <dir>: its
# libraries and executables. The tests and the sandbox peers only link the
# runtimes (which still watch every allocation and free): instrumenting
# them too took half of the sanitized build's compile time and a part of
# its run time for checks of the tests' own code. They are told that the
# code under test is instrumented (TERMINAL_PRODUCT_ASAN), for the bounds
# they give it. Called once after every folder is added.
function(terminal_sanitize_targets dir)
  if(NOT TERMINAL_SANITIZE_FLAGS)
    return()
  endif()
  _terminal_code_targets(${dir} _targets)
  foreach(_t ${_targets})
    _terminal_is_test_code(${_t} _test)
    if(_test)
      if(TERMINAL_SANITIZE MATCHES "address")
        target_compile_definitions(${_t} PRIVATE TERMINAL_PRODUCT_ASAN)
      endif()
    else()
      target_compile_options(${_t} PRIVATE ${TERMINAL_SANITIZE_FLAGS})
    endif()
  endforeach()
endfunction()

# Gives every C++ library and executable below <dir> its precompiled header:
# the test executables and test support libraries the tests' one, the rest
# the common one. Called once after every folder is added.
function(terminal_precompile_headers dir)
  if(NOT TERMINAL_PCH)
    return()
  endif()
  if(NOT TARGET terminal_pch_common)
    _terminal_pch_owner(terminal_pch_common ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
    target_link_libraries(terminal_pch_common PRIVATE Qt6::Widgets)
    if(TERMINAL_SANITIZE_FLAGS)
      # The common header as the tests and sandbox peers compile, which are
      # not instrumented.
      _terminal_pch_owner(terminal_pch_plain ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
      target_link_libraries(terminal_pch_plain PRIVATE Qt6::Widgets)
    endif()
    if(TERMINAL_BUILD_TESTS)
      # QTest's header takes in its Gui, Widgets and Network parts as these
      # are linked.
      _terminal_pch_owner(terminal_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h)
      target_link_libraries(terminal_pch_tests PRIVATE GTest::gtest Qt6::Widgets Qt6::Network)
      target_include_directories(terminal_pch_tests PRIVATE
          $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(terminal_pch_tests PRIVATE QT_TESTLIB_LIB)
    endif()
  endif()
  _terminal_code_targets(${dir} _targets)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR _t MATCHES "^terminal_pch_")
      continue()
    endif()
    get_target_property(_sources ${_t} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _count)
    if(_count EQUAL 0)
      continue()
    endif()
    # A target shares its flavour's header only if it links all that header
    # holds (a library without widgets must not see them); a test rig
    # without the test module takes the common one. Else it builds its own
    # of what it can see: that costs about three sources' parsing, so a
    # target of fewer sources goes without.
    _terminal_links(${_t} _links)
    if(_t MATCHES "^test")
      set(_header Tests.h)
      set(_owners terminal_pch_tests terminal_pch_common)
    else()
      set(_header Common.h)
      set(_owners terminal_pch_common)
    endif()
    # A header is taken only by targets compiled as it was (instrumented or
    # not, in a sanitized build).
    if(TERMINAL_SANITIZE_FLAGS)
      _terminal_is_test_code(${_t} _test)
      if(_test)
        list(TRANSFORM _owners REPLACE "^terminal_pch_common$" terminal_pch_plain)
      else()
        list(REMOVE_ITEM _owners terminal_pch_tests)
      endif()
    endif()
    set(_shared OFF)
    foreach(_owner ${_owners})
      if(_owner STREQUAL "terminal_pch_tests")
        set(_needs Qt6::Widgets Qt6::Network Qt6::Test GTest::gtest)
      else()
        set(_needs Qt6::Widgets)
      endif()
      set(_shares ON)
      foreach(_need ${_needs})
        if(NOT TARGET ${_need} OR NOT TARGET ${_owner})
          set(_shares OFF)
          break()
        endif()
        _terminal_real_target(${_need} _need)
        if(NOT _need IN_LIST _links)
          set(_shares OFF)
        endif()
      endforeach()
      if(_shares)
        target_compile_options(${_t} PRIVATE -pthread)
        target_precompile_headers(${_t} REUSE_FROM ${_owner})
        set(_shared ON)
        break()
      endif()
    endforeach()
    if(NOT _shared AND _count GREATER_EQUAL 4)
      target_precompile_headers(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${_header})
    endif()
  endforeach()
endfunction()
