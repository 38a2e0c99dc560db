# The small toolkit-free helpers the windows share: the message reporter, the decimal helpers of
# logarithmic axes, MulDiv, the font faces, the string table, and the system information rows
# with the processor count, the recent-file list.
lvx_add_test(common_utility_tests
    SOURCES message_reporter_test.cpp utilities_test.cpp system_info_text_test.cpp
            recent_file_list_test.cpp
    LIBS lvx_common)
