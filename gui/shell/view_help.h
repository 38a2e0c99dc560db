// The help topics of the views, pages and sheets, by template, and the opener they go through.
#pragma once

#include <functional>
#include <string>

// The topic of a form view's template ("The-Main-Application.html" for any other).
const char* FormViewHelpTopic(int templateId);
// The topic of a property page's template.
const char* PropertyPageHelpTopic(int templateId);

// Opens a topic: ShowHelpTopic (common/helper_programs.h) unless replaced (tests record the
// topics). Returns what it replaced.
using FHelpTopicOpener = std::function<bool(const std::string& topic)>;
FHelpTopicOpener SetHelpTopicOpener(FHelpTopicOpener opener);
bool OpenHelpTopic(const std::string& topic);
