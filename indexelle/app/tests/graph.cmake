# The graph window's arithmetic (transforms, zoom and centre rules, status text, value ticks);
# no display.
lvx_add_test(indexelle_graph_geometry_tests
    SOURCES graph_geometry_test.cpp
    LIBS lvx_indexelle_app)
# The graph window under a display: the picture read by its pixels, the mouse on the real
# window, the printed page, Print and Print Preview.
lvx_add_test(indexelle_graph_window_tests
    SOURCES graph_window_test.cpp
    LIBS lvx_indexelle_app lvx_common_ui_testing
    NEEDS_DISPLAY)
