# What vestrel finds as it starts (settings, runtime folder, shared memory left behind),
# against the stand-in Solver of client.cmake.
if(TARGET vestrel AND TARGET lvx_fake_solver)
    lvx_add_test(vestrel_start_tests
        SOURCES start_checks_test.cpp
        LIBS lvx_fake_solver lvx_vestrel_app lvx_xml_input_fixtures)
    target_compile_definitions(vestrel_start_tests PRIVATE VESTREL_PROGRAM="$<TARGET_FILE:vestrel>")
    add_dependencies(vestrel_start_tests vestrel)
endif()
