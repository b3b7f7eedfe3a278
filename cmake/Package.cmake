# The libraries as the CMake package `Quillon` that another game links from an install prefix:
#   find_package(Quillon CONFIG REQUIRED COMPONENTS kit mediation)
# Each packaged library is one component, named after its target's second half (`tessel::kit` is
# the component `kit`), with its own exported targets file, so a game loads only what it asks for
# and what that needs.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUILLON_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/quillon)
set(QUILLON_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillon)

# Called by quillon_library for a library with PACKAGE `namespace::component`, with the targets
# it links. Installs the archive as lib<namespace>-<component>.a (plain names like libcore.a
# would clash in a shared prefix) and every header of the folder under include/quillon/<folder>/,
# the path the sources include it by.
function(quillon_package_library name package)
  string(REPLACE "::" ";" parts ${package})
  list(GET parts 0 namespace)
  list(GET parts 1 component)
  add_library(${package} ALIAS ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${component}
                                           OUTPUT_NAME ${namespace}-${component}
                                           QUILLON_COMPONENT ${component}
                                           QUILLON_DEPENDS "${ARGN}")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${headers})
  install(TARGETS ${name} EXPORT Quillon-${component}
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          FILE_SET HEADERS DESTINATION ${QUILLON_INSTALL_INCLUDEDIR})
  install(EXPORT Quillon-${component} NAMESPACE ${namespace}::
          FILE Quillon-${component}-targets.cmake DESTINATION ${QUILLON_INSTALL_CMAKEDIR})
  set_property(GLOBAL APPEND PROPERTY QUILLON_PACKAGED_TARGETS ${name})
endfunction()

# The components a packaged target links, publicly or not (its archive needs them either way),
# read once every library exists: a library may name one declared after it.
function(_quillon_required_components target out)
  get_target_property(depends ${target} QUILLON_DEPENDS)
  set(components)
  foreach(dependency IN LISTS depends)
    if(TARGET ${dependency})
      get_target_property(component ${dependency} QUILLON_COMPONENT)
      if(component)
        list(APPEND components ${component})
      endif()
    endif()
  endforeach()
  set(${out} ${components} PARENT_SCOPE)
endfunction()

# Depth first: every component lands after the ones it needs.
function(_quillon_visit component order_var)
  set(order ${${order_var}})
  if(NOT component IN_LIST order)
    foreach(required IN LISTS _quillon_requires_${component})
      _quillon_visit(${required} order)
    endforeach()
    list(APPEND order ${component})
  endif()
  set(${order_var} ${order} PARENT_SCOPE)
endfunction()

# Writes QuillonConfig.cmake (the components in dependency order, and what each needs) and its
# version file. Called once from the top CMakeLists.txt after every library is declared.
function(quillon_package_config)
  get_property(targets GLOBAL PROPERTY QUILLON_PACKAGED_TARGETS)
  set(components)
  foreach(target IN LISTS targets)
    get_target_property(component ${target} QUILLON_COMPONENT)
    _quillon_required_components(${target} _quillon_requires_${component})
    list(APPEND components ${component})
  endforeach()
  set(QUILLON_COMPONENTS)
  foreach(component IN LISTS components)
    _quillon_visit(${component} QUILLON_COMPONENTS)
  endforeach()
  set(QUILLON_COMPONENT_NEEDS)
  foreach(component IN LISTS QUILLON_COMPONENTS)
    set(needs)
    _quillon_visit(${component} needs)
    string(APPEND QUILLON_COMPONENT_NEEDS "set(_quillon_needs_${component} ${needs})\n")
  endforeach()
  set(dir ${PROJECT_BINARY_DIR}/package)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuillonConfig.cmake.in
                                ${dir}/QuillonConfig.cmake
                                INSTALL_DESTINATION ${QUILLON_INSTALL_CMAKEDIR})
  # Before 1.0 a minor release may change the interface.
  write_basic_package_version_file(${dir}/QuillonConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${dir}/QuillonConfig.cmake ${dir}/QuillonConfigVersion.cmake
                ${PROJECT_SOURCE_DIR}/cmake/FindRecast.cmake DESTINATION ${QUILLON_INSTALL_CMAKEDIR})
endfunction()
