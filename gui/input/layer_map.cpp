#include "gui/input/layer_map.h"

#include "common/status_pane.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"

void CLayerMap::Reset(int count) {
    m_entries.assign(static_cast<size_t>(count > 0 ? count : 0), -1);
}

void CLayerMap::Set(int index, int value) {
    if (index >= 0 && static_cast<size_t>(index) < m_entries.size())
        m_entries[static_cast<size_t>(index)] = value;
}

bool CLayerMap::Apply(CLvxInParams& in) {
    const bool applied = in.ApplyLayerMap(std::span<const int>(m_entries));
    // The last medium and the borders may have changed: the mountings and candidates that
    // depend on them are looked at again, their notices forming one block.
    WriteStatusPane(nullptr, 1);
    RunReported([&] {
        in.UpdateMountingAvailability();
        in.UpdateEchelleBlazeLists();
    });
    WriteStatusPane(nullptr, 2);
    const int count = in.GetLayerList().GetCount();
    m_entries.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i] = static_cast<int>(i);
    return applied;
}
