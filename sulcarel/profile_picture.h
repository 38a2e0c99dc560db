// CProfilePicture: the mouse of a Sulcarel document's picture, without its window.
//
// The picture (sulcarel/app/profile_graph_view.h draws it) shows one period of the document's
// profile with one scale for both axes (kernel/groove_picture.h: SGrooveMapping; a series is
// centred vertically). Its mouse edits the profile: the arrow's handles of the trapezoid and
// sine-trapezoid outlines (FindGrooveHandle, DragGrooveHandle) and a polygon's nodes, which it
// moves, inserts (the insert cursor over an edge) and deletes (the scissors); the hand pans and
// the zoom tool zooms. Every accepted edit changes the record through its validating setters,
// rewrites the table's rows ("%lf" of value · period, heights · PSC, angles with "°"), marks the
// document modified and measures the depth again; a refused step changes nothing and the drag
// goes on.
//
// Modes (the cursor shown is the mode's):
//   0 arrow, idle          1 hand              2 hand, panning        3 horizontal handle
//   4 depth handle         5 node or apex      6 insert node          7 scissors
//   8 zoom
// Hover tests run in mode 0, and in modes 3 … 5 without the button; a handle is found only
// where the pixel under the pointer is the profile's black (the window tells, SetInkTest).
// Over a polygon's outline the insert cursor and the arrow alternate from move to move, and a
// press inserts only while the insert cursor shows.
//
//   CProfilePicture picture(doc);
//   picture.SetInkTest([&](int x, int y) { return IsBlack(x, y); });
//   picture.SetRedraw([&] { Render(); });   // the picture drawn anew, so the ink is current
//   picture.SetMappingRect({0, 0, width, height});
//   std::optional<std::string> status = picture.Move(x, y, false, true);
//   picture.Press(x, y);  picture.Move(x + 5, y, true, true);  picture.Release();
#pragma once

#include "kernel/groove_picture.h"

#include <functional>
#include <optional>
#include <string>

class CSulcarelDoc;
class CProfileGraph;
struct SGTNode;

class CProfilePicture {
public:
    enum EMode : int {
        MODE_ARROW = 0,
        MODE_HAND = 1,
        MODE_PANNING = 2,
        MODE_HORIZONTAL = 3,
        MODE_DEPTH = 4,
        MODE_NODE = 5,
        MODE_INSERT = 6,
        MODE_SCISSORS = 7,
        MODE_ZOOM = 8,
    };
    // The handle of a polygon's node (the groove handles are 2 … 11, kernel/groove_picture.h).
    static constexpr int kNodeHandle = 12;
    // How near a node must be to the pointer, in pixels, both ways.
    static constexpr int kNodeReach = 2;

    using FInkTest = std::function<bool(int px, int py)>;
    using FRedraw = std::function<void()>;

    explicit CProfilePicture(CSulcarelDoc& document);

    // Whether the pixel of the last drawing at (px, py) is the profile's black; none: never.
    void SetInkTest(FInkTest test) { m_ink = std::move(test); }
    // The picture drawn anew at once (after every accepted edit, before the next hover test).
    void SetRedraw(FRedraw redraw) { m_redraw = std::move(redraw); }

    // ---- the mapping

    // The rectangle of the last drawing (the client area, or the page's print rectangle).
    void SetMappingRect(const SGroovePixelRect& rect) { m_rect = rect; }
    const SGroovePixelRect& GetMappingRect() const { return m_rect; }
    // The mapping of that rectangle and the view shown (a series centred vertically).
    SGrooveMapping GetMapping() const;
    static SGrooveMapping MappingOf(const CProfileGraph& graph, const SGroovePixelRect& rect);

    // ---- the mouse

    int GetMode() const { return m_mode; }
    int GetHoveredHandle() const { return m_hoveredHandle; }
    // The handle being dragged: 0 none, 1 the window has no profile (arrow only).
    int GetActiveHandle() const { return m_activeHandle; }
    int GetNodeIndex() const { return m_nodeIndex; }
    // The tools: 0 arrow, 1 hand, 7 scissors, 8 zoom; any other mode is refused (false).
    bool SelectTool(int mode);
    // The button pressed at (px, py): a drag starts on the hovered handle, the hand grabs, the
    // zoom tool takes its anchor, the insert cursor inserts, the scissors cut. The depth is
    // measured again. True when the picture must be drawn anew.
    bool Press(int px, int py);
    // The button released: a drag or a pan ends.
    void Release();
    // The pointer moved to (px, py) (`inside` the window; `leftDown` the button held): a drag
    // step, a pan or a zoom step, then the hover test. The status text pane 0 shows now, or none
    // for no change.
    std::optional<std::string> Move(int px, int py, bool leftDown, bool inside);

    // ---- the edits (period units; false when refused, nothing changed)

    // Handle 2 … 11 of a trapezoid or sine trapezoid dragged to (x, y), its rows rewritten.
    bool DragHandle(int handle, double x, double y);
    // Node `index` moved to (x, y) (y without the PSC), its row rewritten.
    bool MoveNode(int index, double x, double y);
    // Where a node inserted at (x, y) (y with the PSC, as the picture shows it) goes: the first
    // edge the point lies on (HitSegment), tested from (0, 0) to the first node, the last node
    // to (1, 0), then node i − 1 to node i; on none after the last node.
    int FindInsertPosition(double x, double y) const;
    // A node inserted at (x, y) (as above), its row inserted and the rows renumbered.
    bool InsertNode(double x, double y);
    // The scissors' click at (px, py): the first node whose column is at least px − 2 is deleted
    // when it lies within 2 pixels both ways of the click.
    bool DeleteNodeAt(int px, int py);
    // Whether (x, y) lies on the edge from a to b: inside the edge's box widened by a thousandth
    // of the period units at pixel 1, and within 0.01 of its line vertically (an edge not
    // upright) or horizontally (an edge not flat).
    bool HitSegment(double x, double y, const SGTNode& a, const SGTNode& b) const;

    // "%lg, %lg" of a point in table units: x · period and y · period · `psc`.
    std::string PositionText(double x, double y, double psc) const;

private:
    void HoverTest(int px, int py);
    // Replaces the polygon by one of the same class with `nodes`, its randomised flag cleared.
    void ReplacePolygon(std::vector<SGTNode> nodes);
    void SetCell(int row, int column, const std::string& text);
    void Renumber(int first);
    // An accepted edit: the document modified, the depth measured, the picture drawn anew.
    void Edited();
    bool HasProfile() const;

    CSulcarelDoc& m_document;
    FInkTest m_ink;
    FRedraw m_redraw;
    SGroovePixelRect m_rect;
    int m_mode = MODE_ARROW;
    int m_hoveredHandle = 0;
    int m_activeHandle = 0;
    int m_nodeIndex = 0;
    // The hand: the pointer's offset from the pixel of (0, 0); the zoom: the last pointer.
    int m_anchorX = 0;
    int m_anchorY = 0;
};
