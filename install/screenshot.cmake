# Run by the build: plays the game headless from an input script in a fresh memory-stick folder of its own (so no
# earlier run's scores show) and saves the frame on show after vertical blank FRAME as PICTURE. The game's output is
# shown only when the run fails.
file(REMOVE_RECURSE "${MEMSTICK}")
get_filename_component(folder "${PICTURE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(
  COMMAND "${PROGRAM}" --headless --memstick "${MEMSTICK}" --input "${SCRIPT}" --frames "${FRAME}"
          --screenshot "${FRAME}:${PICTURE}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
file(REMOVE_RECURSE "${MEMSTICK}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot run for ${PICTURE} ended with ${status}:\n${out}")
endif()
