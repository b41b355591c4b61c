# CPack's pre-build step of the Windows packages: the staged (stripped) programs are signed
# before the zip or the installer takes them (scripts/sign-windows.sh: only when a
# certificate is given).
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
if(programs)
  execute_process(COMMAND bash "${CPACK_MOSAICOR_SIGN_SCRIPT}" ${programs} RESULT_VARIABLE signed)
  if(NOT signed EQUAL 0)
    message(FATAL_ERROR "the Windows programs could not be signed")
  endif()
endif()
