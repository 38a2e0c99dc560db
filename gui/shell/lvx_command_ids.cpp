#include "gui/shell/lvx_command_ids.h"

#include <wx/defs.h>

namespace {

struct SIdPair {
    int resource;
    int wx;
};

// The frame's command block, 32768 to 33023, and where it lies among the toolkit's ids: above
// its reserved 4999 to 5999 and below the dialogs' control ids of the suite's templates.
constexpr int kFrameCommandFirst = 32768;
constexpr int kFrameCommandLast = 33023;
constexpr int kWxFrameCommandFirst = 24000;

const SIdPair kIds[] = {
    {57600, wxID_NEW},
    {57601, wxID_OPEN},
    {57603, wxID_SAVE},
    {57604, wxID_SAVEAS},
    {57605, wxID_PAGE_SETUP},
    {57606, wxID_PRINT_SETUP},
    {57607, wxID_PRINT},
    {57609, wxID_PREVIEW},
    {57616, wxID_FILE1},
    {kResEditCopy, wxID_COPY},
    {57635, wxID_CUT},
    {57643, wxID_UNDO},
    {57664, wxID_ABOUT},
    {57665, wxID_EXIT},
    {59392, kWxFrameCommandFirst + 300},
    {59393, kWxFrameCommandFirst + 301},
};

} // namespace

int WxIdOfResource(int resourceId) {
    if (resourceId >= kFrameCommandFirst && resourceId <= kFrameCommandLast)
        return kWxFrameCommandFirst + (resourceId - kFrameCommandFirst);
    for (const SIdPair& p : kIds)
        if (p.resource == resourceId)
            return p.wx;
    return resourceId;
}

int ResourceIdOfWx(int wxId) {
    for (const SIdPair& p : kIds)
        if (p.wx == wxId)
            return p.resource;
    if (wxId >= kWxFrameCommandFirst &&
        wxId <= kWxFrameCommandFirst + (kFrameCommandLast - kFrameCommandFirst))
        return kFrameCommandFirst + (wxId - kWxFrameCommandFirst);
    return wxId;
}
