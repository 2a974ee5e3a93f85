# Installation and the Debian package (cpack -G DEB in the build folder).
#   <prefix>/games/orrinsdor                        the program; it finds its data from where it is
#   <prefix>/share/games/orrinsdor/                 the baked pictures, sounds, music and fonts, and
#                                                   the manual the Options dialog opens
#   <prefix>/share/applications, metainfo, icons    the desktop entry, AppStream data, icons
#   <prefix>/share/man/man6/orrinsdor.6.gz          the manual page
#   <prefix>/share/doc/orrinsdor/                   copyright (DEP-5) and changelog
# The game writes nothing under the prefix: the player's files live in the XDG folders
# (platform/GameFolders.h).
include(GNUInstallDirs)

set(ORRIN_PROGRAM_DIR games)
set(ORRIN_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/orrinsdor)
set(ORRIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orrinsdor)
set(ORRIN_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(ORRIN_STAGED ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${ORRIN_STAGED})

# Whoever builds the package answers for it; the game has no address of its own to offer. The
# packager is found as Debian's tools find them (DEBFULLNAME and DEBEMAIL, or NAME and EMAIL),
# else as the packager tells git, else from a distributor's support address. With none of these
# the package names no address, and lintian says so.
set(ORRIN_PACKAGER "" CACHE STRING "The package's maintainer, 'Name <address>' (default: the packager's own)")
find_package(Git QUIET)
set(orrin_git_name "")
set(orrin_git_mail "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.name
                  OUTPUT_VARIABLE orrin_git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} config user.email
                  OUTPUT_VARIABLE orrin_git_mail OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(ORRIN_PACKAGER)
  set(orrin_packager "${ORRIN_PACKAGER}")
elseif("$ENV{DEBEMAIL}" MATCHES "<.*@.*>")
  set(orrin_packager "$ENV{DEBEMAIL}")
elseif("$ENV{DEBEMAIL}" MATCHES "@")
  set(orrin_packager "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
elseif("$ENV{EMAIL}" MATCHES "@")
  set(orrin_packager "$ENV{NAME} <$ENV{EMAIL}>")
elseif(orrin_git_mail MATCHES "@")
  set(orrin_packager "${orrin_git_name} <${orrin_git_mail}>")
elseif(ORRIN_SUPPORT_CONTACT MATCHES "<.*@.*>")
  set(orrin_packager "${ORRIN_SUPPORT_CONTACT}")
else()
  set(orrin_packager "Orrin's Dor Deluxe packager")
  message(STATUS "No packager's address: set DEBFULLNAME and DEBEMAIL, or ORRIN_PACKAGER, before cpack")
endif()
string(STRIP "${orrin_packager}" orrin_packager)

# ---- the program and its data
install(TARGETS orrinsdor RUNTIME DESTINATION ${ORRIN_PROGRAM_DIR})

# Exactly the baked files the game reads, never anything a run left in the build tree. (The icons
# go to the icon theme below.)
get_property(orrin_baked GLOBAL PROPERTY ORRIN_BAKED_FILES)
foreach(file ${orrin_baked})
  file(RELATIVE_PATH relative ${ORRIN_RUNTIME_DIR} ${file})
  get_filename_component(folder ${relative} DIRECTORY)
  if(folder MATCHES "^(images|sounds|music|data)$")
    install(FILES ${file} DESTINATION ${ORRIN_DATA_DIR}/${folder})
  endif()
endforeach()

# The manual sits in the data folder, so the game opens it the same way from the build tree.
configure_file(${ORRIN_PACKAGING}/manual.html ${ORRIN_RUNTIME_DIR}/manual.html COPYONLY)
install(FILES ${ORRIN_PACKAGING}/manual.html DESTINATION ${ORRIN_DATA_DIR})

# ---- the desktop entry and the AppStream data
# The desktop entry starts the program by its full path, which only the install step knows (cpack
# installs under /usr whatever the build's prefix): the configure step leaves @ORRIN_PREFIX@ in
# it for the install step.
set(ORRIN_PREFIX "@ORRIN_PREFIX@")
set(ORRIN_PROGRAM "@ORRIN_PREFIX@/${ORRIN_PROGRAM_DIR}/orrinsdor")
configure_file(${ORRIN_PACKAGING}/${ORRIN_APP_ID}.desktop.in ${ORRIN_STAGED}/${ORRIN_APP_ID}.desktop.in @ONLY)
install(CODE "
  set(ORRIN_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${ORRIN_STAGED}/${ORRIN_APP_ID}.desktop.in\" \"${ORRIN_STAGED}/installed/${ORRIN_APP_ID}.desktop\" @ONLY)
  file(INSTALL \"${ORRIN_STAGED}/installed/${ORRIN_APP_ID}.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")

# AppStream takes screenshots only from the web: they are listed when the pictures made by
# tools/make-screenshots.sh are put on a site, and left out otherwise.
set(ORRIN_SCREENSHOT_URL "" CACHE STRING "Web folder holding packaging/screenshots/*.png (default: the site's screenshots/)")
set(ORRIN_SCREENSHOTS "${ORRIN_SCREENSHOT_URL}")
if(NOT ORRIN_SCREENSHOTS AND ORRIN_SITE_URL)
  set(ORRIN_SCREENSHOTS "${ORRIN_SITE_URL}/screenshots")
endif()
string(REGEX REPLACE "//screenshots$" "/screenshots" ORRIN_SCREENSHOTS "${ORRIN_SCREENSHOTS}")
string(REGEX REPLACE "/+$" "" ORRIN_SCREENSHOTS "${ORRIN_SCREENSHOTS}")
set(ORRIN_HOMEPAGE_TAG "")
if(ORRIN_SITE_URL)
  set(ORRIN_HOMEPAGE_TAG "<url type=\"homepage\">${ORRIN_SITE_URL}</url>")
endif()
file(READ ${ORRIN_PACKAGING}/${ORRIN_APP_ID}.metainfo.xml.in orrin_metainfo)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORRIN_PACKAGING}/${ORRIN_APP_ID}.metainfo.xml.in)
if(NOT ORRIN_SITE_URL)
  string(REGEX REPLACE "\n *@ORRIN_HOMEPAGE_TAG@" "" orrin_metainfo "${orrin_metainfo}")
endif()
if(NOT ORRIN_SCREENSHOTS)
  string(REGEX REPLACE "\n *<screenshots>.*</screenshots>" "" orrin_metainfo "${orrin_metainfo}")
endif()
string(CONFIGURE "${orrin_metainfo}" orrin_metainfo @ONLY)
file(WRITE ${ORRIN_STAGED}/${ORRIN_APP_ID}.metainfo.xml "${orrin_metainfo}")
install(FILES ${ORRIN_STAGED}/${ORRIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the application icon the asset baker renders for the window, at the theme's sizes.
foreach(size 32 48 64 128 256)
  install(FILES ${ORRIN_RUNTIME_DIR}/icons/orrinsdor-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ORRIN_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/icon/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ORRIN_APP_ID}.svg)

# ---- the manual page, the changelog and the copyright file
# Compressed without a name or time stamp, so the same sources give the same package.
function(orrin_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${source} ${target}
    DEPENDS ${source}
    COMMENT "Compressing ${target}"
    VERBATIM)
endfunction()
set(ORRIN_MAINTAINER "${orrin_packager}")
configure_file(${ORRIN_PACKAGING}/changelog.in ${ORRIN_STAGED}/changelog @ONLY)
orrin_gzip(${ORRIN_PACKAGING}/orrinsdor.6 ${ORRIN_STAGED}/orrinsdor.6.gz)
orrin_gzip(${ORRIN_STAGED}/changelog ${ORRIN_STAGED}/changelog.gz)
add_custom_target(orrin_docs ALL DEPENDS ${ORRIN_STAGED}/orrinsdor.6.gz ${ORRIN_STAGED}/changelog.gz)
install(FILES ${ORRIN_STAGED}/orrinsdor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${ORRIN_STAGED}/changelog.gz DESTINATION ${ORRIN_DOC_DIR})

# The machine-readable copyright file: packaging/copyright says which licence covers which
# installed file; the full texts of the licences Debian does not carry come from LICENSES/.
file(READ ${ORRIN_PACKAGING}/copyright orrin_copyright)
foreach(licence CC-BY-SA-4.0 Bitstream-Vera OFL-1.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSES/${licence}.txt)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSES/${licence}.txt text)
  string(STRIP "${text}" text)
  string(REPLACE "\t" " " text "${text}")
  # A field's continuation lines start with a space, and an empty line is written " ." (twice,
  # because neighbouring empty lines share the newline the pattern needs).
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n[ ]+\n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n[ ]+\n" "\n .\n" text "${text}")
  string(REGEX REPLACE "[ ]+\n" "\n" text "${text}")
  string(APPEND orrin_copyright "\nLicense: ${licence}\n${text}\n")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORRIN_PACKAGING}/copyright)
file(WRITE ${ORRIN_STAGED}/copyright "${orrin_copyright}")
install(FILES ${ORRIN_STAGED}/copyright DESTINATION ${ORRIN_DOC_DIR})

# ---- the package
set(CPACK_PACKAGE_NAME orrinsdor)
set(CPACK_PACKAGE_VENDOR "Tallow")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${orrin_packager}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The system fonts the game's dialogs and the crash report window draw with; xdg-open shows the
# manual.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
if(ORRIN_SITE_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORRIN_SITE_URL}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rescue the animals two by two before the flood reaches the ark")
# The long description: CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orrin's Dor Deluxe is a casual puzzle game. Pick two animals of the same
kind with a clear path between them and they walk together to the ark,
before the flood reaches it. Pairs of one kind rescued one after another
make a combo that scores more and lowers the water.
.
Three game types: Action, against the rising water, with a Stampede round
every fourth level; Strategy, with no clock; and Puzzle, where animals are
swapped into rows of three or more.")
include(CPack)
