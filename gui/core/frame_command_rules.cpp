#include "gui/core/frame_command_rules.h"

namespace {

constexpr int kResultsTab = 2;

SCommandUpdate Enable(bool enabled) {
    return {true, enabled, std::nullopt};
}

SCommandUpdate EnableAndCheck(bool enabled, bool checked) {
    return {true, enabled, checked};
}

SCommandUpdate NextTarget() {
    return {false, false, std::nullopt};
}

int MapEntry(const SFrameCommandState& s, int commandId) {
    if (s.commandStates == nullptr)
        return 0;
    const auto entry = s.commandStates->find(commandId);
    return entry != s.commandStates->end() ? entry->second : 0;
}

// The ids between 32828 and 32914 that the frame's table decides itself.
bool HasRowOfItsOwn(int commandId) {
    switch (commandId) {
    case 32858:
    case 32859:
    case 32878:
    case 32879:
    case 32881:
    case 32882:
    case 32911:
    case 32912:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsForwardedResultsCommand(int commandId) {
    return commandId >= 32828 && commandId <= 32914 && !HasRowOfItsOwn(commandId);
}

SCommandUpdate GetFrameCommandUpdate(int id, const SFrameCommandState& s) {
    const bool results = s.tab == kResultsTab;
    const bool busy = s.solving || s.checking;
    const bool selected = results && s.resultSelected;
    const SResultsTabAnswers& a = s.results;
    switch (id) {
    // ---- the task and the results
    case 32775: // Start
    case 32792: // Check
        return Enable(!results && !busy);
    case 32790: // Stop: a solve, and a check that waits for its answer
        return Enable(busy);
    case 32795: // Restore input
        return Enable(selected && !busy);
    case 32810: // Delete results: never while another instance may show the result
        return Enable(selected && s.runningInstances == 1);
    case 32879: // Export to XML
    case 57603: // Save
    case 57604: // Save as
        return Enable(!results);
    case 57600: // New: Restore input makes the new document from the Results tab
        return Enable(!busy && (!results || s.restoringInput));
    case 57601: // Open
        return Enable(!busy);
    case 32800:
        return Enable(selected && (a.canAddGraph || a.canAddTable || a.canAddGraph3D));
    case 32801:
        return Enable(selected && (a.canRemoveGraph || a.canRemoveTable || a.canRemoveGraph3D));
    case 32803:
        return Enable(selected && (a.canLoadGraphs || a.canLoadGraphs3D || a.canLoadTables));
    case 32802:
        return Enable(selected && (a.canSaveGraphs || a.canSaveTables || a.canSaveGraphs3D ||
                                   a.selectedResultModified));
    case 32819: // the reports of the selected step, as text and as a workbook
    case 32821:
    case 32823:
    case 32820:
    case 32822:
    case 32824:
    case 32817: // Copy to...
        return Enable(selected && s.resultOpen);
    case 32818: // Obtain from...
        return Enable(results);
    case 32882: // Select All of the text report, while it is shown: a hidden one shows nothing
        return Enable(results && s.textReportShown);
    case 32814:
        return Enable(true);

    // ---- the views' tools
    case 32782: // picture tools: none, rotate, move, zoom; never checked while unavailable
    case 32779:
    case 32780:
    case 32781: {
        const bool available = MapEntry(s, id) != 0;
        SCommandUpdate update = Enable(available);
        if (!available)
            update.check = false;
        return update;
    }
    case 32794: // zoom extents
        return Enable(MapEntry(s, id) != 0);
    case 32783: // the layer tree's edits
    case 32784:
    case 32785:
    case 32786:
    case 32878:
        return Enable(!busy && MapEntry(s, id) != 0);

    // ---- the window's switches
    case 59392:
        return EnableAndCheck(true, s.toolBarShown[0]);
    case 32789:
        return EnableAndCheck(true, s.toolBarShown[1]);
    case 32788:
        return EnableAndCheck(true, s.toolBarShown[2]);
    case 32804:
        return EnableAndCheck(true, s.toolBarShown[3]);
    case 32791:
        return EnableAndCheck(true, s.toolBarShown[4]);
    case 59393:
        return EnableAndCheck(true, s.statusBarShown);
    case 32771:
        return EnableAndCheck(true, s.statusPaneShown);
    case 32858:
        return EnableAndCheck(true, s.headerOn);
    case 32859:
        return EnableAndCheck(true, s.footerOn);
    case 32881:
        return EnableAndCheck(true, s.indirectPainting);
    case 32776: // the pane switches
    case 32777:
    case 32778:
    case 32772: // Indexelle
    case 32773: // Sulcarel
    case 32827: // Help topics
        return Enable(true);

    // ---- the views' own: print, print preview, the recent files
    case 57607:
    case 57616:
    case 32911:
    case 32912:
        return NextTarget();
    default:
        break;
    }
    if (IsForwardedResultsCommand(id)) {
        // The results tree's menu commands, never checked.
        const bool enabled = results && s.resultsCommandEnabled && s.resultsCommandEnabled(id);
        return EnableAndCheck(enabled, false);
    }
    return NextTarget();
}
