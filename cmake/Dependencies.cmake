# stb_image and stb_vorbis (Debian's libstb-dev) are headers compiled into the game: the decoders
# of the web build, also built natively for the test that compares them with the libraries above.
# The folder is a host path, also for emscripten, whose sysroot has no stb.
find_path(ORRIN_STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb PATH_SUFFIXES stb NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORRIN_STB_INCLUDE_DIR)
  message(FATAL_ERROR "stb_image.h not found: install libstb-dev (tools/install-deps.sh)")
endif()

# Debian's libraries, found through pkg-config as imported targets named PkgConfig::<NAME>.
# The browser build links none of them: it has its own stand-ins (cmake/Web.cmake).
if(ORRIN_WEB)
  foreach(name PNG JPEG ZLIB FREETYPE FONTCONFIG VORBISFILE MPG123 XMP)
    add_library(PkgConfig::${name} INTERFACE IMPORTED)
  endforeach()
  return()
endif()
if(ORRIN_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
# The baker levels the songs, and the sound report measures them, by the loudness standard.
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
