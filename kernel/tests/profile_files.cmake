# The text form of border profile files shared by Lumavex and Sulcarel: text mode, the scanf and
# printf forms, the exact number form and the table of types. No toolkit.
lvx_add_test(kernel_profile_format_tests
    SOURCES border_profile_format_test.cpp
    LIBS lvx_kernel)
