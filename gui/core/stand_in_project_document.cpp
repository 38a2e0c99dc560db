/*
 * Answers the application's document calls with a title, a path and a preset reply to closing, and
 * logs the calls implemented here in m_calls. A failed open is logged too, but leaves the previous
 * title and path in place.
 */
#include "gui/core/stand_in_project_document.h"

#include "common/message_reporter.h"
#include "gui/core/instance_registry.h"

#include <filesystem>
#include <fstream>

bool CStandInProjectDocument::OnNewDocument() {
    m_calls.push_back("new");
    // Slot 0 gives "Grating1".
    m_title = "Grating" + std::to_string(GetOwnInstanceSlot() + 1);
    m_path.clear();
    return true;
}

bool CStandInProjectDocument::OnOpenDocument(const std::string& path) {
    m_calls.push_back("open " + path);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ReportMessage("Cannot open the project \"" + path + "\".", "Lumavex error",
                      EMessageIcon::Warning);
        return false;
    }
    m_path = path;
    // The extension stays in the title: "dir/a.txt" gives "a.txt".
    m_title = std::filesystem::path(path).filename().string();
    return true;
}

bool CStandInProjectDocument::SaveModified() {
    m_calls.push_back("save?");
    return m_canClose;
}

bool CStandInProjectDocument::CanCloseFrame() {
    m_calls.push_back("close?");
    return m_canClose;
}

void CStandInProjectDocument::OnCloseDocument() {
    m_calls.push_back("closed");
}
