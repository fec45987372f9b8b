# The programmer's icon, the manual page of vynctl, the AppStream metadata, their installation,
# and the Debian package that CPack builds from the installation (scripts/package.sh).
# Included by CMakeLists.txt after the programs are defined.

# ---- the icon: our own drawing, in the hicolor theme as SVG and as PNGs rendered from it; the
# PNGs are also compiled into the programmer as its window icon.
set(VYN_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/icons/vyn-programmer.svg)
set(icon_pngs)
foreach(size 48 128 256)
  set(folder ${CMAKE_BINARY_DIR}/icons/${size}x${size})
  add_custom_command(
    OUTPUT ${folder}/vyn-programmer.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${folder}/vyn-programmer.png
            ${VYN_ICON_SVG}
    DEPENDS ${VYN_ICON_SVG}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND icon_pngs ${folder}/vyn-programmer.png)
  vyn_embed(${folder}/vyn-programmer.png kProgramIcon${size} icon_embed)
  target_sources(vyn_ui PRIVATE ${icon_embed})
  install(FILES ${folder}/vyn-programmer.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${VYN_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# ---- the manual page: docs/vynctl.1.scd rendered by scdoc, with the project's version.
find_program(SCDOC scdoc REQUIRED)
set(VYN_MAN_PAGE ${CMAKE_BINARY_DIR}/man/vynctl.1)
# A file that changes with the version and date, so that the page is rendered again then.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/man/release.txt
     CONTENT "${PROJECT_VERSION} ${VYN_RELEASE_DATE}\n")
add_custom_command(
  OUTPUT ${VYN_MAN_PAGE} ${VYN_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -DSCDOC=${SCDOC} -DINPUT=${CMAKE_SOURCE_DIR}/docs/vynctl.1.scd
          -DOUTPUT=${VYN_MAN_PAGE} -DVERSION=${PROJECT_VERSION} -DDATE=${VYN_RELEASE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/RenderManPage.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/vynctl.1.scd ${CMAKE_SOURCE_DIR}/cmake/RenderManPage.cmake
          ${CMAKE_BINARY_DIR}/man/release.txt
  COMMENT "Rendering the manual page vynctl.1")
install(FILES ${VYN_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- AppStream metadata, named after its component id.
set(VYN_APPSTREAM_ID de.kemb.vyn_programmer)
set(VYN_METAINFO ${CMAKE_BINARY_DIR}/packaging/${VYN_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/vyn-programmer.metainfo.xml.in ${VYN_METAINFO}
               @ONLY)
install(FILES ${VYN_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_custom_target(packaging_files ALL DEPENDS ${icon_pngs} ${VYN_MAN_PAGE}.gz)

# ---- tests: the Debian package, and the metadata files checked by the tools that read them;
# each skips itself (exit 77) where its tool is not installed.
# The package is made from the release build; the sanitizer build does not make one.
if(BUILD_TESTING)
  set(check ${CMAKE_SOURCE_DIR}/tests/install)
  if(NOT VYN_SANITIZE)
    add_test(NAME package_contents
             COMMAND bash ${check}/check_package.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(package_contents PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  add_test(NAME desktop_entry_valid
           COMMAND bash ${check}/check_metadata.sh desktop
                   ${CMAKE_SOURCE_DIR}/packaging/vyn-programmer.desktop)
  add_test(NAME appstream_valid COMMAND bash ${check}/check_metadata.sh appstream ${VYN_METAINFO})
  add_test(NAME manual_page_renders
           COMMAND bash ${check}/check_metadata.sh manpage ${VYN_MAN_PAGE}.gz)
  set_tests_properties(desktop_entry_valid appstream_valid manual_page_renders
                       PROPERTIES SKIP_RETURN_CODE 77)
endif()

# ---- the Debian package: everything `cmake --install` installs, below /usr. CPack installs
# with DESTDIR into its staging folder and the prefix /usr, so the udev rule goes to
# /usr/lib/udev/rules.d and nothing is ever written outside the staging folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vyn-programmer)
set(CPACK_PACKAGE_VENDOR "KEMB GmbH")
# The maintainer's address is in the reserved domain .example until the real one is known.
set(CPACK_PACKAGE_CONTACT "VYN IP/GSM Programmer developers <packaging@kemb.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for the VYN IP/GSM telecare alarm unit")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Installers and service technicians prepare, store, inspect and transfer the whole\n"
    "parameter image of the VYN IP/GSM telecare alarm unit: through the Zix USB\n"
    "programming unit, through the configuration server, as configuration files, as a\n"
    "printed record and a text list, with transmitter learning and firmware updates over\n"
    "the LAN. vynctl offers the same commands on the command line; vyn-unit-sim and\n"
    "vyn-server-sim simulate the Zix with a unit and the configuration server.")
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from the binaries, and Qt's German texts ("qtbase_de"), which no binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# "Open with the associated program" (the text list) runs xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
                                       ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
