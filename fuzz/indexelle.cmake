# Readers of indexelle/: refractive-index library files as the editor opens them.
lvx_add_fuzzer(ri_library_file SOURCES ri_library_file_fuzz.cpp LIBS lvx_indexelle)
# Edits of a document's table: cells edited, rows pasted, inserted, deleted and copied, the
# commit step and saves; every saved table must open again.
lvx_add_fuzzer(indexelle_table_edit SOURCES indexelle_table_edit_fuzz.cpp LIBS lvx_indexelle)
# A table imported into a new library file from delimited text or a workbook, in a wavelength
# unit: refused, or written as a file that opens when its rows are in range and in order.
lvx_add_fuzzer(indexelle_table_import SOURCES indexelle_table_import_fuzz.cpp LIBS lvx_indexelle)
