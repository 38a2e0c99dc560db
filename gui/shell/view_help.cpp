/*
 * Maps dialog template numbers to help page names and opens a page through one replaceable
 * function. The two lookup functions are pure switches and don't open anything themselves; a
 * caller passes their result to OpenHelpTopic. That call goes to the installed opener if there is
 * one, otherwise to ShowHelpTopic.
 */
#include "gui/shell/view_help.h"

#include "common/helper_programs.h"

namespace {

// Held inside a function so that it is constructed on first use, whatever the order of static
// initialisation. It starts empty, which means no replacement is installed.
FHelpTopicOpener& Opener() {
    static FHelpTopicOpener opener;
    return opener;
}

constexpr const char* kMainTopic = "The-Main-Application.html";

} // namespace

const char* FormViewHelpTopic(int templateId) {
    switch (templateId) {
    case 101:
        return "The-Light-and-Optical-Geometry-Item.html";
    case 102:
        return "The-Grating-Shape-Item.html";
    case 103:
        return "The-Layers-Item.html";
    case 112:
        return "The-Accuracy-Optimization-Item.html";
    case 115:
        return "The-Borders-Item.html";
    case 116:
    case 171:
        return "The-Orders-Item.html";
    case 117:
        return "The-Scanning-Options-Item.html";
    case 118:
        return "The-Folders-and-Grating-Items.html";
    case 155:
        return "The-Text-Reports-Item.html";
    case 166:
        return "The-Graphs-Item.html";
    case 186:
        return "The-Tables-Item.html";
    default:
        return kMainTopic;
    }
}

const char* PropertyPageHelpTopic(int templateId) {
    switch (templateId) {
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
        return "The-Light-and-Optical-Geometry-Item.html";
    case 109:
    case 110:
    case 111:
    case 113:
    case 114:
    case 151:
    case 153:
    case 170:
        return "The-Borders-Item.html";
    default:
        return kMainTopic;
    }
}

FHelpTopicOpener SetHelpTopicOpener(FHelpTopicOpener opener) {
    // The previous opener may be empty; passing that empty value back in later brings
    // ShowHelpTopic back.
    FHelpTopicOpener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

bool OpenHelpTopic(const std::string& topic) {
    if (Opener())
        return Opener()(topic);
    return ShowHelpTopic(topic.c_str());
}
