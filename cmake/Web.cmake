# The browser build's page: build-web/ holds index.html, orrinsdor.js, orrinsdor.wasm and
# orrinsdor.data (the baked images, sounds, music and fonts of a native build, ORRIN_WEB_ASSETS),
# ready for any static web server. tools/build-web.sh bakes the assets and builds it.
set(ORRIN_WEB_ASSETS "" CACHE PATH "The runtime folder of a native build holding the baked assets (build/game)")
if(NOT EXISTS "${ORRIN_WEB_ASSETS}/images")
  message(FATAL_ERROR "ORRIN_WEB_ASSETS must name a native build's baked runtime folder (build/game); "
                      "tools/build-web.sh makes one")
endif()

target_sources(orrinsdor PRIVATE ${PROJECT_SOURCE_DIR}/src/game/web/WebPage.cpp)
set_target_properties(orrinsdor PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(preload)
foreach(folder images sounds music data)
  list(APPEND preload "SHELL:--preload-file ${ORRIN_WEB_ASSETS}/${folder}@/${folder}")
endforeach()
target_link_options(orrinsdor PRIVATE
  ${preload}
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  # The page's probe for tests reads the game's text.
  -sEXPORTED_RUNTIME_METHODS=['UTF8ToString']
  -sEXIT_RUNTIME=0)
# The data package changes with the assets, which the link does not see on its own.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${ORRIN_WEB_ASSETS}/images/* ${ORRIN_WEB_ASSETS}/sounds/*
     ${ORRIN_WEB_ASSETS}/music/* ${ORRIN_WEB_ASSETS}/data/*)
set_property(TARGET orrinsdor APPEND PROPERTY LINK_DEPENDS ${web_assets})
configure_file(${PROJECT_SOURCE_DIR}/src/platform/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
# The manual the Options dialog opens: in the data folder, which is the page's own folder.
configure_file(${PROJECT_SOURCE_DIR}/packaging/manual.html ${CMAKE_BINARY_DIR}/manual.html COPYONLY)
