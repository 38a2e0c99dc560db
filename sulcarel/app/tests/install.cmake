# The install rules: the component "sulcarel" installed into a temporary prefix holds the
# program, its desktop entry, its icon and the type of ".ggp" profile files, which the
# desktop's MIME database then maps to its type.
add_test(NAME sulcarel_install
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-prefix -DCOMPONENT=sulcarel
                 -DPROGRAM=sulcarel -DMIME_PACKAGE=sulcarel-profile.xml
                 "-DCOMMENT=Profile Document" "-DTYPES=application/x-sulcarel-document=ggp"
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_desktop_install.cmake)
set_tests_properties(sulcarel_install PROPERTIES LABELS sulcarel/app)

# Started with no display, the program says so and ends with exit code 1.
add_test(NAME sulcarel_without_display
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:sulcarel> -DNAME=Sulcarel
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_no_display.cmake)
set_tests_properties(sulcarel_without_display PROPERTIES LABELS sulcarel/app)
