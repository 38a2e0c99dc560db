# The light and optics view's rules over the project's input, without a display: enables, the
# pages and lights of the mountings, unit menus, spins and what its buttons change.
lvx_add_test(gui_editor_optics_rules_tests
    SOURCES optics_view_rules_test.cpp
    LIBS lvx_gui_editor lvx_gui_input)
# The light and optics view with its six mounting pages in the main frame under a display: the
# layout, the refresh and enable rules, the handlers and spins, the pages' machinery, a task's
# busy state, the picture by its pixels and bad input in every field.
lvx_add_test(gui_editor_optics_view_tests
    SOURCES optics_view_test.cpp
    LIBS lvx_gui_editor lvx_common_ui_testing
    NEEDS_DISPLAY)
