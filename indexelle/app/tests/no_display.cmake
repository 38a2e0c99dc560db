# Started with no display, the program says so and ends with exit code 1.
add_test(NAME indexelle_without_display
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:indexelle> -DNAME=Indexelle
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_no_display.cmake)
set_tests_properties(indexelle_without_display PROPERTIES LABELS indexelle/app)
