# The border view's pieces under a display: the border graph (drawing of the five kinds of
# shape, tools, handles, drags, the section navigator) and the trapezoidal and sine-trapezoidal
# pages in a stand-in of the profile type page (border_view_test_support.h).
lvx_add_test(gui_editor_border_graph_tests
    SOURCES graph_wnd_test.cpp groove_pages_test.cpp
    LIBS lvx_gui_editor lvx_kernel lvx_common_ui_testing
    NEEDS_DISPLAY)
