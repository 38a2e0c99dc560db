# The border profiles of the editor: the default profiles of a border and its profile groups,
# and the border profile files the type and section pages save and load.
lvx_add_test(gui_input_border_profile_tests
    SOURCES border_profile_defaults_test.cpp border_profile_files_test.cpp
    LIBS lvx_gui_input)
