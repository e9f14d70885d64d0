# With BRAKMOR_PCH, the headers nearly every file parses are parsed once: the engine's
# irrlicht.h and the standard headers for the libraries (precompiled in brakmor_core, reused
# by the others), the same and GoogleTest for the tests (precompiled in the test support
# library). Every target of a kind is compiled with the same options, which a reused
# precompiled header needs; a compiler that cannot use it parses the headers as usual.
set(BRAKMOR_PCH_LIBRARY_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstring> <functional> <map> <memory> <mutex> <sstream>
  <string> <thread> <utility> <vector> <irrlicht.h>)
set(BRAKMOR_PCH_TEST_HEADERS ${BRAKMOR_PCH_LIBRARY_HEADERS} <gtest/gtest.h>)

# brakmor_precompiled_headers(<target> LIBRARY|TEST): the target takes the precompiled
# headers of its kind, or precompiles them if it is the kind's first target.
function(brakmor_precompiled_headers target kind)
  if(NOT BRAKMOR_PCH)
    return()
  endif()
  if(kind STREQUAL "LIBRARY")
    set(donor brakmor_core)
  else()
    set(donor brakmor_test_support)
  endif()
  if(target STREQUAL donor)
    target_precompile_headers(${target} PRIVATE ${BRAKMOR_PCH_${kind}_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
