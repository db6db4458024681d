# Installing like a Linux game: cmake --install build --prefix P gives
#   P/bin/rotorbus
#   P/share/rotorbus/levels.json               (found beside the program or in $XDG_DATA_DIRS)
#   P/share/applications/rotorbus.desktop
#   P/share/icons/hicolor/NxN/apps/rotorbus.png (drawn by rotorbus-icon at build time)
# and cpack -G DEB packs the same tree for /usr.
include(GNUInstallDirs)

# The build folder looks like an install prefix to the data finder
# (platform/storage/InstalledData.h): share/rotorbus is the source tree's data.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/share)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/share/rotorbus SYMBOLIC)

set(ROTORBUS_ICON_SIZES 48 64 128 256)
set(icon_files "")
foreach(size ${ROTORBUS_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rotorbus.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND rotorbus-icon ${size} ${icon}
    DEPENDS rotorbus-icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(rotorbus_icons ALL DEPENDS ${icon_files})

install(TARGETS rotorbus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/levels.json DESTINATION ${CMAKE_INSTALL_DATADIR}/rotorbus)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rotorbus.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The Debian package: shared-library dependencies come from dpkg-shlibdeps.
# What is only opened at run time is named by hand: the font the UI draws
# with, and the GL libraries SDL loads for a window (GLX on X11, EGL on
# Wayland).
set(CPACK_PACKAGE_NAME rotorbus)
set(CPACK_PACKAGE_VENDOR "The Rotorbus team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D vehicle action game: a transforming bus that drives and flies")
set(CPACK_PACKAGE_DESCRIPTION "Drive, transform and fly a bus through 50 missions and a free mode: guns and
 missiles, enemies that hunt you through a city, a shop of bus variants and suits.")
set(CPACK_PACKAGE_CONTACT "Rotorbus team <rotorbus@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
# Mesa's drivers for a window on most desktops; headless runs need none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
