# The layer and border tree: its elements and their operations, the renumbering with the layer
# list and the border pool, and the project-file and Solver-blob forms with their refusals.
lvx_add_test(gui_input_lb_tree_tests
    SOURCES lb_tree_model_test.cpp lb_tree_forms_test.cpp
    LIBS lvx_gui_input)
