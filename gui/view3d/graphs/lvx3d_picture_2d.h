// CLvx3DPicture2D: the 3D picture control of the view of 3D graphs over a 2D scan. It is a
// CLvx3DPicture that, besides its scene (the graph frame CLvx3DGraph2DScan, drawn in box mode),
// draws every function of the active document's current 3D graph as a coloured surface with the
// surface-plot renderer (lvx3d_surface_plot.h) at every frame, on the screen and off screen
// alike; adds functions to that graph and removes them, converts the length unit of its X
// argument axis, copies its picture to the clipboard and prints it.
//
// What differs from the picture it derives from:
//   - it paints through its buffer only for its first paint and while the host's scroll size
//     does not fit in the parent (not for the process-wide indirect-painting flag);
//   - a right click shows the context menu "3D Graph", mirroring the view's controls, instead
//     of cycling the tools;
//   - a mouse move repaints only when its tool turned or moved the picture;
//   - every turn and camera move is stored into the graph's saved view (rotationY, rotationX,
//     cameraX, cameraY, cameraZ), so a graph shown again opens as it was left;
//   - its own operations write a trace record to the "Lumavex" log with the source
//     "Lvx3DPicture2D".
//
// The view is the control's parent: the controls it enables and disables (1368, 1370, 1376,
// 1380, 1381, 1382) and those the context menu mirrors are the parent's children of those ids
// (toolkit ids, WxIdOfResource, for the commands from 0x7fff on).
// User-interface thread only.
#pragma once

#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/view3d/picture/lvx3d_picture.h"

class CFunction;
class CFunctionSet;
class wxDC;
class wxMenu;

// A per-function record the view keeps in the control; the control sets only the index.
struct SLvx3DGraphEntry {
    std::string text;
    int64_t fourValues[4] = {0, 0, 0, 0};
    double threeValues[3] = {0, 0, 0};
    int switches[3] = {1, 1, 1};
    int twoValues[2] = {0, 0};
    int index = 0;
    uint8_t flag = 0;
    std::string texts[4];
    int64_t block[7] = {0, 0, 0, 0, 0, 0, 0};
};

class CLvx3DPicture2D : public CLvx3DPicture {
public:
    static constexpr int kEntryCount = 100;

    // The view's controls the control enables and disables.
    static constexpr int kControlRemoveFunction = 1368;
    static constexpr int kControlFunctionList = 1370;
    static constexpr int kControlChangeColour = 1376;
    static constexpr int kControlLogY = 1380;
    static constexpr int kControlLogX = 1381;
    static constexpr int kControlLogZ = 1382;
    // The commands of the "Length" popup of the axis-unit menu (226), unit codes 3, 6 and 4.
    static constexpr int kCommandLengthA = 32865;
    static constexpr int kCommandLengthMkm = 32867;
    static constexpr int kCommandLengthM = 32869;
    // The twelve commands of the context menu that mirror the view's controls of the same id.
    static const std::vector<int>& MirroredCommands();

    static constexpr const char* kUndefinedMessage = "Function is undefined";
    static constexpr const char* kAlreadyMessage = "This function is already on the graph";
    static constexpr const char* kTypesMessage =
        "Types of function and its argument don't match those of the axes";

    // What the view toggles from its check boxes; all off at construction, 3 subdivisions.
    struct SDisplay {
        bool grid = false;  // the coordinate-plane grids after each function
        bool nodes = false; // the node and mesh overlay after each function
        bool rangeX = false, rangeY = false, rangeZ = false;
        bool reverseX = false, reverseZ = false;
        uint8_t hostByte = 0; // the view's own
        int subdivisions = 3; // of the overlay's sub-mesh
    };

