# Readers of common/: the task-protocol records of a received packet.
lvx_add_fuzzer(task_records SOURCES task_records_fuzz.cpp LIBS lvx_common)
