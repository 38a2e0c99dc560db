# Readers of indexelle/: refractive-index library files as the editor opens them.
lvx_add_fuzzer(ri_library_file SOURCES ri_library_file_fuzz.cpp LIBS lvx_indexelle)
