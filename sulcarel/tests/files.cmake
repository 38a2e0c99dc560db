# The profile files: the reader over every form the writers have left and its refusals, and
# the writers byte for byte with their round trips. No toolkit, no display.
lvx_add_test(sulcarel_file_tests
    SOURCES profile_file_reader_test.cpp profile_file_writer_test.cpp
    LIBS lvx_sulcarel)
