# CPack reads this for each generator (CPACK_PROJECT_CONFIG_FILE): the installer is named
# as one and installs the programs' folder itself, the zip holds one top-level folder.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
