# The release build of the Linux programs takes the hardening flags of Debian's own package
# builds from dpkg-buildflags (all hardening features: fortified functions, stack protector,
# format checks, read-only relocations bound at start, position-independent programs). The
# build type keeps choosing optimisation and debug information.
if(WIN32 OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  return()
endif()
find_program(MOSAICOR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(mosaicor_debian_flags variable out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${MOSAICOR_DPKG_BUILDFLAGS} --get ${variable}
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

mosaicor_debian_flags(CPPFLAGS cpp_flags)
mosaicor_debian_flags(CXXFLAGS cxx_flags)
mosaicor_debian_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${ld_flags})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
string(JOIN " " shown ${cpp_flags} ${cxx_flags} ${ld_flags})
message(STATUS "Debian hardening: ${shown}")
