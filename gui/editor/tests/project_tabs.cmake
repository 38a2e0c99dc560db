# The General and Layers tabs in the main frame under a display: views, commands, drags, the
# drop mark, the context menu and the busy state.
lvx_add_test(gui_editor_project_tabs_tests
    SOURCES project_tabs_test.cpp
    LIBS lvx_gui_editor lvx_gui_shell lvx_gui_input lvx_common_ui_testing
    NEEDS_DISPLAY)
