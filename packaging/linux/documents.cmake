# The package's documents, made by the target package_documents (scripts/package-deb.sh
# builds it before cpack): /usr/share/doc/mosaicor (copyright, the changelog gzipped) and a
# manual page for each program, written by help2man from the program's own --help.
# Included by packaging.cmake with MOSAICOR_PROGRAMS set.
find_program(MOSAICOR_HELP2MAN help2man REQUIRED)
find_program(MOSAICOR_GZIP gzip REQUIRED)
find_program(MOSAICOR_TIMEOUT timeout REQUIRED)
set(documents_dir ${CMAKE_BINARY_DIR}/packaging/documents)
file(MAKE_DIRECTORY ${documents_dir}/man1)

configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${documents_dir}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${documents_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${documents_dir}/changelog.gz
                   COMMAND ${MOSAICOR_GZIP} -9nkf changelog
                   DEPENDS ${documents_dir}/changelog
                   WORKING_DIRECTORY ${documents_dir}
                   COMMENT "Changelog gzipped" VERBATIM)
install(FILES ${documents_dir}/copyright ${documents_dir}/changelog.gz DESTINATION share/doc/mosaicor)

# What each manual page says the program is (its NAME line).
set(manual_name_mosaicor "desktop configurator of the GW48153 BACnet Master / SNMP gateway")
set(manual_name_mosaicor-cli "the GW48153 configurator on the command line")
set(manual_name_TCP_48153_Update "send firmware and configuration banks to a GW48153")
set(manual_name_gw48153-sim "a GW48153 gateway simulated on this machine")

# mosaicor-cli's page also holds each command's own --help.
set(cli_commands ${documents_dir}/mosaicor-cli-commands.h2m)
add_custom_command(OUTPUT ${cli_commands}
                   COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli_commands_h2m.sh $<TARGET_FILE:mosaicor-cli> ${cli_commands}
                   DEPENDS mosaicor-cli ${CMAKE_CURRENT_LIST_DIR}/cli_commands_h2m.sh
                           ${CMAKE_CURRENT_LIST_DIR}/mosaicor-cli.bash-completion
                   COMMENT "Commands of mosaicor-cli for its manual page" VERBATIM)
set(manual_extra_mosaicor-cli ${cli_commands})

set(manual_pages "")
foreach(program IN LISTS MOSAICOR_PROGRAMS)
  set(page ${documents_dir}/man1/${program}.1)
  set(includes --include=${CMAKE_CURRENT_LIST_DIR}/manual.h2m)
  foreach(extra IN LISTS manual_extra_${program})
    list(APPEND includes --include=${extra})
  endforeach()
  # No display needed: the desktop program answers --help before it opens a window (the
  # time limit turns a program that would not into a failed build). A fixed date keeps the
  # page the same from build to build.
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND ${MOSAICOR_TIMEOUT} 60 ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
                             SOURCE_DATE_EPOCH=1797379200
                             ${MOSAICOR_HELP2MAN} --no-info --no-discard-stderr
                             --version-string=${PROJECT_VERSION} "--name=${manual_name_${program}}"
                             ${includes} --output=${page}
                             $<TARGET_FILE:${program}>
                     COMMAND ${MOSAICOR_GZIP} -9nf ${page}
                     DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/manual.h2m ${manual_extra_${program}}
                     COMMENT "Manual page of ${program}" VERBATIM)
  list(APPEND manual_pages ${page}.gz)
endforeach()
add_custom_target(package_documents DEPENDS ${documents_dir}/changelog.gz ${manual_pages})
install(FILES ${manual_pages} DESTINATION share/man/man1)
