# Readers of editors/common/: delimited-text tables as both editors import them.
lvx_add_fuzzer(csv_table SOURCES csv_table_fuzz.cpp LIBS lvx_editors_common)
