# The Results tab in the program's own setup under a display, on results folders of the tests'
# own filled with the computed-result fixture, with instance_peer as another running instance.
lvx_add_test(gui_results_tab_tests
    SOURCES results_tab_test.cpp
    LIBS lvx_lumavex_app lvx_instance_test_support lvx_gui_core_results_fixture
         lvx_common_ui_testing
    NEEDS_DISPLAY)
target_compile_definitions(gui_results_tab_tests
    PRIVATE INSTANCE_PEER="$<TARGET_FILE:gui_core_instance_peer>")
add_dependencies(gui_results_tab_tests gui_core_instance_peer)
