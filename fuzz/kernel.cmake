# Readers of kernel/: the refractive-index library files.
lvx_add_fuzzer(ri_library SOURCES ri_library_fuzz.cpp LIBS lvx_kernel)
