# Readers of sulcarel/: the profile files (".ggp" and the older ".xy" point files) as Sulcarel
# opens them.
lvx_add_fuzzer(sulcarel_profile_file SOURCES sulcarel_profile_file_fuzz.cpp LIBS lvx_sulcarel)
# Edits of a document's table: cells typed, rows pasted, inserted and deleted, the period and the
# scaling coefficient, the subtype; the document must stay one that saves and opens again.
lvx_add_fuzzer(sulcarel_table_edit SOURCES sulcarel_table_edit_fuzz.cpp LIBS lvx_sulcarel)
# A table imported into a polygon: the rows must come out as one number a cell, or be refused.
lvx_add_fuzzer(sulcarel_table_import SOURCES sulcarel_table_import_fuzz.cpp
               LIBS lvx_sulcarel lvx_editors_common)
# A workbook imported into a polygon the whole way, from the file's path to the new document.
lvx_add_fuzzer(sulcarel_workbook_import SOURCES sulcarel_workbook_import_fuzz.cpp
               LIBS lvx_sulcarel lvx_editors_common)
