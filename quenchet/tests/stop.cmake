# The quenchet program against the stand-in Solver of the Vestrel tests.
if(TARGET quenchet AND TARGET lvx_fake_solver)
    lvx_add_test(quenchet_tests SOURCES stop_test.cpp LIBS lvx_fake_solver)
    target_compile_definitions(quenchet_tests PRIVATE QUENCHET_PROGRAM="$<TARGET_FILE:quenchet>")
    add_dependencies(quenchet_tests quenchet)
endif()
