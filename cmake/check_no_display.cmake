# Checks that a program on the toolkit, started with no display, says so and ends with exit
# code 1 instead of hanging or crashing.
#
# cmake -DPROGRAM=<executable> -DNAME=<program's name in its messages> -P check_no_display.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        ${PROGRAM}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result STREQUAL "1")
    message(FATAL_ERROR "${PROGRAM} without a display ended with \"${result}\", not 1:\n${errors}")
endif()
string(FIND "${errors}" "${NAME} error: the display cannot be opened\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} without a display did not say so:\n${errors}")
endif()
