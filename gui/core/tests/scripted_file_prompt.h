// Test support: the prompt of Save As answered by script. Installed for its life, it records
// each proposed name and answers the scripted file, or cancels when the script is empty (and
// always for Open); the prompt it replaced comes back at its end.
#pragma once

#include "gui/core/document_file_prompt.h"

#include <string>
#include <vector>

namespace lvxtest {

class CScriptedFilePrompt : public IDocumentFilePrompt {
public:
    CScriptedFilePrompt() : m_previous(GetDocumentFilePrompt()) { SetDocumentFilePrompt(this); }
    ~CScriptedFilePrompt() override { SetDocumentFilePrompt(m_previous); }
    CScriptedFilePrompt(const CScriptedFilePrompt&) = delete;
    CScriptedFilePrompt& operator=(const CScriptedFilePrompt&) = delete;

    bool PromptFileName(std::string& path, const std::string&, bool open) override {
        proposed.push_back(path);
        if (open || answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> proposed;

private:
    IDocumentFilePrompt* m_previous;
};

} // namespace lvxtest
