# What Windows shows of each shipped program: a version resource (product, version,
# description), an application manifest (UTF-8 as the ANSI code page, long paths, Windows 10),
# and for the desktop program its icon. Included by the top CMakeLists for Windows builds.
enable_language(RC)

# The programs and what Explorer says they are.
set(windows_program_descriptions
    "mosaicor|Mosaicor, configurator of the GW48153 gateway"
    "mosaicor-cli|Mosaicor command line"
    "TCP_48153_Update|GW48153 updater"
    "gw48153-sim|GW48153 boot port simulator")

set(resource_company "${MOSAICOR_MIB_ORGANIZATION}")
set(resource_version_commas "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
set(resource_version_dots "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
foreach(entry IN LISTS windows_program_descriptions)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 resource_name)
  list(GET parts 1 resource_description)
  if(NOT TARGET ${resource_name})
    continue()
  endif()
  set(resource_dir ${CMAKE_BINARY_DIR}/windows_resources/${resource_name})
  set(resource_manifest ${resource_dir}/program.manifest)
  set(resource_icon_line "")
  if(resource_name STREQUAL "mosaicor")
    # The first icon of the file is the one Explorer shows.
    set(resource_icon_line "1 ICON \"${CMAKE_SOURCE_DIR}/packaging/windows/mosaicor.ico\"")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${resource_manifest} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${resource_dir}/program.rc @ONLY)
  target_sources(${resource_name} PRIVATE ${resource_dir}/program.rc)
  set_source_files_properties(${resource_dir}/program.rc PROPERTIES
                              OBJECT_DEPENDS "${resource_manifest};${CMAKE_SOURCE_DIR}/packaging/windows/mosaicor.ico")
endforeach()
