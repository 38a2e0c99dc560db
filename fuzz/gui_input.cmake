# Readers of gui/input/: the order selection record and a task's " Orders.dat" side file.
lvx_add_fuzzer(orders_file SOURCES orders_file_fuzz.cpp LIBS lvx_gui_input)
# The editor's block behind the input (its state, as task files and the Solver return it).
lvx_add_fuzzer(lvx_in_params_extra SOURCES lvx_in_params_extra_fuzz.cpp LIBS lvx_gui_input)
# The border profile files the profile type page and the section page load.
lvx_add_fuzzer(border_profile_file SOURCES border_profile_file_fuzz.cpp LIBS lvx_gui_input)
# The layer and border tree: the tree section of a project file and the blob of a task.
lvx_add_fuzzer(lb_tree SOURCES lb_tree_fuzz.cpp LIBS lvx_gui_input)
