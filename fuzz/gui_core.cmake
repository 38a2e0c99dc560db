# Readers of gui/core/: the sync packets between Lumavex instances.
lvx_add_fuzzer(mi_sync_packet SOURCES mi_sync_packet_fuzz.cpp LIBS lvx_gui_core)
