# Library files as Indexelle reads and writes them, and what the kernel reads from the files it
# writes; no toolkit, no display.
lvx_add_test(indexelle_library_file_tests
    SOURCES ri_library_file_test.cpp
    LIBS lvx_indexelle lvx_kernel)
