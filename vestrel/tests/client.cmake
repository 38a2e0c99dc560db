# The vestrel program against a stand-in Solver: the tests run the built program as a child
# process, each in a private runtime, config and data folder.
if(TARGET vestrel AND TARGET lvx_vestrel_app)
    add_library(lvx_fake_solver STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_solver.cpp)
    target_include_directories(lvx_fake_solver PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(lvx_fake_solver PUBLIC lvx_vestrel_core lvx_model lvx_common lvx_platform
                          GTest::gtest Threads::Threads)

    lvx_add_test(vestrel_client_tests
        SOURCES client_test.cpp client_process_test.cpp command_line_test.cpp
        LIBS lvx_fake_solver lvx_vestrel_app lvx_xml_input_fixtures)
    target_compile_definitions(vestrel_client_tests PRIVATE VESTREL_PROGRAM="$<TARGET_FILE:vestrel>")
    add_dependencies(vestrel_client_tests vestrel)

    add_executable(vestrel_fake_solver_peer ${CMAKE_CURRENT_LIST_DIR}/fake_solver_peer.cpp)
    target_link_libraries(vestrel_fake_solver_peer PRIVATE lvx_fake_solver)
    target_compile_definitions(vestrel_client_tests
        PRIVATE FAKE_SOLVER_PEER="$<TARGET_FILE:vestrel_fake_solver_peer>")
    add_dependencies(vestrel_client_tests vestrel_fake_solver_peer)
endif()

# Vestrel against the Solver's task server core, when it is built.
if(TARGET vestrel AND TARGET lvx_fake_solver AND TARGET lvx_server)
    lvx_add_test(vestrel_server_tests
        SOURCES server_check_test.cpp
        LIBS lvx_server lvx_fake_solver lvx_xml_input_fixtures)
    target_compile_definitions(vestrel_server_tests PRIVATE VESTREL_PROGRAM="$<TARGET_FILE:vestrel>")
    add_dependencies(vestrel_server_tests vestrel)
endif()
