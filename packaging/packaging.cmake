# Installing and packaging: the FHS layout under CMAKE_INSTALL_PREFIX, the desktop
# entry, icons, AppStream metainfo, manual pages and the Debian package (CPack).
#
#   cmake --install <build> --prefix <root>/usr   # a tree that runs from anywhere
#   scripts/package                              # the .deb, from a Release build
#
# The app finds its files from its own place: <prefix>/bin/lumira2 reads
# <prefix>/share/lumira2/{assets,assets-built} (see installedShareDir in game/main.cpp).
include(GNUInstallDirs)

set(LUMIRA_APP_ID "com.lumira.lumira2")
set(LUMIRA_SHARE_DIR "${CMAKE_INSTALL_DATADIR}/lumira2")
set(LUMIRA_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
set(LUMIRA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(_pkg "${CMAKE_CURRENT_LIST_DIR}")

# Icons: the logo's paper plane on a square tile, drawn at every size at build time.
find_program(LUMIRA_RSVG_CONVERT rsvg-convert REQUIRED)
set(_icon_svg "${LUMIRA_PACKAGING_OUT}/${LUMIRA_APP_ID}.svg")
add_custom_command(OUTPUT ${_icon_svg}
  COMMAND ${CMAKE_COMMAND} -DLOGO=${PROJECT_SOURCE_DIR}/tools/asset-builder/art/logo.svg
          -DOUT=${_icon_svg} -P ${_pkg}/make_icon.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/asset-builder/art/logo.svg ${_pkg}/make_icon.cmake
  COMMENT "Making the app icon from the logo" VERBATIM)
set(_packaging_outputs ${_icon_svg})
foreach(_size ${LUMIRA_ICON_SIZES})
  set(_png "${LUMIRA_PACKAGING_OUT}/icons/${_size}/${LUMIRA_APP_ID}.png")
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMIRA_PACKAGING_OUT}/icons/${_size}
    COMMAND ${LUMIRA_RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${_icon_svg}
    DEPENDS ${_icon_svg} VERBATIM)
  list(APPEND _packaging_outputs ${_png})
  install(FILES ${_png}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages and the changelog, compressed the way Debian wants them (no timestamp).
find_program(LUMIRA_GZIP gzip REQUIRED)
foreach(_doc man/lumira2.6 man/lumira2-school-service.1 changelog)
  get_filename_component(_name ${_doc} NAME)
  set(_gz "${LUMIRA_PACKAGING_OUT}/${_name}.gz")
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${LUMIRA_GZIP} -9 -n -c ${_pkg}/${_doc} > ${_gz}
    DEPENDS ${_pkg}/${_doc} VERBATIM)
  list(APPEND _packaging_outputs ${_gz})
endforeach()
add_custom_target(packaging-files ALL DEPENDS ${_packaging_outputs})

install(TARGETS lumira2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The school's sign-in stand-in, under a name that says whose it is.
install(PROGRAMS $<TARGET_FILE:school-service> DESTINATION ${CMAKE_INSTALL_BINDIR}
  RENAME lumira2-school-service)
# A renamed program is not a target, so a stripped install (the package's) strips it here.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumira2-school-service\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
# Scenes, templates and the theme as they stand in the source tree; the manifest is the
# asset builder's input, not the app's.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${LUMIRA_SHARE_DIR}/assets
  PATTERN manifest.json EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets-built/ DESTINATION ${LUMIRA_SHARE_DIR}/assets-built)
install(FILES ${_pkg}/${LUMIRA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${LUMIRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LUMIRA_PACKAGING_OUT}/lumira2.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LUMIRA_PACKAGING_OUT}/lumira2-school-service.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_pkg}/copyright ${LUMIRA_PACKAGING_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(LUMIRA_TESTS)
  # Installs this build into a scratch root and runs the installed copy from there.
  add_test(NAME packaging.install
    COMMAND bash ${_pkg}/install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  set_tests_properties(packaging.install PROPERTIES LABELS packaging TIMEOUT 300)
endif()

# The Debian package. Its dependencies come from the libraries the binaries link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumira2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumira 2")
set(CPACK_PACKAGE_CONTACT "Lumira 2 developers <dev@lumira.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game app for a level of a school's English course")
# The long description below the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Lumira 2 goes with one level of a language school's English course. A
student signs in with the school account, creates or picks a local player
and follows a flight route across the Americas, with two games a city and
a flight to the next one.

The package also holds lumira2-school-service, a small stand-in for the
school's sign-in service, for trying the app out without the school.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Opens the store pages and the help in the browser; works without one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# libcurl is loaded at the first web request, not linked, so dpkg-shlibdeps can't see it:
# the package that holds the library built against is named by hand.
if(LUMIRA_CURL_DLOPEN)
  execute_process(COMMAND dpkg-query -S ${LUMIRA_CURL_LIBRARY_FILE}
    OUTPUT_VARIABLE _curl_owner ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(_curl_owner MATCHES "^([^:, ]+)")
    # 7.85 brought the protocol lists by name the client sets.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1} (>= 7.85.0)")
  else()
    message(WARNING "no package holds ${LUMIRA_CURL_LIBRARY_FILE}: the .deb will not depend on libcurl")
  endif()
endif()
include(CPack)
