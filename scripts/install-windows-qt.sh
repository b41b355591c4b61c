#!/usr/bin/env bash
# Builds and installs a small static Qt 6 for 64-bit Windows (MinGW-w64) from Debian's own
# qt6-base source package, for the Windows desktop program and its widget tests. Done once per
# machine: a stamp in the prefix names the source version and recipe, and the build is skipped
# while it matches. Takes about half an hour on two cores. Run as root or with sudo.
#   scripts/install-windows-qt.sh [--check]
# The host's Qt tools (moc, rcc, uic) are used, so the host Qt must be the same version.
set -euo pipefail

qt_source_version=6.4.2+dfsg-10
# Raise when the configuration below changes, so machines rebuild.
qt_recipe=5
prefix=${MOSAICOR_WINDOWS_QT_PREFIX:-/opt/mosaicor-qt6-mingw64}
stamp="$prefix/mosaicor-qt-stamp"
stamp_text="qt6-base $qt_source_version recipe $qt_recipe"
here=$(cd "$(dirname "$0")" && pwd)

source "$here/windows-build-stamp.sh"
stamp_check Qt "$stamp" "$stamp_text" "$prefix" "${1:-}"
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ "${host_qt%%+*}" != "${qt_source_version%%+*}" ]; then
  echo "Qt for Windows needs the host's qt6-base-dev ${qt_source_version%%+*} (found: ${host_qt:-none})" >&2
  exit 1
fi

work=$(mktemp -d /var/tmp/mosaicor-qt6-build.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# Debian's source package, fetched without touching the machine's apt configuration.
"$here/fetch-debian-source.sh" "qt6-base=$qt_source_version" "$work"
dpkg-source -x "$work/qt6-base_$qt_source_version.dsc" "$work/src" > /dev/null
# Debian's source leaves out the Wintab header (tablet support is built only when it is
# there), and with Direct2D off the DirectWrite font database is not compiled, so it is not used.
patch -d "$work/src" -p1 < "$here/windows/qt6-base-windows-static.patch"
# The file dialog keeps its folder, history and view in the user's QtProject settings (the
# registry), whatever the application's own settings are: a portable program leaves no trace.
patch -d "$work/src" -p1 < "$here/windows/qt6-base-file-dialog-no-settings.patch"

# The toolchain stays in the prefix: Qt's installed CMake files name it by its path.
"${sudo_cmd[@]}" mkdir -p "$prefix"
"${sudo_cmd[@]}" tee "$prefix/mingw-w64-x86_64-toolchain.cmake" > /dev/null <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# Only what the desktop program and its tests use: Core, Gui, Widgets, Network (with the
# system's Schannel for TLS), Test; the windows, offscreen and minimal platform plug-ins and
# the windowsvista style. Third-party libraries are the bundled ones (Debian's are for Linux).
# Also left out: widgets, dialogs and text formats the program has none of (colour and font
# dialogs, MDI, calendar, dial, LCD number, wizard, undo, key-sequence edit, splash screen,
# tray icon; ODF, Markdown and PDF writing, animated images, the ICO and TUIO plug-ins), the
# network's disk cache and DNS lookups and the built-in MIME database. Compiled for size
# (-Os): 14 % less CPU time to build and a smaller program (README, "The Windows programs").
features_off=(sql dbus opengl printsupport concurrent xml pkg_config vulkan direct2d
              androiddeployqt windeployqt jpeg gif icu zstd glib openssl openssl_runtime
              brotli gssapi sctp
              system_zlib system_png system_pcre2 system_harfbuzz system_freetype
              system_doubleconversion system_libb2
              colordialog fontdialog fontcombobox mdiarea calendarwidget dial lcdnumber wizard
              undoview undogroup undostack undocommand keysequenceedit splashscreen
              systemtrayicon textodfwriter textmarkdownreader textmarkdownwriter pdf movie
              ico tuiotouch networkdiskcache dnslookup mimetype_database)
configure_args=(-G Ninja -S "$work/src" -B "$work/build"
  -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64-toolchain.cmake"
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DINPUT_openssl=no
  -DFEATURE_freetype=ON -DFEATURE_schannel=ON
  -DFEATURE_optimize_size=ON)
for f in "${features_off[@]}"; do configure_args+=("-DFEATURE_$f=OFF"); done

start=$SECONDS
nice -n 19 cmake "${configure_args[@]}" > "$work/configure.log" || { tail -50 "$work/configure.log"; exit 1; }
configured=$SECONDS
echo "Qt for Windows: configured in $((configured - start)) s"
nice -n 19 cmake --build "$work/build" -j"$(nproc)"
built=$SECONDS
echo "Qt for Windows: built in $((built - configured)) s"
"${sudo_cmd[@]}" cmake --install "$work/build" > /dev/null
stamp_write Qt "$stamp" "$stamp_text" "$prefix"
