# The Layers tab's enable and drop rules over layer trees, without a display.
lvx_add_test(gui_editor_layers_rules_tests
    SOURCES layers_tab_rules_test.cpp
    LIBS lvx_gui_editor lvx_gui_input)
