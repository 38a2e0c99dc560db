# The editor's input: defaults, its own block behind the input, the order table, mountings and
# candidates, the scene; the project-file form; the edit operations, copies, layer map, period
# and wavelength.
lvx_add_test(gui_input_params_tests
    SOURCES lvx_in_params_test.cpp lvx_in_params_orders_test.cpp lvx_in_params_archive_test.cpp
            input_edit_test.cpp
    LIBS lvx_gui_input lvx_server)
