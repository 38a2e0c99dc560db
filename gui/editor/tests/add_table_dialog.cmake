# The Add-table dialog over a results store with the computed-result fixture loaded, under a
# display.
lvx_add_test(gui_editor_add_table_tests
    SOURCES lvx_param_dialog_test.cpp
    LIBS lvx_gui_editor lvx_gui_core_results_fixture lvx_common_ui_testing
    NEEDS_DISPLAY)
