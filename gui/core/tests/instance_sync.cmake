# Sync packets between instances and what an instance does with one.
lvx_add_test(gui_core_instance_sync_tests SOURCES mi_sync_packet_test.cpp instance_sync_test.cpp LIBS lvx_gui_core)
