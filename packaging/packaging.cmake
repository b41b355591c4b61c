# What an installed Mosaicor is made of, and the packages CPack makes of it
# (scripts/package-deb.sh: `cpack -G DEB` over the release build).

set(MOSAICOR_PROGRAMS mosaicor-cli TCP_48153_Update gw48153-sim)
if(TARGET mosaicor)
  list(PREPEND MOSAICOR_PROGRAMS mosaicor)
endif()

set(CPACK_PACKAGE_NAME mosaicor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${MOSAICOR_MIB_ORGANIZATION}")
set(CPACK_PACKAGE_CONTACT "${MOSAICOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator of the GW48153 BACnet Master / SNMP gateway")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The Windows programs (the desktop program among them when Qt for Windows is built) and the
  # zip made of them: one folder, the portable layout (the programs keep their workspace beside
  # themselves), with a short README and an empty MASTER.
  install(TARGETS ${MOSAICOR_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${MOSAICOR_LANGUAGE_FILES} DESTINATION LANGUAGE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows/README.txt DESTINATION .)
  # Where the README tells the user to put the firmware images.
  install(DIRECTORY DESTINATION MASTER)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME "mosaicor-${PROJECT_VERSION}-windows-x64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/cpack_generator_options.cmake)

  # The installer (CPack's NSIS generator, our own script: packaging/windows/nsis): for this
  # user by default, for all users with /ALLUSERS; the per-user workspace marker in the
  # program folder, so an installed copy never writes there.
  list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows/nsis)
  set(CPACK_NSIS_PACKAGE_NAME Mosaicor)
  set(CPACK_NSIS_URL_INFO_ABOUT "${MOSAICOR_HOMEPAGE}")
  set(CPACK_NSIS_MOSAICOR_ICON ${CMAKE_CURRENT_LIST_DIR}/windows/mosaicor.ico)
  set(CPACK_NSIS_MOSAICOR_MARKER ${CMAKE_CURRENT_LIST_DIR}/windows/per_user_workspace.txt)
  set(CPACK_NSIS_MOSAICOR_FILE_VERSION "${PROJECT_VERSION}.0.0")

  # Signing (scripts/sign-windows.sh, when MOSAICOR_SIGN_PFX names a certificate): the staged
  # programs before they are packed, the installer's uninstaller when makensis writes it, and
  # the installer once made.
  set(CPACK_MOSAICOR_SIGN_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/sign-windows.sh)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/sign_programs.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/sign_packages.cmake)
else()
  # One program folder under /usr/lib (a package's private programs), so the programs find
  # each other and LANGUAGE beside them; links in /usr/bin put them on the path. The marker
  # file sends every user's workspace to a folder of their own (app/workspace_place.h).
  set(program_dir lib/mosaicor)
  install(TARGETS ${MOSAICOR_PROGRAMS} RUNTIME DESTINATION ${program_dir})
  install(FILES ${MOSAICOR_LANGUAGE_FILES} DESTINATION ${program_dir}/LANGUAGE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/per_user_workspace DESTINATION ${program_dir})

  # Relative links, so they also resolve in a tree unpacked anywhere (dpkg -x).
  set(link_dir ${CMAKE_BINARY_DIR}/packaging/bin)
  file(MAKE_DIRECTORY ${link_dir})
  foreach(program IN LISTS MOSAICOR_PROGRAMS)
    file(CREATE_LINK ../${program_dir}/${program} ${link_dir}/${program} SYMBOLIC)
    install(FILES ${link_dir}/${program} DESTINATION bin)
  endforeach()

  if(TARGET mosaicor)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/mosaicor.desktop DESTINATION share/applications)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/mosaicor.svg DESTINATION share/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/mosaicor.png DESTINATION share/icons/hicolor/256x256/apps)
    # What software centres show of the program.
    configure_file(${CMAKE_CURRENT_LIST_DIR}/linux/mosaicor.metainfo.xml.in
                   ${CMAKE_BINARY_DIR}/packaging/${MOSAICOR_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${MOSAICOR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
  endif()

  include(${CMAKE_CURRENT_LIST_DIR}/linux/documents.cmake)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/linux/mosaicor-cli.bash-completion
          DESTINATION share/bash-completion/completions RENAME mosaicor-cli)

  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MOSAICOR_HOMEPAGE}")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # Below the summary line, lines within 80 columns:
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Creates gateway projects (BACnet/IP or MS/TP and SNMP tables, EDE import),
writes the MIB, compiles the banks and sends them to the device. Includes
mosaicor-cli, the updater TCP_48153_Update and the gateway simulator
gw48153-sim.")
  # The libraries come from dpkg-shlibdeps; Qt's window system plug-ins are loaded at run
  # time, so no link names them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(TARGET mosaicor)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  endif()
  # The device ping falls back to the system's ping program where no ICMP socket is allowed;
  # Qt's own buttons and file dialogs take the chosen language from Qt's translations.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "iputils-ping, qt6-translations-l10n")
endif()

include(CPack)
