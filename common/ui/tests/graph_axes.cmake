# The axes of the graph windows without a display: value-to-pixel mappings, the X, Y and
# logarithmic Y ticks and their labels, and tick loops over ranges that cannot advance.
lvx_add_test(common_ui_graph_axes_tests
    SOURCES graph_axes_test.cpp
    LIBS lvx_common_ui)
