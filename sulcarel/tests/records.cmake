# The profile records of a document and their editing rules; no toolkit, no display.
lvx_add_test(sulcarel_records_tests
    SOURCES profile_records_test.cpp
    LIBS lvx_sulcarel)
