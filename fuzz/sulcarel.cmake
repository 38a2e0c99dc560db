# Readers of sulcarel/: the profile files (".ggp" and the older ".xy" point files) as Sulcarel
# opens them.
lvx_add_fuzzer(sulcarel_profile_file SOURCES sulcarel_profile_file_fuzz.cpp LIBS lvx_sulcarel)
