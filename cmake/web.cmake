# The browser build: the same layers, linked with the web backend into starbreak.js and
# starbreak.wasm, and the static site around them (web/). The art tools run natively, so the pack
# and the icons come from a native build (STARBREAK_WEB_NATIVE, the Makefile passes it).
set(STARBREAK_WEB_NATIVE "" CACHE PATH "A native build folder holding starbreak.pack and icons/")
if(NOT EXISTS ${STARBREAK_WEB_NATIVE}/starbreak.pack)
  message(FATAL_ERROR "STARBREAK_WEB_NATIVE must name a native build with starbreak.pack")
endif()
set(STARBREAK_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# pkg-config names the libraries' folders, which a cross build's library search does not look in.
target_link_directories(starbreak_platform PUBLIC ${SQLITE3_LIBRARY_DIRS} ${PNG_LIBRARY_DIRS}
                        ${ZLIB_LIBRARY_DIRS})
target_link_directories(starbreak_sdl PUBLIC ${SDL2_LIBRARY_DIRS})
# Emscripten's sysroot carries SDL 1 headers of its own on the system path: ours must win.
target_include_directories(starbreak_sdl BEFORE PUBLIC ${SDL2_INCLUDE_DIRS})

add_library(starbreak_web STATIC)
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
target_sources(starbreak_web PRIVATE ${web_sources})
target_link_libraries(starbreak_web PUBLIC starbreak_sdl)

add_executable(starbreak ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(starbreak PRIVATE starbreak_app starbreak_web)
set_target_properties(starbreak PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${STARBREAK_WEB_SITE})
# Asyncify lets the game's own blocking loops (messages, Sleep, a message box) yield to the
# browser; the pack is preloaded beside the program as starbreak.data.
target_link_options(starbreak PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=1 -sENVIRONMENT=web,node -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_starbreak_statdump
  "--preload-file=${STARBREAK_WEB_NATIVE}/starbreak.pack@/starbreak.pack"
  "--js-library=${CMAKE_SOURCE_DIR}/src/platform/web/web_backend.js")
set_property(TARGET starbreak APPEND PROPERTY LINK_DEPENDS
  ${STARBREAK_WEB_NATIVE}/starbreak.pack ${CMAKE_SOURCE_DIR}/src/platform/web/web_backend.js)

# The page, its service worker and manifest, and the icons the art generator drew.
file(GLOB web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(web_copied)
foreach(file ${web_page})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${STARBREAK_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${STARBREAK_WEB_SITE}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND web_copied ${STARBREAK_WEB_SITE}/${name})
endforeach()
foreach(size 32 256 512)
  set(icon ${STARBREAK_WEB_NATIVE}/icons/hicolor/${size}x${size}/apps/org.starbreak.Starbreak.png)
  add_custom_command(OUTPUT ${STARBREAK_WEB_SITE}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${STARBREAK_WEB_SITE}/icon-${size}.png
    DEPENDS ${icon} VERBATIM)
  list(APPEND web_copied ${STARBREAK_WEB_SITE}/icon-${size}.png)
endforeach()
add_custom_target(site ALL DEPENDS ${web_copied})
