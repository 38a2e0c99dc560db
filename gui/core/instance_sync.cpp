#include "gui/core/instance_sync.h"

#include "common/message_reporter.h"
#include "gui/core/lvx_task_params.h"
#include "gui/core/mi_sync_packet.h"

#include <cstdio>
#include <memory>

namespace {

// The commands of a command-and-text packet; the text is a result name.
enum ESyncCommand : int32_t {
    kResultAdded = 1,
    kGraphsSaved = 2,
    kOrderSettingsSaved = 3,
    kTablesSaved = 4,
};

// "<what> have been updated from another interface. Load new version?", Yes or No.
bool AsksToLoadNewVersion(const char* what) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%s have been updated from another interface.\nLoad new version?", what);
    SMessageBox box;
    box.text = text;
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNo;
    box.defaultButton = EMessageAnswer::Yes;
    return ReportMessage(box) == EMessageAnswer::Yes;
}

} // namespace

int OnInstanceSync(const uint8_t* bytes, size_t size, CLvxTaskParams& store, IResultsTab& tab,
                   const std::function<void()>& reloadRightPane) {
    std::unique_ptr<CMISyncPacket> packet = CMISyncPacket::FromBuffer(bytes, size);
    const auto* sync = dynamic_cast<const CMISyncP_CommandAndString*>(packet.get());
    if (sync == nullptr)
        return 0; // dropped, or the empty packet
    const std::string& name = sync->GetText();
    const int32_t command = sync->GetCommand();
    if (command == kResultAdded) {
        tab.AddResultItem(name);
        return 0;
    }
    // The rest is about side files of the result shown here, and only of that one.
    if (name != store.GetTaskName())
        return 0;
    switch (command) {
    case kGraphsSaved:
        if (AsksToLoadNewVersion("Graphs"))
            tab.ReloadGraphsItems();
        else if (AsksToLoadNewVersion("3D Graphs"))
            tab.ReloadGraphs3DItems();
        else
            store.DetachGraphsFromFile();
        break;
    case kOrderSettingsSaved:
        if (AsksToLoadNewVersion("Settings of order reports"))
            tab.ReloadOrderReportItems();
        else
            store.SetOrderSettingsModified();
        if (reloadRightPane)
            reloadRightPane();
        break;
    case kTablesSaved:
        if (AsksToLoadNewVersion("Tables"))
            tab.ReloadTablesItems();
        else
            store.DetachTablesFromFile();
        break;
    default:
        break;
    }
    return 0;
}
