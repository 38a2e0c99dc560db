# The packed tree item ids and the table of scannable parameters.
lvx_add_test(gui_core_item_ids_tests SOURCES item_ids_test.cpp LIBS lvx_gui_core lvx_model)
