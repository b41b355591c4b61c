# The libraries of the Windows build, made from sources on this machine (Debian packages them
# for Linux only): pugixml from its Debian source package (scripts/install-windows-deps.sh),
# CLI11's headers copied out of /usr/include (never the whole Linux include folder),
# GoogleTest from Debian's googletest sources, and Qt built from Debian's qt6-base source
# package by scripts/install-windows-qt.sh (static, with the host's Qt tools), and net-snmp's
# SNMP and agent libraries from Debian's net-snmp source package by
# scripts/install-windows-netsnmp.sh (static, for the simulator's twin).
set(MOSAICOR_PUGIXML_SOURCE_DIR /usr/local/src/pugixml CACHE PATH "pugixml's source tree")
set(MOSAICOR_CLI11_INCLUDE_DIR /usr/include/CLI CACHE PATH "CLI11's header folder")
set(MOSAICOR_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's source tree")

set(MOSAICOR_WINDOWS_QT_PREFIX /opt/mosaicor-qt6-mingw64 CACHE PATH "Qt for Windows (scripts/install-windows-qt.sh)")

if(MOSAICOR_BUILD_GUI)
  if(EXISTS ${MOSAICOR_WINDOWS_QT_PREFIX}/mosaicor-qt-stamp)
    list(APPEND CMAKE_FIND_ROOT_PATH ${MOSAICOR_WINDOWS_QT_PREFIX})
    list(APPEND CMAKE_PREFIX_PATH ${MOSAICOR_WINDOWS_QT_PREFIX})
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  else()
    message(STATUS "No Qt for Windows in ${MOSAICOR_WINDOWS_QT_PREFIX} (scripts/install-windows-qt.sh "
                   "builds it): the desktop program and its tests are left out")
    set(MOSAICOR_BUILD_GUI OFF)
  endif()
endif()

set(MOSAICOR_WINDOWS_NETSNMP_PREFIX /opt/mosaicor-netsnmp-mingw64 CACHE PATH
    "net-snmp for Windows (scripts/install-windows-netsnmp.sh)")
if(EXISTS ${MOSAICOR_WINDOWS_NETSNMP_PREFIX}/mosaicor-netsnmp-stamp)
  add_library(netsnmp_agent INTERFACE)
  target_include_directories(netsnmp_agent SYSTEM INTERFACE ${MOSAICOR_WINDOWS_NETSNMP_PREFIX}/include)
  # The order the static libraries need, then the system's libraries they call.
  set(netsnmp_lib ${MOSAICOR_WINDOWS_NETSNMP_PREFIX}/lib)
  target_link_libraries(netsnmp_agent INTERFACE ${netsnmp_lib}/libnetsnmpmibs.a ${netsnmp_lib}/libnetsnmpagent.a
                        ${netsnmp_lib}/libnetsnmp.a netapi32 ws2_32 iphlpapi snmpapi)
else()
  message(STATUS "No net-snmp for Windows in ${MOSAICOR_WINDOWS_NETSNMP_PREFIX} (scripts/install-windows-netsnmp.sh "
                 "builds it): gw48153-sim.exe keeps the boot port only, --run refuses")
endif()

if(NOT EXISTS ${MOSAICOR_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
  message(FATAL_ERROR "pugixml sources not found in ${MOSAICOR_PUGIXML_SOURCE_DIR}: run scripts/install-windows-deps.sh")
endif()
add_library(pugixml STATIC ${MOSAICOR_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${MOSAICOR_PUGIXML_SOURCE_DIR}/src)
add_library(pugixml::pugixml ALIAS pugixml)

set(cli11_copy ${CMAKE_BINARY_DIR}/third_party/include)
file(COPY ${MOSAICOR_CLI11_INCLUDE_DIR} DESTINATION ${cli11_copy})
add_library(CLI11 INTERFACE)
target_include_directories(CLI11 SYSTEM INTERFACE ${cli11_copy})
add_library(CLI11::CLI11 ALIAS CLI11)

if(MOSAICOR_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MOSAICOR_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/third_party/googletest
                   EXCLUDE_FROM_ALL SYSTEM)  # it names its targets GTest::gtest, GTest::gtest_main
endif()
