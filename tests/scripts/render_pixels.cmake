# Draws a fixture scene in a window on a virtual X display and checks pixels of the
# screenshot: sky at the top, an unlit red box in the middle, a checker board below it.
include(${TESTS_DIR}/scripts/Expect.cmake)
set(scene ${TESTS_DIR}/fixtures/render/Pixels.json)
# What the system's graphics libraries leave behind at exit is not ours to report, and the
# leak checker's stop of every thread can crash on the software GL driver's threads.
set(sanitizers ASAN_OPTIONS=detect_leaks=0)

# Each run file starts looking for a free display number at its own, so that runs in
# parallel do not race for the same one.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: run tools/install-deps.sh (package xvfb)")
endif()

# windowed_run(<expected exit code> ARGS...): kestrel in a window on a virtual display.
function(windowed_run expected_code)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${sanitizers}
            ${XVFB_RUN} -a -n 171 -s "-screen 0 1280x1024x24" ${KESTREL} ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 240)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "kestrel ${ARGN}\nexited ${code}, expected ${expected_code}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endfunction()

# expect_pixel(<png> <x> <y from top> <r> <g> <b> <tolerance>)
function(expect_pixel png x y r g b tolerance)
  execute_process(COMMAND ${PNG_PROBE} ${png} ${x} ${y}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "cannot read pixel ${x},${y} of ${png}: ${err}")
  endif()
  string(STRIP "${out}" out)
  string(REPLACE " " ";" got "${out}")
  list(GET got 0 gr)
  list(GET got 1 gg)
  list(GET got 2 gb)
  foreach(pair "${gr};${r}" "${gg};${g}" "${gb};${b}")
    list(GET pair 0 have)
    list(GET pair 1 want)
    math(EXPR diff "${have} - ${want}")
    if(diff LESS 0)
      math(EXPR diff "0 - ${diff}")
    endif()
    if(diff GREATER ${tolerance})
      message(FATAL_ERROR "pixel ${x},${y} of ${png} is ${out}, expected about ${r} ${g} ${b}")
    endif()
  endforeach()
endfunction()

windowed_run(0 --scene ${scene} --frames 3 --width 540 --height 960
  --screenshot ${WORK_DIR}/shot.png --data-dir ${WORK_DIR}/data)
expect_pixel(${WORK_DIR}/shot.png 270 8 51 102 204 3)     # sky
expect_pixel(${WORK_DIR}/shot.png 270 480 255 0 0 2)      # the red box, unlit
expect_pixel(${WORK_DIR}/shot.png 125 875 250 250 250 8)  # a light square of the checker
expect_pixel(${WORK_DIR}/shot.png 166 875 177 177 177 12) # the dark one beside it
expect_pixel(${WORK_DIR}/shot.png 20 480 51 102 204 3)    # the sphere behind the eye is not drawn

# A script drives a windowed run too, and takes its own picture where it says.
windowed_run(0 --scene ${scene} --script ${TESTS_DIR}/fixtures/render/shot.script
  --width 270 --height 480 --data-dir ${WORK_DIR}/data)
expect_pixel(${WORK_DIR}/mid.png 135 240 255 0 0 2)

# No display: one clear line that names --headless, exit status 2. (The display libraries
# tried and unloaded on the way leave unattributable leaks, so these are not looked for.)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          ASAN_OPTIONS=detect_leaks=0 ${KESTREL} --scene ${scene} --frames 1
          --data-dir ${WORK_DIR}/data
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "a windowed run without a display exited ${code}, expected 2\n${err}")
endif()
expect_contains("${err}" "--headless")
