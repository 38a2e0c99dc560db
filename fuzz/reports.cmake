# Readers of reports/: the two workbook forms the editors and the table import read.
lvx_add_fuzzer(xlsx SOURCES xlsx_fuzz.cpp LIBS lvx_reports)
lvx_add_fuzzer(xls SOURCES xls_fuzz.cpp LIBS lvx_reports)
