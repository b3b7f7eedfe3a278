# CI turns warnings into errors to keep the tree clean; off by default, so a newer compiler's new
# warnings never stop someone's build.
option(QUILLON_WERROR "Treat warnings in the project's own code as errors" OFF)

# Warnings and sanitizers for the project's own targets; outside headers come in as SYSTEM.
function(quillon_target_options target)
  # Designated initializers leave fields to their defaults on purpose.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  # A unity source includes .cpp files, which GCC then takes for headers and warns about types
  # of their anonymous namespaces; in a normal build the warning never fires.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(QUILLON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUILLON_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# One static library per top folder, built from every .cpp below it. DEPENDS are the libraries
# its headers need (passed on to users); PRIVATE those only its sources include.
function(quillon_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
  quillon_target_options(${name})
  quillon_precompile(${name})
  quillon_header_check(${name})
endfunction()

# Every header of the library compiled alone, without the precompiled headers, so a header
# that leans on what its includer happened to include first is found. Built by
# `cmake --build <dir> --target check-headers`.
function(quillon_header_check name)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(units)
  foreach(header ${headers})
    set(unit ${CMAKE_BINARY_DIR}/header-check/${header}.cpp)
    if(NOT EXISTS ${unit})
      file(WRITE ${unit} "#include \"${header}\"\n")
    endif()
    list(APPEND units ${unit})
  endforeach()
  add_library(${name}_headers OBJECT EXCLUDE_FROM_ALL ${units})
  # Batched into unity sources, a header would see what the ones before it included.
  set_target_properties(${name}_headers PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name}_headers PRIVATE ${name})
  quillon_target_options(${name}_headers)
  if(NOT TARGET check-headers)
    add_custom_target(check-headers)
  endif()
  add_dependencies(check-headers ${name}_headers)
endfunction()

# The heavy outside headers nearly every file includes, compiled once per target.
function(quillon_precompile target)
  target_precompile_headers(${target} PRIVATE <algorithm> <functional> <map> <memory> <optional>
                            <string> <unordered_map> <vector> <fmt/format.h> <glm/glm.hpp>
                            <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> ${ARGN})
endfunction()
