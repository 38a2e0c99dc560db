# The order selection: its lines, palettes, stored record and the task's side file.
lvx_add_test(gui_input_order_selection_tests
    SOURCES order_selection_line_test.cpp order_selection_test.cpp orders_file_test.cpp
    LIBS lvx_gui_input)
