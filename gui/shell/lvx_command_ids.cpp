#include "gui/shell/lvx_command_ids.h"

#include <wx/defs.h>

namespace {

struct SIdPair {
    int resource;
    int wx;
};

const SIdPair kIds[] = {
    {kResEditCopy, wxID_COPY},
};

} // namespace

int WxIdOfResource(int resourceId) {
    for (const SIdPair& p : kIds)
        if (p.resource == resourceId)
            return p.wx;
    return resourceId;
}
