# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to install into> -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component lumavex
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the install failed (${result}):\n${output}")
endif()

set(desktop ${PREFIX}/share/applications/lumavex.desktop)
set(mime ${PREFIX}/share/mime/packages/lumavex-project.xml)
foreach(file ${PREFIX}/bin/lumavex ${desktop} ${mime}
             ${PREFIX}/share/icons/hicolor/scalable/apps/lumavex.svg)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The entry starts the program on a chosen project and claims the project type.
file(READ ${desktop} entry)
foreach(line "Type=Application" "Exec=lumavex %f" "Icon=lumavex"
             "MimeType=application/x-lumavex-project;")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${desktop} lacks \"${line}\"")
    endif()
endforeach()
file(READ ${mime} type)
foreach(text "type=\"application/x-lumavex-project\"" "<glob pattern=\"*.grt\"/>"
             "<comment>Brenvik Lumavex Grating Project</comment>")
    string(FIND "${type}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${mime} lacks ${text}")
    endif()
endforeach()

# Where the desktop's tool is there, the database it builds from the prefix maps "*.grt" to the
# type (the tool refuses a package that is not well formed).
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
    execute_process(COMMAND ${UPDATE_MIME} ${PREFIX}/share/mime RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "update-mime-database refused the package:\n${output}")
    endif()
    file(READ ${PREFIX}/share/mime/globs2 globs)
    string(FIND "${globs}" "application/x-lumavex-project:*.grt" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the MIME database does not map *.grt:\n${globs}")
    endif()
endif()
message(STATUS "installed into ${PREFIX}: program, desktop entry, MIME type, icon")
