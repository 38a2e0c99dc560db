#include "sulcarel/sulcarel_commands.h"

#include "sulcarel/profile_records.h"

namespace {

bool IsSeriesOrNodes(int type) {
    return type == kSulcarelTrigonometric || type == kSulcarelPolygonal ||
           type == kSulcarelCubicSpline;
}

// A tool's button: enabled with a document, pressed while the picture is in one of its modes.
void ToolState(bool open, bool inMode, SSulcarelCommandState& state) {
    state.enabled = open;
    state.checkable = true;
    state.checked = open && inMode;
}

} // namespace

bool GetSulcarelCommandState(int commandId, const SSulcarelCommandContext& context,
                             SSulcarelCommandState& state) {
    state = SSulcarelCommandState();
    const bool open = context.openDocuments > 0;
    const int mode = context.pictureMode;
    const bool polygonal = open && context.type == kSulcarelPolygonal;
    switch (commandId) {
    case kCmdArrow:
        // The arrow stays pressed while one of its handles is dragged (modes 3 to 6).
        ToolState(open, mode == kPictureArrow || (mode >= 3 && mode <= 6), state);
        return true;
    case kCmdHand:
        ToolState(open, mode == 1 || mode == 2, state);
        return true;
    case kCmdZoom:
        ToolState(open, mode == kPictureZoom, state);
        return true;
    case kCmdScissors:
        if (!open) {
            state.checkable = true;
            return true;
        }
        if (!context.profileReady) {
            // Before the table is set up the type is not known yet: the mark stays.
            state.enabled = true;
            return true;
        }
        // Only a polygon has nodes to cut.
        state.enabled = context.type == kSulcarelPolygonal;
        state.checkable = true;
        state.checked = state.enabled && mode == kPictureScissors;
        return true;
    case kCmdShowNodes:
        state.enabled = polygonal;
        state.checkable = true;
        state.checked = polygonal && context.showNodes;
        return true;
    case kCmdNormalSize:
    case kCmdConvertToPolygon:
    case kCmdRandomize:
    case kCmdEditCopy:
    case kCmdEditPaste:
        state.enabled = open;
        return true;
    case kCmdDeleteRow:
    case kCmdInsertRow:
        // The shapes' tables have fixed rows.
        state.enabled = open && IsSeriesOrNodes(context.type);
        return true;
    case kCmdConvertToTrig:
        state.enabled =
            open && (context.type == kSulcarelTrapezoidal || context.type == kSulcarelPolygonal);
        return true;
    case kCmdRandomizeCorrelation:
    case kCmdConvertToSpline:
        state.enabled = polygonal;
        return true;
    case kCmdExportExcel:
    case kCmdExportCsv:
    case kCmdImportCsv:
    case kCmdImportExcel:
    case kCmdHelpTopics:
    case kCmdContextHelp:
    case kCmdHelp:
        state.enabled = true;
        return true;
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
        // The picture prints, and only its view tells which document's picture that is.
        state.enabled = open && context.profileReady && context.pictureHasFocus;
        return true;
    default:
        return false;
    }
}
