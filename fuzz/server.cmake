# Readers of server/: a client's input mapping as the Solver reads it.
lvx_add_fuzzer(input_mapping SOURCES input_mapping_fuzz.cpp LIBS lvx_server)
