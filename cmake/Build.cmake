# Build speed: precompiled headers and the linker. Both change how fast the
# tree builds, never what it builds.

# lld links the large test executables several times faster than the default
# linker.
find_program(TERMINAL_LLD ld.lld)
if(TERMINAL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers pay with clang (about half a test's compile time) and
# not with GCC here (loading its large header image costs what parsing does),
# so they are on by default with clang only.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_pch_default ON)
else()
  set(_pch_default OFF)
endif()
option(TERMINAL_PCH "Precompile the common headers of every target" ${_pch_default})

# Gives every C++ library and executable below <dir> its precompiled header:
# the test executables and test support libraries the tests' one, the rest
# the common one. Called once after every folder is added.
function(terminal_precompile_headers dir)
  if(NOT TERMINAL_PCH)
    return()
  endif()
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    # Building a target's header costs about three sources' parsing: a
    # target of fewer sources goes without.
    get_target_property(_sources ${_t} SOURCES)
    list(FILTER _sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH _sources _count)
    if(_count LESS 4)
      continue()
    endif()
    if(_t MATCHES "^test")
      target_precompile_headers(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Tests.h)
    else()
      target_precompile_headers(${_t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub ${_subdirs})
    terminal_precompile_headers(${_sub})
  endforeach()
endfunction()
