# The built programs together, headless: vestrel and quenchet against the Solver program
# lumavex-solver, started by the tests. The quenchet folder is configured after this one, so it
# is tested for by its sources; its target is resolved when the build is generated.
if(TARGET vestrel AND TARGET lvx_fake_solver AND TARGET lumavex-solver
   AND EXISTS ${PROJECT_SOURCE_DIR}/quenchet/CMakeLists.txt)
    lvx_add_test(vestrel_end_to_end_tests
        SOURCES end_to_end_test.cpp
        LIBS lvx_fake_solver lvx_example_inputs lvx_solver_test_process lvx_platform)
    target_compile_definitions(vestrel_end_to_end_tests PRIVATE
        VESTREL_PROGRAM="$<TARGET_FILE:vestrel>"
        QUENCHET_PROGRAM="$<TARGET_FILE:quenchet>")
    add_dependencies(vestrel_end_to_end_tests vestrel quenchet lumavex-solver)
endif()
