# The game installed under a fresh prefix runs from there: program, content, desktop entry
# and icon are in place, and the program reads the installed content without being told.
include(${TESTS_DIR}/scripts/Expect.cmake)

get_filename_component(bin_dir ${KESTREL} DIRECTORY)
get_filename_component(build_dir ${bin_dir} DIRECTORY)
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${build_dir} --prefix ${prefix}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${out}\n${err}")
endif()
foreach(file bin/kestrel share/kestrel/scenes/index.json "share/kestrel/scenes/Main Menu.json"
        share/applications/kestrel.desktop share/icons/hicolor/256x256/apps/kestrel.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(READ ${prefix}/share/applications/kestrel.desktop entry)
expect_contains("${entry}" "Exec=kestrel")
expect_contains("${entry}" "Icon=kestrel")

set(KESTREL ${prefix}/bin/kestrel)
set(ENV{KESTREL_CONTENT} "")
kestrel_run(0 --headless --quiet --ads never --data-dir ${WORK_DIR}/data
  --script ${TESTS_DIR}/fixtures/keyboard/installed_run.script)

# It is the installed content that is read: a scene taken out of it is gone for the program.
file(REMOVE ${prefix}/share/kestrel/scenes/Level2.json)
kestrel_run(3 --headless --frames 1 --scene Level2 --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "Level2")
