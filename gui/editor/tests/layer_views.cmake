# The folder and layer views' rules without a display: the enable matrix of the layer view by
# the layer's role, the library reads with every result of the reader, the texts of the values,
# and the folder view's check and removal of border intersections.
lvx_add_test(gui_editor_layer_view_rules_tests
    SOURCES layer_view_rules_test.cpp folder_intersections_test.cpp
    LIBS lvx_gui_editor lvx_gui_input lvx_kernel lvx_model lvx_common)
# The folder and layer views in a real main frame over the program's project document, shown
# by selecting a folder and a layer in the Layers tab (ViewsTest).
lvx_add_test(gui_editor_layer_views_tests
    SOURCES layer_views_test.cpp
    LIBS lvx_gui_editor lvx_gui_shell lvx_gui_core lvx_gui_input lvx_kernel lvx_model
         lvx_common_ui lvx_common lvx_common_ui_testing
    NEEDS_DISPLAY)
