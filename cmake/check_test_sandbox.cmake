# Checks that a test program run by hand, outside ctest, keeps away from the user's folders:
# run with XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_DOCUMENTS_DIR and XDG_RUNTIME_DIR naming the
# folders of a stand-in user (and no LVX_TEST_HOME), it must leave them empty.
#
# cmake -DPROGRAM=<test program> -DWORK=<scratch folder> [-DFILTER=<gtest filter>]
#       -P check_test_sandbox.cmake
file(REMOVE_RECURSE ${WORK})
set(user ${WORK}/user)
file(MAKE_DIRECTORY ${user}/config ${user}/data ${user}/documents ${user}/run)
file(CHMOD ${user}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(arguments)
if(DEFINED FILTER)
    list(APPEND arguments --gtest_filter=${FILTER})
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LVX_TEST_HOME XDG_CONFIG_HOME=${user}/config
            XDG_DATA_HOME=${user}/data XDG_DOCUMENTS_DIR=${user}/documents
            XDG_RUNTIME_DIR=${user}/run ${PROGRAM} ${arguments}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 600)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} failed (${result}):\n${output}\n${errors}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true ${user}/*)
list(REMOVE_ITEM left ${user}/config ${user}/data ${user}/documents ${user}/run)
if(left)
    list(JOIN left "\n  " shown)
    message(FATAL_ERROR "${PROGRAM} run by hand wrote into the user's folders:\n  ${shown}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "${PROGRAM} kept to folders of its own")
