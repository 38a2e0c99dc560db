# The border view in the main frame under a display, shown from the Layers tab: the profile
# type page with the six profile pages and the border profile files, the scanning modifiers
# page, the picture and its tools, a task's locks, the layout and bad input in every field.
lvx_add_test(gui_editor_border_view_tests
    SOURCES border_view_test.cpp
    LIBS lvx_gui_editor lvx_gui_input lvx_common_ui_testing
    NEEDS_DISPLAY)
