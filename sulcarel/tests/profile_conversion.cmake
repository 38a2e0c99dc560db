# The conversions of a profile record into a polygon, a series and a spline.
lvx_add_test(sulcarel_profile_conversion_tests
    SOURCES profile_conversion_test.cpp
    LIBS lvx_sulcarel)
