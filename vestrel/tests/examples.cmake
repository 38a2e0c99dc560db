# The sample inputs of examples/, read and solved in the test's own process.
if(TARGET lvx_server)
    lvx_add_test(vestrel_example_tests
        SOURCES examples_test.cpp example_inputs.cpp
        LIBS lvx_vestrel_core lvx_server)
    target_compile_definitions(vestrel_example_tests
        PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
endif()
