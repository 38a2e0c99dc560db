# The graph model: functions with their units, keys and records, the plottable quantities,
# graphs and their records, and the open result they read from the active document.
lvx_add_test(gui_core_graph_model_tests
    SOURCES function_test.cpp function_key_test.cpp plottable_function_test.cpp
            function_set_test.cpp function_color_test.cpp
            open_result_test.cpp
    LIBS lvx_gui_core lvx_reports_test_fixtures)
