# The geometry of the view framework: the resizer and the parameter edit field.
lvx_add_test(gui_core_view_layout_tests SOURCES view_layout_test.cpp LIBS lvx_gui_core)
