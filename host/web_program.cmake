# The web build's program (KOKMELO_WEB), included by host/CMakeLists.txt. A page cannot run a dynamically loaded
# module whose own threads call into it, so the game's libraries and the device are linked into the program, and the
# loader takes the module's tables from there (run/module_loader.cpp). The program, page/kokmelo.js, .wasm,
# .worker.js and .data, is the page's: the staged folder is packed into its data as /kokmelo, and the page's own files
# (web/) are copied beside it. No HTML from emscripten: the page is our own.

# The module's folder on the memory stick keeps a file in the module's place, so that the paths, the checks and the
# links of the memory stick are those of the desktop; nothing reads it.
file(WRITE ${KOKMELO_STAGE}/Kokmelo.prx
     "Kokmelo's module is linked into the web program; this file keeps its place in the memory-stick folder.\n")

set(web_options
    -sPROXY_TO_PTHREAD     # main runs on a worker: the page's own thread must never wait
    -sPTHREAD_POOL_SIZE=8  # main, user_main, game_thread, the sound thread, and room for more
    -sGLOBAL_BASE=65536    # static data above the graphics engine's lowest address
    -sINITIAL_MEMORY=128MB # ten times what the desktop's game uses at most; fixed, as shared memory grows slowly
    -sEXIT_RUNTIME         # the end of main, or an exit on any thread, ends the run with its status
    -sDISABLE_EXCEPTION_CATCHING=0 # the runtime that device/src/kernel/threads.cpp's thread exits need
    -Wl,--wrap=rename)     # a save of the player's files is written back at once (web/saved_files.cpp)
target_compile_definitions(kokmelo_host PRIVATE KOKMELO_WRAP_RENAME)

set(page ${CMAKE_BINARY_DIR}/page)
add_executable(kokmelo main.cpp $<TARGET_OBJECTS:kok_plugin>)
target_compile_options(kokmelo PRIVATE ${KOKMELO_WARNINGS})
target_link_libraries(kokmelo PRIVATE kokmelo_host ${KOKMELO_GAME_LIBS})
target_link_options(kokmelo PRIVATE ${web_options} -sENVIRONMENT=web,worker
                    "SHELL:--preload-file ${KOKMELO_STAGE}@/kokmelo"
                    -lidbfs.js) # the player's scores, kept in the browser's IndexedDB
set_target_properties(kokmelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
add_dependencies(kokmelo assets)
# The data is packed at link time: a changed staged file links again.
set_property(TARGET kokmelo APPEND PROPERTY LINK_DEPENDS ${KOKMELO_STAGED_FILES})

file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
if(page_files)
  add_custom_target(page ALL COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${page}
                    DEPENDS ${page_files} COMMENT "Copying the page's files" VERBATIM)
endif()
