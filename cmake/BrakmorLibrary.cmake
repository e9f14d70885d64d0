# brakmor_library(<name> <folder> [DEPS targets...])
# One static library per source folder; every .cpp of the folder belongs to it, so a new
# class pair needs no CMake edit. Headers are included as "core/Logger.h", "world/Tank.h", ...
# A folder without sources yet defines no library (its subsystem has not landed).
function(brakmor_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Client")
  set(deps)
  foreach(dep ${ARG_DEPS})
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
endfunction()

# brakmor_link_if_present(<target> deps...): links those of the deps that exist. The core
# library links the later subsystems (the Client object wires them) as they land; static
# libraries that depend on each other in a cycle are fine for CMake.
function(brakmor_link_if_present target)
  foreach(dep ${ARGN})
    if(TARGET ${dep})
      target_link_libraries(${target} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()
