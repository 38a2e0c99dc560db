// The program's string table: texts looked up by a number, as controls find their texts by
// their own identifier (a hyperlink control opens the text of the string whose number is its
// control id, when there is one).
//
// Each program registers its entries once at start; lookups are cheap and thread-safe.
#pragma once

#include <string>

// Adds or replaces entry `id`.
void SetStringResource(int id, const std::string& text);
// The text of entry `id`; false (text unchanged) when there is none.
bool LoadStringResource(int id, std::string& text);
// Removes every entry (tests).
void ClearStringResources();
