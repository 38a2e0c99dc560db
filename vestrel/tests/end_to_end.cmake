# The built programs together, headless: vestrel and quenchet against the Solver program
# lumavex-solver, started by the tests. The quenchet folder is configured after this one, so it
# is tested for by its sources; its target is resolved when the build is generated.
if(TARGET vestrel AND TARGET lvx_fake_solver AND TARGET lumavex-solver
   AND EXISTS ${PROJECT_SOURCE_DIR}/quenchet/CMakeLists.txt)
    lvx_add_test(vestrel_end_to_end_tests
        SOURCES end_to_end_test.cpp example_inputs.cpp
                ${PROJECT_SOURCE_DIR}/server/tests/solver_process.cpp
        LIBS lvx_fake_solver lvx_vestrel_core lvx_server lvx_platform)
    target_compile_definitions(vestrel_end_to_end_tests PRIVATE
        EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
        VESTREL_PROGRAM="$<TARGET_FILE:vestrel>"
        QUENCHET_PROGRAM="$<TARGET_FILE:quenchet>"
        LUMAVEX_SOLVER_PROGRAM="$<TARGET_FILE:lumavex-solver>")
    add_dependencies(vestrel_end_to_end_tests vestrel quenchet lumavex-solver)
endif()
