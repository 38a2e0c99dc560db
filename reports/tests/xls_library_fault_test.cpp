// The .xls reader when libfreexl itself faults. The library's freexl_open is replaced in this
// test program by one that behaves as the library does on a crafted file - it crashes, or it
// writes where it must not - for files whose name says so, and calls the real library for the
// rest. Whatever the library does, the reader answers with a failed read and a reason, and the
// program's memory and later reads are untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "reports/excel_file.h"
#include "reports/tests/workbook_fixtures.h"
#include "reports/xls_reader.h"

namespace {

// Program state that a library scribbling over memory would spoil.
volatile int g_programState = 1;

bool Named(const char* path, const char* word) {
    return path != nullptr && std::strstr(path, word) != nullptr;
}

} // namespace

// Stands in for the library's own (this program's definition is the one every call reaches).
extern "C" int freexl_open(const char* path, const void** handle) {
    if (Named(path, "crashes")) {
        std::raise(SIGSEGV);
    }
    if (Named(path, "scribbles")) {
        g_programState = 99;
    }
    using Open = int (*)(const char*, const void**);
    static const Open real = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "freexl_open"));
    return real != nullptr ? real(path, handle) : -1;
}

namespace {

std::string Workbook(const CTempFolder& folder, const std::string& name) {
    SXlsFixtureCell cell;
    cell.kind = SXlsFixtureCell::Kind::Real;
    cell.real = 2.5;
    const std::string path = folder.File(name);
    WriteWholeFile(path, MakeXlsWorkbook({cell}));
    return path;
}

TEST(XlsLibraryFaults, ALibraryThatCrashesIsAFailedReadWithAReason) {
    CTempFolder folder;
    const std::string path = Workbook(folder, "crashes.xls");
    CExcelSheet sheet("Sheet1");
    std::string error;
    EXPECT_FALSE(ReadXlsWorkbook(path, sheet, error));
    EXPECT_NE(error.find("signal " + std::to_string(SIGSEGV)), std::string::npos) << error;
    EXPECT_EQ(sheet.GetCellCount(), 0u);

    CExcelFile in;
    EXPECT_EQ(in.OpenExisting(path), 0);
    EXPECT_FALSE(in.GetLastError().empty());

    // The program goes on reading the next workbook as before.
    const std::string sound = Workbook(folder, "sound.xls");
    ASSERT_TRUE(ReadXlsWorkbook(sound, sheet, error)) << error;
    const CExcelCell* cell = sheet.Find(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->number, 2.5);
}

TEST(XlsLibraryFaults, WhatTheLibraryWritesWhereItMustNotStaysOutOfTheProgram) {
    CTempFolder folder;
    const std::string path = Workbook(folder, "scribbles.xls");
    CExcelSheet sheet("Sheet1");
    std::string error;
    ASSERT_TRUE(ReadXlsWorkbook(path, sheet, error)) << error;
    EXPECT_EQ(sheet.GetCellCount(), 1u);
    EXPECT_EQ(g_programState, 1);
}

} // namespace
