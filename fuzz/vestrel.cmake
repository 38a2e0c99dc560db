# Readers of vestrel/: the XML input file, the profile files an XML input names, and a task's
# output mapping as the client reads it.
lvx_add_fuzzer(xml_input SOURCES xml_input_fuzz.cpp LIBS lvx_vestrel_core)
lvx_add_fuzzer(xml_profile_file SOURCES xml_profile_file_fuzz.cpp LIBS lvx_vestrel_core)
lvx_add_fuzzer(output_mapping SOURCES output_mapping_fuzz.cpp LIBS lvx_vestrel_app)
