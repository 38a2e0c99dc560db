# The border profiles of the editor: the default profiles of a border and its profile groups.
lvx_add_test(gui_input_border_profile_tests
    SOURCES border_profile_defaults_test.cpp
    LIBS lvx_gui_input)
