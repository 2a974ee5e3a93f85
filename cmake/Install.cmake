# Installation and the Debian package.
#   <prefix>/games/orrinsdor                       the program
#   <prefix>/share/games/orrinsdor/{images,...}    the baked assets, only ever read
#   <prefix>/share/applications, metainfo, icons   the desktop entry, AppStream data, icons
# The program finds its assets from its own location at run time (../share/games/orrinsdor; see
# platform/GameFolders.h) and keeps the player's files in the XDG folders, never under the prefix.
include(GNUInstallDirs)

set(ORRIN_APP_ID net.tallow.OrrinsDor)
set(ORRIN_PROGRAM_DIR games)
set(ORRIN_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/games/orrinsdor)
set(ORRIN_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS orrinsdor RUNTIME DESTINATION ${ORRIN_PROGRAM_DIR})

# Exactly the baked files the game reads: never saves, scores or decode caches left by older runs
# in the build tree. (The icons go to the icon theme below.)
get_property(orrin_baked GLOBAL PROPERTY ORRIN_BAKED_FILES)
foreach(file ${orrin_baked})
  file(RELATIVE_PATH relative ${ORRIN_RUNTIME_DIR} ${file})
  get_filename_component(folder ${relative} DIRECTORY)
  if(folder MATCHES "^(images|sounds|music|data)$")
    install(FILES ${file} DESTINATION ${ORRIN_ASSET_DIR}/${folder})
  endif()
endforeach()

configure_file(${ORRIN_PACKAGING}/${ORRIN_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${ORRIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ORRIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ORRIN_PACKAGING}/${ORRIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon: the application icon the asset baker renders for the window, at the theme's sizes.
foreach(size 32 48 64 128 256)
  install(FILES ${ORRIN_RUNTIME_DIR}/icons/orrinsdor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ORRIN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/icon/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORRIN_APP_ID}.svg)

# cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME orrinsdor)
set(CPACK_PACKAGE_VENDOR "Tallow")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Rescue the animals two by two before the flood reaches the ark")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orrin's Dor developers <support@orrinsdor.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The system fonts the game's dialogs and the crash report window draw with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pick two animals of the same kind with a clear path between them and they
walk together to the ark, before the flood reaches it. Action, Strategy and
Puzzle games, with a stampede round every fourth Action level.")
include(CPack)
