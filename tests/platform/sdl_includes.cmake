# Fails when a source file outside src/platform/sdl includes an SDL header, so that a build
# without the SDL backend keeps compiling without SDL.
#   cmake -DSRC=<src folder> -P sdl_includes.cmake
file(GLOB_RECURSE files ${SRC}/*.h ${SRC}/*.cpp)
set(bad "")
foreach(file ${files})
  if(file MATCHES "/platform/sdl/")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
  if(lines)
    list(APPEND bad ${file})
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "SDL is included outside src/platform/sdl:\n  ${bad}")
endif()
