// What the tests of a Sulcarel document share: a recording listener, a recording message
// reporter, a private folder for the files a document opens and saves, documents made the way
// the program makes them, and the table as rows of texts.
#pragma once

#include "common/message_reporter.h"
#include "sulcarel/sulcarel_doc.h"
#include "sulcarel/tests/profile_file_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sulcareltest {

// Every call of the listener, as a word and its arguments.
class CRecordingDocListener : public ISulcarelDocListener {
public:
    void TableChanged() override { calls.push_back("table"); }
    void CellChanged(int row, int column) override {
        calls.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
    }
    void GraphChanged() override { calls.push_back("graph"); }
    void DepthChanged(double depth) override {
        calls.push_back("depth");
        this->depth = depth;
    }
    void SelectSubtype(int subtype) override {
        calls.push_back("select " + std::to_string(subtype));
    }
    void ModifiedChanged(bool modified) override {
        calls.push_back(modified ? "modified" : "saved");
    }
    void ReopenCellEditor() override { calls.push_back("reopen"); }
    void LoadFailed() override { calls.push_back("load failed"); }

    bool Saw(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    std::vector<std::string> calls;
    double depth = -1.0;
};

// The degree sign of the cells.
inline const std::string kDeg = "\xC2\xB0";

// Profile types and subtypes as the document numbers them.
inline constexpr int kTrapezoidal = 0, kSineTrapezoidal = 1, kTrigonometric = 2, kPolygonal = 3,
                     kCubicSpline = 4;
inline constexpr int kCommon = 0, kLamellar = 1, kTriangular = 2, kSawtooth = 3, kSinusoidal = 1;

inline const char kInadmissible[] = "Warning!\nYou entered an inadmissible value.";

class SulcarelDocTest : public ProfileFileTest {
protected:
    // A new document of the type chooser's answer, its table view set up.
    std::unique_ptr<CSulcarelDoc> New(int type, int subtype = 0) {
        auto doc = std::make_unique<CSulcarelDoc>();
        doc->SetListener(&m_listener);
        doc->NewDocument(type, subtype);
        doc->SetUpTable();
        m_listener.calls.clear();
        return doc;
    }
    // A document opened from a file of these bytes, its table view set up.
    std::unique_ptr<CSulcarelDoc> Open(const std::string& name, const std::string& bytes) {
        auto doc = std::make_unique<CSulcarelDoc>();
        doc->SetListener(&m_listener);
        doc->OpenDocument(Put(name, bytes));
        doc->SetUpTable();
        m_listener.calls.clear();
        return doc;
    }
    // A cell typed into as the table panel does it.
    static bool Type(CSulcarelDoc& doc, int row, int column, const std::string& text) {
        doc.BeginCellEdit(row, column);
        doc.SetCellText(row, column, text);
        return doc.ValidateCell(row, column);
    }
    // The texts of the boxes shown since the last call.
    std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const SMessageBox& box : m_reporter.shown)
            texts.push_back(box.text);
        m_reporter.shown.clear();
        return texts;
    }

    CRecordingDocListener m_listener;
};

} // namespace sulcareltest
