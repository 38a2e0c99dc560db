# The archive stream over memory, files and callers' streams.
lvx_add_test(common_archive_tests SOURCES archive_test.cpp LIBS lvx_common)
