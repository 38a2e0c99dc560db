# The conversions of a profile record into a polygon, a series and a spline, and the two
# generators of rough polygons.
lvx_add_test(sulcarel_profile_conversion_tests
    SOURCES profile_conversion_test.cpp
            random_profile_test.cpp
    LIBS lvx_sulcarel)
