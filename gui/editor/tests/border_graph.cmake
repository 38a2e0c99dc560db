# The border view's pieces under a display: the border graph (drawing of the five kinds of
# shape, tools, handles, drags, the section navigator).
lvx_add_test(gui_editor_border_graph_tests
    SOURCES graph_wnd_test.cpp
    LIBS lvx_gui_editor lvx_kernel lvx_common_ui_testing
    NEEDS_DISPLAY)
