# Readers of gui/core/: the sync packets between Lumavex instances, the graph records of the
# graph side files, a user table's record, the results store's side files around them, and the
# input and plan a solved task's output mapping returns; the project file.
lvx_add_fuzzer(mi_sync_packet SOURCES mi_sync_packet_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(graph_records SOURCES graph_records_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(table_record SOURCES table_record_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(side_files SOURCES side_files_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(returned_task SOURCES returned_task_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(project_file SOURCES project_file_fuzz.cpp LIBS lvx_gui_core)
