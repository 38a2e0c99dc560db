# The diffraction picture of the loaded result, told to a picture that records what it is told.
lvx_add_test(gui_core_diffraction_picture_tests
    SOURCES diffraction_picture_test.cpp
    LIBS lvx_gui_core)
