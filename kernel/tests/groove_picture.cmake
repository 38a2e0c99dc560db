# The groove pictures without a window: the mapping with one scale, the zoom and pan steps, the
# hover tests of the handles and the drags of the trapezoid and sine-trapezoid shapes.
lvx_add_test(kernel_groove_picture_tests
    SOURCES groove_picture_test.cpp
    LIBS lvx_kernel)
