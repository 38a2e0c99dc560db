# The sample inputs of examples/, read and solved in the test's own process.
if(TARGET lvx_server)
    lvx_add_test(vestrel_example_tests
        SOURCES examples_test.cpp
        LIBS lvx_example_inputs)
endif()
