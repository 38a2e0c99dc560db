// CStandInProjectDocument: the project document as the application needs it before the real
// one exists: the title of a new project ("Grating<n>", n the instance slot plus 1), a project
// file "opened" when it can be read (its name becomes the title; its content is not read), a
// results store of its own that nobody fills but the tests, and nothing unsaved to ask about. It
// records what it was asked, in order, for the tests of the start-up and the commands.
#pragma once

#include "gui/core/lvx_task_params.h"
#include "gui/core/project_document.h"

#include <string>
#include <vector>

class CStandInProjectDocument : public IProjectDocument {
public:
    bool OnNewDocument() override;
    // False, with a message, when the file cannot be read.
    bool OnOpenDocument(const std::string& path) override;
    bool SaveModified() override;
    bool CanCloseFrame() override;
    void OnCloseDocument() override;
    std::string GetTitle() const override { return m_title; }
    std::string GetPathName() const override { return m_path; }
    CLvxTaskParams& GetTaskParams() override { return m_taskParams; }

    // "new", "open <path>", "save?", "close?", "closed": the calls so far.
    const std::vector<std::string>& GetCalls() const { return m_calls; }
    // What SaveModified and CanCloseFrame answer (true unless set).
    void SetCanClose(bool canClose) { m_canClose = canClose; }

private:
    std::string m_title;
    std::string m_path;
    std::vector<std::string> m_calls;
    bool m_canClose = true;
    CLvxTaskParams m_taskParams;
};
