# The results commands' names, selections and file copies over results folders of the tests'
# own, without a display.
lvx_add_test(gui_results_commands_rules_tests
    SOURCES results_commands_rules_test.cpp
    LIBS lvx_gui_results lvx_gui_core)
