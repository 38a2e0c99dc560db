# Readers of common/: the task-protocol records of a received packet, the byte stream they
# travel in, and the archive stream every file form of the interactive programs is read from.
lvx_add_fuzzer(task_records SOURCES task_records_fuzz.cpp LIBS lvx_common)
lvx_add_fuzzer(storage SOURCES storage_fuzz.cpp LIBS lvx_common)
lvx_add_fuzzer(archive SOURCES archive_fuzz.cpp LIBS lvx_common)
