# CPack's post-build step of the Windows packages: the installer is signed
# (scripts/sign-windows.sh: only when a certificate is given).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.exe$")
    execute_process(COMMAND bash "${CPACK_MOSAICOR_SIGN_SCRIPT}" "${package}" RESULT_VARIABLE signed)
    if(NOT signed EQUAL 0)
      message(FATAL_ERROR "${package} could not be signed")
    endif()
  endif()
endforeach()
