# Readers of gui/input/: the order selection record and a task's " Orders.dat" side file.
lvx_add_fuzzer(orders_file SOURCES orders_file_fuzz.cpp LIBS lvx_gui_input)
