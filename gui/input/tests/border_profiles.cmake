# The border profiles of the editor: the default profiles of a border and its profile groups,
# the absolute-plane switch, the border profile files the type and section pages save and
# load, and the section-dependent page's lists and folder fill.
lvx_add_test(gui_input_border_profile_tests
    SOURCES border_profile_defaults_test.cpp border_profile_files_test.cpp
            section_profiles_test.cpp
    LIBS lvx_gui_input)
# Run by hand, outside ctest, the program keeps its settings (the profile and library folders
# its tests choose) in folders of its own.
add_test(NAME gui_input_border_profile_tests_run_by_hand
         COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:gui_input_border_profile_tests>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/run-by-hand
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_test_sandbox.cmake)
set_tests_properties(gui_input_border_profile_tests_run_by_hand PROPERTIES LABELS gui/input)
