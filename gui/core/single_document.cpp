/*
 * Carries the document through new, open, save and the question about unsaved changes. Open and
 * save run their file work inside DescribeFailure, which turns the exceptions it knows into a
 * reason text; an empty text means success, and only then do they set the path and clear the
 * modified flag. Save, Save As and a Yes to the question all pass through DoSave, which settles
 * the file name before OnSaveDocument writes.
 */
#include "gui/core/single_document.h"

#include "common/archive.h"
#include "common/data_folders.h"
#include "common/message_reporter.h"
#include "common/recent_file_list.h"
#include "gui/core/document_file_prompt.h"
#include "model/base/mem_manager.h"
#include "model/lvx_exception.h"

#include <filesystem>
#include <functional>
#include <new>
#include <utility>

namespace {

// Why reading or writing a file failed, as one or two sentences for the person.
std::string DescribeFailure(const std::function<void()>& body, bool loading) {
    // An exception of a type not caught below passes on to the caller of the open or save.
    try {
        body();
        return std::string();
    } catch (const CArchiveException& e) {
        // Tested before the system error, so a file that ends too early gets this text even if an
        // error code is set too.
        if (e.GetCause() == CArchiveException::kEndOfFile)
            return "The file ends before the project does: it is damaged or not a Lumavex "
                   "project.";
        if (e.GetError())
            return "The system reports: " + e.GetError().message() + ".";
        return loading ? "The file cannot be read." : "The file cannot be written.";
    } catch (const CDocumentError& e) {
        return e.GetReason();
    } catch (const CLvxException& e) {
        return std::string("LVX Kernel ERROR:\n") + e.GetMessage();
    } catch (const CMemException& e) {
        return std::string("Memory manager reports:\n") + e.GetMessage();
    } catch (const std::bad_alloc&) {
        return "There is not enough memory.";
    }
}

void ReportFileFailure(const char* what, const std::string& path, const std::string& reason) {
    SMessageBox box;
    box.text = std::string(what) + " \"" + path + "\".\n" + reason;
    box.caption = "Lumavex error";
    box.icon = EMessageIcon::Warning;
    ReportMessage(box);
}

} // namespace

// m_title copies the member because the parameter has already been moved from; this relies on
// m_defaultTitle being declared before m_title.
CSingleDocument::CSingleDocument(std::string defaultTitle, std::string extension)
    : m_defaultTitle(std::move(defaultTitle)), m_extension(std::move(extension)),
      m_title(m_defaultTitle) {}

CSingleDocument::~CSingleDocument() = default;

bool CSingleDocument::OnNewDocument() {
    m_path.clear();
    m_title = m_defaultTitle;
    SetModifiedFlag(false);
    return true;
}

bool CSingleDocument::OnOpenDocument(const std::string& path) {
    const std::string reason = DescribeFailure(
        [&] {
            CArchive archive = CArchive::LoadFromFile(path);
            Serialize(archive);
        },
        true);
    if (!reason.empty()) {
        ReportFileFailure("Cannot open", path, reason);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CSingleDocument::OnSaveDocument(const std::string& path) {
    const std::string reason = DescribeFailure(
        [&] {
            CArchive archive = CArchive::StoreToFile(path);
            Serialize(archive);
            // Closing is what writes the file, and doing it inside the body lets a write failure
            // reach DescribeFailure.
            archive.Close();
        },
        false);
    if (!reason.empty()) {
        ReportFileFailure("Cannot save", path, reason);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CSingleDocument::SaveModified() {
    if (!IsModified())
        return true;
    SMessageBox box;
    box.text = "Save changes to " + (m_path.empty() ? m_title : m_path) + "?";
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Warning;
    box.buttons = EMessageButtons::YesNoCancel;
    box.defaultButton = EMessageAnswer::Yes;
    switch (ReportMessage(box)) {
    case EMessageAnswer::Yes:
        // A cancelled prompt or a failed save gives false here, so the caller does not go on and
        // lose the changes.
        return DoFileSave();
    case EMessageAnswer::No:
        return true;
    // Any answer other than Yes or No counts as Cancel.
    default:
        return false;
    }
}

bool CSingleDocument::CanCloseFrame() {
    return SaveModified();
}

void CSingleDocument::OnCloseDocument() {}

bool CSingleDocument::DoFileSave() {
    return DoSave(m_path);
}

bool CSingleDocument::DoSaveAs() {
    return DoSave(std::string());
}

bool CSingleDocument::DoSave(const std::string& path) {
    std::string target = path;
    // An empty path means Save As, or a first save of a document that has no file yet.
    if (target.empty()) {
        IDocumentFilePrompt* prompt = GetDocumentFilePrompt();
        // The title proposes the name of a project never saved.
        target = m_path.empty() ? m_title : m_path;
        // With extension ".grt", the title "Grating1" is proposed as "Grating1.grt", while a name
        // that already has an extension stays as it is.
        if (std::filesystem::path(target).extension().empty())
            target += m_extension;
        // Without a prompt, or when it is declined, nothing is written and no message is shown.
        if (prompt == nullptr || !prompt->PromptFileName(target, "Save As", false))
            return false;
    }
    return OnSaveDocument(target);
}

void CSingleDocument::SetPathName(const std::string& path) {
    // Absolute when taken: the program moves its current folder after start-up, and a relative
    // name would then save into another file.
    m_path = MakeAbsolutePath(path);
    m_title = std::filesystem::path(m_path).filename().string();
    if (m_recentFiles != nullptr)
        m_recentFiles->Add(m_path);
}