    CLvx3DPicture2D();
    CLvx3DPicture2D(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CLvx3DPicture2D() override;

    // Every control alive, in the order they were made.
    static const std::vector<CLvx3DPicture2D*>& GetControls();

    SDisplay& Display() { return m_display; }
    // Set by the view while it is shown: the scene is compiled in box mode and the graph drawn.
    void SetBoxMode(bool boxed);
    bool GetBoxMode() const { return m_boxMode; }
    bool HasFunctions() const { return m_hasFunctions; }
    int GetLastFunctionIndex() const { return m_lastFunctionIndex; }
    // The position, in the graph's order of functions, of the function DelFunction removes.
    void SetFunctionPosition(int position) { m_functionPosition = position; }
    int GetFunctionPosition() const { return m_functionPosition; }

    // The current graph of the active document; null without a document or a current graph.
    CFunctionSet* GetFunctionSet();
    // Copies entry `index` (0 ... 99); false, `out` untouched, for another index.
    bool GetArreyPoint(int index, SLvx3DGraphEntry* out) const;

    // Runs the add-function dialog for the graph and adds the function chosen.
    void AddFunction();
    // Builds a function of the open result without the dialog and adds it: quantity 0 ... 44;
    // family 1 a real, 2 an integer, 3 a layer or border parameter; its kind, range, the other
    // parameter's range, item and tree node, the 2D scanning, the item of a layer or border
    // parameter. True when it was refused with a message (shown unless `quiet`); false when it
    // was added, or refused without a message (a quantity whose menu row does not fit the
    // graph, no graph).
    bool AddFunction(int quantity, int family, int kind, int range, int otherRange, int otherItem,
                     int otherNode, int scanning, int item, bool quiet);
    // Adds a grid built elsewhere, as both adds do once they have it: refused with a message
    // (true; shown unless `quiet`) when it has no points ("Function is undefined"), when a
    // function of the same two keys and a colour is there ("This function is already on the
    // graph") or when its axis types do not fit ("Types of function and its argument don't
    // match those of the axes"), the graph then as it was. Otherwise it takes the colour of a
    // kindred function or a new one, switches off the logarithmic axes its values forbid, and
    // is added under both keys: false.
    bool AddBuiltFunction(CFunction& fn, bool quiet);
    // Removes the function at the function position; the graph is marked modified.
    void DelFunction();
    // Converts the X argument of every function and the graph's X unit to `unit` (a length
    // unit: 3 Å, 6 µm, 4 m), with the open result's period and wavelength.
    void ConvertAxisUnit(int unit);

    // The picture at the window's size, as a bitmap on the clipboard; false when the clipboard
    // cannot be opened or there is nothing to copy.
    bool CopyToClipboard();
    // The clipboard's bitmap printed as PrintImage prints; false when the clipboard cannot be
    // opened or holds no bitmap.
    bool PrintFromClipboard(wxDC& printer);
    // The image stretched onto the printer's page at (100, 300) with size 4500 x 2600 in
    // units of 1/600 inch, scaled to the device's resolution.
    static wxRect PrintRectangle(wxDC& printer);
    static void PrintImage(wxDC& printer, const wxImage& image);

    // Menu 226, loaded at construction, for the view to show.
    wxMenu* GetUnitMenu() const { return m_unitMenu.get(); }

    // The context menu is handed to this instead of being shown (tests), with the point in
    // the parent's client coordinates; empty: shown.
    using MenuHook = std::function<void(wxMenu& menu, const wxPoint& point)>;
    static void SetContextMenuHookForTesting(MenuHook hook);

protected:
    bool ChooseBitmap() const override;
    void RightButtonReleased(const wxPoint& position) override;
    bool RepaintsAfterMove() const override { return false; }
    void Rotated() override;
    void CameraMoved() override;

private:
    void Init();
    // The graph pass of every frame: between the scene's compile and its Render.
    void DrawGraphs();
    // GetFunctionSet without its trace record (the paint traces nothing).
    CFunctionSet* CurrentGraph();
    void EnableViewControl(int id, bool enable);
    void ShowContextMenu(const wxPoint& position);
    void OnLength(int unit);
    void Repaint();

    SDisplay m_display;
    bool m_boxMode = false;
    bool m_hasFunctions = false;
    int m_lastFunctionIndex = -1;
    int m_functionPosition = -1;
    SLvx3DGraphEntry m_entries[kEntryCount];
    std::unique_ptr<wxMenu> m_unitMenu;
};
