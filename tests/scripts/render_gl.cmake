# Runs the renderer's window tests (tests/engine/render/GlRenderTest.cpp) on a virtual X
# display, in OpenGL 3.3 core and OpenGL ES 3.0 contexts. Leak checks are off: the leak
# checker stops every thread at exit and the software GL driver's threads can crash it.
include(${TESTS_DIR}/scripts/Expect.cmake)
get_filename_component(bin ${KESTREL} DIRECTORY)
# Each run file starts looking for a free display number at its own, so that runs in
# parallel do not race for the same one.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: run tools/install-deps.sh (package xvfb)")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env KESTREL_REQUIRE_DISPLAY=1
          ASAN_OPTIONS=detect_leaks=0
          ${XVFB_RUN} -a -n 181 -s "-screen 0 1280x1024x24"
          ${bin}/test_engine_render --gtest_filter=Contexts/GlRenderTest.*
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the window tests failed (${code}):\n${out}\n${err}")
endif()
# With the display there, none of them may skip.
if(NOT out MATCHES "PASSED" OR out MATCHES "SKIPPED")
  message(FATAL_ERROR "expected every window test to run and pass:\n${out}")
endif()
