/*
 * Holds one unsynchronised, program-wide pointer; setting replaces it, and null clears it.
 */
#include "gui/core/document_file_prompt.h"

namespace {

IDocumentFilePrompt* g_prompt = nullptr;

} // namespace

void SetDocumentFilePrompt(IDocumentFilePrompt* prompt) {
    g_prompt = prompt;
}

IDocumentFilePrompt* GetDocumentFilePrompt() {
    return g_prompt;
}
