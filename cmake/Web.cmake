# The browser build (Emscripten): the same game with a browser-driven main loop, its libraries from the
# sysroot that scripts/web-libraries builds, assets and fonts preloaded, the store in an IndexedDB folder.
# Included before the targets are declared; what only the finished targets take is added at the end.

set(NUMBERFALL_TESTS OFF CACHE BOOL "" FORCE)
set(NUMBERFALL_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(NUMBERFALL_SYSROOT "${CMAKE_BINARY_DIR}/sysroot" CACHE PATH "Libraries built for the browser")
list(APPEND CMAKE_PREFIX_PATH "${NUMBERFALL_SYSROOT}")
list(APPEND CMAKE_FIND_ROOT_PATH "${NUMBERFALL_SYSROOT}")
# Emscripten's own sysroot carries a stand-in SDL2 config that would fetch its SDL; ours is the one to use.
set(SDL2_DIR "${NUMBERFALL_SYSROOT}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(NUMBERFALL_WEB_DIR "${CMAKE_SOURCE_DIR}/platform/web")

# Sized for the wire: the game is downloaded on every first visit, often over a phone's link.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)

# Exceptions are on everywhere: a hook that throws is logged and skipped, as on the desktop.
add_compile_options(-fexceptions)
# This toolchain's coroutines live in std::experimental (see web-include/coroutine), which clang 14 flags.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")

function(numberfall_web_finish)
  # The fonts cut down to the characters the game can draw (tools/font_glyphs.py): a tenth of their size.
  set(fonts /usr/share/fonts/truetype/dejavu)
  set(glyphs "${CMAKE_BINARY_DIR}/fonts/glyphs.txt")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/fonts")
  set(glyph_folders engine core gameplay player items services screens merge ads content app assets)
  set(glyph_sources)
  foreach(folder ${glyph_folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.h"
      "${CMAKE_SOURCE_DIR}/${folder}/*.json")
    list(APPEND glyph_sources ${found})
  endforeach()
  add_custom_command(OUTPUT "${glyphs}"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/tools/font_glyphs.py" ${glyph_folders} > "${glyphs}"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" DEPENDS "${CMAKE_SOURCE_DIR}/tools/font_glyphs.py" ${glyph_sources})
  set(cut_fonts)
  foreach(face DejaVuSans DejaVuSans-Bold)
    set(cut "${CMAKE_BINARY_DIR}/fonts/${face}.ttf")
    add_custom_command(OUTPUT "${cut}"
      COMMAND /usr/bin/pyftsubset "${fonts}/${face}.ttf" "--text-file=${glyphs}" "--output-file=${cut}"
        --layout-features=kern --no-hinting --desubroutinize --name-IDs=1,2
      DEPENDS "${glyphs}" "${fonts}/${face}.ttf")
    list(APPEND cut_fonts "${cut}")
  endforeach()
  add_custom_target(numberfall_web_fonts DEPENDS ${cut_fonts})
  add_dependencies(numberfall numberfall_web_fonts)

  target_link_options(numberfall PRIVATE
    -Os
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -lidbfs.js
    # SDL's audio calls these from its own JavaScript, which the linker cannot see.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${NUMBERFALL_WEB_DIR}/library-functions.json"
    "-sEXPORTED_FUNCTIONS=['_main','_numberfall_frames','_numberfall_save_now']"
    "SHELL:--pre-js ${NUMBERFALL_WEB_DIR}/save-owner.js"
    "SHELL:--pre-js ${NUMBERFALL_WEB_DIR}/page-platform.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/web/scripts@/scripts"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  file(GLOB_RECURSE preloaded CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${CMAKE_SOURCE_DIR}/tests/web/scripts/*")
  set_property(TARGET numberfall APPEND PROPERTY LINK_DEPENDS
    "${NUMBERFALL_WEB_DIR}/page-platform.js" "${NUMBERFALL_WEB_DIR}/save-owner.js"
    "${NUMBERFALL_WEB_DIR}/library-functions.json" ${preloaded} ${cut_fonts})
  set_target_properties(numberfall PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
endfunction()
cmake_language(DEFER CALL numberfall_web_finish)
