// CLvxEditorApp: the state of the editor's input that belongs to the program run rather than to
// one project.
//
// - The Gaussian wave front replaces the "wave front radius" by the radius that matches the
//   beam; the radius the user had before is kept here (value and display unit) and put back
//   when the wave front leaves the Gaussian shape. One copy for the whole program, as the
//   wave-front shape last seen is one value for the whole program.
// - The scanning view registers how it stores its controls into the plan, so that the input
//   can make it do so before the number of Green function terms is recomputed, without the
//   input holding a window.
//
// User-interface thread only. Tests call Reset between cases.
#pragma once

#include <functional>

class CRealParam;

class CLvxEditorApp {
public:
    // The one instance of the program.
    static CLvxEditorApp& Get();

    // The wave-front shape the last UpdateGaussianWaveFrontRadius saw (0 at start).
    int GetLastWaveFrontShape() const { return m_lastWaveFrontShape; }
    void SetLastWaveFrontShape(int shape) { m_lastWaveFrontShape = shape; }

    // Keeps the radius: its stored value exactly and its display unit.
    void SaveWaveFrontRadius(const CRealParam& radius);
    // Puts the kept radius back into `radius` (display unit first, then the stored value as it
    // was, without rounding); false, nothing changed, when none was kept.
    bool RestoreWaveFrontRadius(CRealParam& radius) const;
    bool HasSavedWaveFrontRadius() const { return m_radiusSaved; }

    // The scanning view's "store your controls" (null: no scanning view).
    void SetStoreScanningViewHook(std::function<void()> hook) { m_storeScanningView = hook; }
    // Calls the hook when one is registered.
    void StoreScanningView() const;
    bool HasStoreScanningViewHook() const { return static_cast<bool>(m_storeScanningView); }

    // Back to the state at program start: shape 0, no radius kept, no hook.
    void Reset();

private:
    CLvxEditorApp() = default;

    int m_lastWaveFrontShape = 0;
    bool m_radiusSaved = false;
    double m_radiusValue = 0.0; // in the parameter's base unit
    int m_radiusUnit = 0;
    std::function<void()> m_storeScanningView;
};
