#include "gui/input/editor_app.h"

#include "common/storage.h"
#include "model/param_stream.h"
#include "model/scalar_params.h"

CLvxEditorApp& CLvxEditorApp::Get() {
    static CLvxEditorApp app;
    return app;
}

void CLvxEditorApp::SaveWaveFrontRadius(const CRealParam& radius) {
    m_radiusValue = radius.GetStoredValue();
    m_radiusUnit = radius.GetUnit();
    m_radiusSaved = true;
}

bool CLvxEditorApp::RestoreWaveFrontRadius(CRealParam& radius) const {
    if (!m_radiusSaved)
        return false;
    radius.SetUnit(m_radiusUnit);
    // The value goes back through its byte form: setting it through the display unit would
    // round it to the digits shown and check it again, and the radius the user typed must come
    // back exactly as it was.
    CStorage bytes;
    ParamWriteDouble(&bytes, m_radiusValue);
    bytes.Rewind();
    radius.Read(&bytes);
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
