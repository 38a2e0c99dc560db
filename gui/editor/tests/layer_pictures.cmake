# The border intersection check, the layer colours and the layer picture on a recording canvas,
# without a display.
lvx_add_test(gui_editor_layer_picture_tests
    SOURCES border_intersection_test.cpp layer_colors_test.cpp layer_picture_test.cpp
    LIBS lvx_gui_editor lvx_gui_core lvx_gui_input lvx_kernel lvx_model)
# The folder and layer pictures as real windows under a display.
lvx_add_test(gui_editor_layer_window_tests
    SOURCES layer_wnd_test.cpp
    LIBS lvx_gui_editor lvx_gui_shell lvx_gui_core lvx_gui_input lvx_kernel lvx_model
         lvx_common_ui lvx_common lvx_common_ui_testing
    NEEDS_DISPLAY)
