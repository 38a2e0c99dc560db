/*
 * Translates command ids in both directions through one shared table, which is built on first use
 * from three ranges.
 */
#include "gui/shell/lvx_command_ids.h"

#include "common/ui/toolkit_id_table.h"

const CToolkitIdTable& LumavexToolkitIds() {
    static const CToolkitIdTable ids({{121, 121}, {32771, 32935}, {57600, 59393}});
    return ids;
}

int WxIdOfResource(int resourceId) {
    return LumavexToolkitIds().ToToolkit(resourceId);
}

int ResourceIdOfWx(int wxId) {
    return LumavexToolkitIds().ToCommand(wxId);
}
