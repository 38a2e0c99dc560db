# Readers of gui/core/: the sync packets between Lumavex instances, the graph records of the
# graph side files, a user table's record, the results store's side files around them, and the
# input and plan a solved task's output mapping returns; the project file; a task file in the
# results folder as a new project lists and loads it; the instance table in shared memory.
lvx_add_fuzzer(mi_sync_packet SOURCES mi_sync_packet_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(graph_records SOURCES graph_records_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(table_record SOURCES table_record_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(side_files SOURCES side_files_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(returned_task SOURCES returned_task_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(project_file SOURCES project_file_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(task_file_load SOURCES task_file_load_fuzz.cpp LIBS lvx_gui_core)
lvx_add_fuzzer(instance_table SOURCES instance_table_fuzz.cpp LIBS lvx_gui_core)
