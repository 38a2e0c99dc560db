# Readers of common/: the task-protocol records of a received packet, and the byte stream they
# travel in.
lvx_add_fuzzer(task_records SOURCES task_records_fuzz.cpp LIBS lvx_common)
lvx_add_fuzzer(storage SOURCES storage_fuzz.cpp LIBS lvx_common)
