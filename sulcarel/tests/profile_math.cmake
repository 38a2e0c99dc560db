# The mathematics of profile conversion and of random rough profiles: the Fourier transforms,
# the Fourier series of an outline, the random generators and correlated heights.
lvx_add_test(sulcarel_profile_math_tests
    SOURCES fourier_transform_test.cpp
            trig_series_fit_test.cpp
            randgen_norm_test.cpp
            correlated_heights_test.cpp
    LIBS lvx_sulcarel)
