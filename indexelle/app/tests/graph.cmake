# The graph window's arithmetic (transforms, zoom and centre rules, status text, value ticks);
# no display.
lvx_add_test(indexelle_graph_geometry_tests
    SOURCES graph_geometry_test.cpp
    LIBS lvx_indexelle_app)
