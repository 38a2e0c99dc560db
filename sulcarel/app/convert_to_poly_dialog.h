// CConvertToPolyDialog (dialog 177, "Convert to polygonal type"): the choices of the conversion
// to a polygon (SConvertToPolyChoices, sulcarel/profile_conversion.h): "Include nodes",
// "Half-step shift", "Effect nodes only", "Equal X-interval" or "Equal S-interval", and the
// digits-only "Polygon nodes count". OK and Cancel follow CEditorToolDialog's common rule.
//
// Every exchange with the controls (the showing and OK) shows "Effect nodes only" only when
// the choices say so and enables "Include nodes" and "Equal X-interval" only as they say;
// while "Effect nodes only" is ticked the other choices and the count are disabled. A count
// that is no whole number is refused and the dialog stays open.
#pragma once

#include "editors/common/ui/editor_tool_dialog.h"
#include "sulcarel/profile_conversion.h"

class CConvertToPolyDialog : public CEditorToolDialog {
public:
    static constexpr int kIncludeNodesId = 1048;
    static constexpr int kEqualXId = 1049;
    static constexpr int kEqualSId = 1050;
    static constexpr int kCountId = 1051;
    static constexpr int kEffectNodesId = 1052;
    static constexpr int kHalfStepId = 1053;

    explicit CConvertToPolyDialog(wxWindow* parent);

    const SConvertToPolyChoices& GetChoices() const { return m_choices; }
    void SetChoices(const SConvertToPolyChoices& choices) { m_choices = choices; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    // The controls enabled as the choices offer them and "Effect nodes only" allows.
    void ApplyOffers();

    SConvertToPolyChoices m_choices;
};
