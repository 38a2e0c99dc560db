# Checks a program's install rules: its component installed into an empty prefix holds the
# program, its desktop entry, its icon and its MIME package, the entry starts the program on a
# chosen file and claims every type, and the desktop's MIME database (where its tool is there)
# maps each type's ending to the type.
#
# cmake -DBUILD_DIR=<build> -DPREFIX=<folder to install into> -DCOMPONENT=<component>
#       -DPROGRAM=<name> -DMIME_PACKAGE=<file in share/mime/packages> -DCOMMENT=<type comment>
#       "-DTYPES=<type>=<ending>|<type>=<ending>..." -P check_desktop_install.cmake
foreach(parameter BUILD_DIR PREFIX COMPONENT PROGRAM MIME_PACKAGE COMMENT TYPES)
    if(NOT DEFINED ${parameter})
        message(FATAL_ERROR "check_desktop_install.cmake: ${parameter} not given")
    endif()
endforeach()
string(REPLACE "|" ";" types "${TYPES}")
# "<type>=<ending>" into its two parts.
function(split_type pair type_var ending_var)
    string(REGEX REPLACE "=.*" "" type "${pair}")
    string(REGEX REPLACE ".*=" "" ending "${pair}")
    set(${type_var} "${type}" PARENT_SCOPE)
    set(${ending_var} "${ending}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                        --component ${COMPONENT}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the install failed (${result}):\n${output}")
endif()

set(desktop ${PREFIX}/share/applications/${PROGRAM}.desktop)
set(mime ${PREFIX}/share/mime/packages/${MIME_PACKAGE})
foreach(file ${PREFIX}/bin/${PROGRAM} ${desktop} ${mime}
             ${PREFIX}/share/icons/hicolor/scalable/apps/${PROGRAM}.svg)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

set(claimed "")
foreach(pair ${types})
    split_type("${pair}" type ending)
    string(APPEND claimed "${type};")
endforeach()
file(READ ${desktop} entry)
foreach(line "Type=Application" "Exec=${PROGRAM} %f" "Icon=${PROGRAM}" "MimeType=${claimed}")
    string(FIND "${entry}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${desktop} lacks the line \"${line}\"")
    endif()
endforeach()

file(READ ${mime} package)
foreach(pair ${types})
    split_type("${pair}" type ending)
    # The type's own element, up to its end, holds its comment and its ending.
    string(FIND "${package}" "type=\"${type}\"" begin)
    if(begin EQUAL -1)
        message(FATAL_ERROR "${mime} lacks the type ${type}")
    endif()
    string(SUBSTRING "${package}" ${begin} -1 rest)
    string(FIND "${rest}" "</mime-type>" end)
    string(SUBSTRING "${rest}" 0 ${end} element)
    foreach(text "<comment>${COMMENT}</comment>" "<glob pattern=\"*.${ending}\"/>")
        string(FIND "${element}" "${text}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the type ${type} in ${mime} lacks ${text}")
        endif()
    endforeach()
endforeach()

# The desktop's tool refuses a package that is not well formed.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
    execute_process(COMMAND ${UPDATE_MIME} ${PREFIX}/share/mime RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "update-mime-database refused the package:\n${output}")
    endif()
    file(READ ${PREFIX}/share/mime/globs2 globs)
    foreach(pair ${types})
        split_type("${pair}" type ending)
        string(FIND "${globs}" "${type}:*.${ending}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the MIME database does not map *.${ending}:\n${globs}")
        endif()
    endforeach()
else()
    message(STATUS "update-mime-database not found: the database was not built")
endif()
message(STATUS "installed into ${PREFIX}: program, desktop entry, MIME types, icon")
