# The install rules: the component "indexelle" installed into a temporary prefix holds the
# program, its desktop entry, its icon and the types of ".ri" and ".ari" files, which the
# desktop's MIME database then maps to their types.
add_test(NAME indexelle_install
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-prefix -DCOMPONENT=indexelle
                 -DPROGRAM=indexelle -DMIME_PACKAGE=indexelle-library.xml
                 "-DCOMMENT=Indexelle Document"
                 "-DTYPES=application/x-indexelle-ri=ri|application/x-indexelle-ari=ari"
                 -P ${PROJECT_SOURCE_DIR}/cmake/check_desktop_install.cmake)
set_tests_properties(indexelle_install PROPERTIES LABELS indexelle/app)
