# Warnings and sanitizers for the project's own targets; outside headers come in as SYSTEM.
function(quillon_target_options target)
  # Designated initializers leave fields to their defaults on purpose.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(QUILLON_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One static library per top folder, built from every .cpp below it.
function(quillon_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  quillon_target_options(${name})
  quillon_precompile(${name})
endfunction()

# The heavy outside headers nearly every file includes, compiled once per target.
function(quillon_precompile target)
  target_precompile_headers(${target} PRIVATE <algorithm> <functional> <map> <memory> <optional>
                            <string> <unordered_map> <vector> <fmt/format.h> <glm/glm.hpp>
                            <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> ${ARGN})
endfunction()
