/*
 * Keeps one program-wide copy of a wave-front radius, value and unit together, and a hook that is
 * run on request.
 */
#include "gui/input/editor_app.h"

#include "gui/input/lvx_in_params_detail.h"
#include "model/scalar_params.h"

CLvxEditorApp& CLvxEditorApp::Get() {
    static CLvxEditorApp app;
    return app;
}

void CLvxEditorApp::SaveWaveFrontRadius(const CRealParam& radius) {
    // Replaces a radius kept earlier; only the latest one can come back.
    m_radiusValue = radius.GetStoredValue();
    m_radiusUnit = radius.GetUnit();
    m_radiusSaved = true;
}

bool CLvxEditorApp::RestoreWaveFrontRadius(CRealParam& radius) const {
    if (!m_radiusSaved)
        return false;
    lvx_input_detail::RestoreStoredValue(radius, m_radiusValue, m_radiusUnit);
    // The copy stays kept, so it can be restored again until Reset.
    return true;
}

void CLvxEditorApp::StoreScanningView() const {
    if (m_storeScanningView)
        m_storeScanningView();
}

void CLvxEditorApp::Reset() {
    m_lastWaveFrontShape = 0;
    m_radiusSaved = false;
    m_radiusValue = 0.0;
    m_radiusUnit = 0;
    m_storeScanningView = nullptr;
}
