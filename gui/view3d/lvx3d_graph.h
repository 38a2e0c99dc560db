// CLvx3DGraph: a rectangular grid of 3D points drawn as a wire mesh and as a filled surface
// whose triangles are shaded point by point, e.g. by the lit fraction of the computation's
// plane sections (CLvx3DGrating, lvx3d_grating.h).
//
// The grid holds nx points per row and ny rows, row by row; the point of row i and column j
// is (j, i) in the arguments below. Only defined points take part: a point that is not
// defined removes the lines and triangles that need it. The neighbour masks are recomputed
// at every drawing from the points that exist and are defined.
//
// The surface is drawn in the pass that its fill colour chooses: the display list (Draw) when
// the colour is opaque, the blended pass (DrawTranslucent) when its top byte is a
// transparency; the mesh goes with it.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/view3d/lvx3d_primitive.h"

class CInParams;

struct SLvx3DGraphPoint {
    double x = 0;
    double y = 0;
    double z = 0;
    // Which of the 8 neighbours exist and are defined (CLvx3DGraph::kNeighbour*).
    uint8_t neighbours = 0;
    // Bit 0: the point is defined.
    uint8_t flags = 0;
};

class CLvx3DGraph : public CLvx3DPrimitive {
public:
    // Display flags.
    static constexpr uint32_t kMesh = 0x1;          // lines along rows and columns
    static constexpr uint32_t kMeshDiagonals = 0x2; // and the cell diagonals
    static constexpr uint32_t kFill = 0x4;          // the shaded surface
    // Set: each cell is split along (row, column)-(row + 1, column + 1); clear: along
    // (row, column)-(row + 1, column - 1).
    static constexpr uint32_t kDiagonalDown = 0x8;

    // Neighbour bits of a point (row i, column j).
    static constexpr uint8_t kUpLeft = 0x01;    // (i - 1, j - 1)
    static constexpr uint8_t kUp = 0x02;        // (i - 1, j)
    static constexpr uint8_t kUpRight = 0x04;   // (i - 1, j + 1)
    static constexpr uint8_t kLeft = 0x08;      // (i, j - 1)
    static constexpr uint8_t kRight = 0x10;     // (i, j + 1)
    static constexpr uint8_t kDownLeft = 0x20;  // (i + 1, j - 1)
    static constexpr uint8_t kDown = 0x40;      // (i + 1, j)
    static constexpr uint8_t kDownRight = 0x80; // (i + 1, j + 1)

    static constexpr uint8_t kDefined = 0x01;

    // The grid never grows beyond this many points in either direction.
    static constexpr uint32_t kMaxPoints = 1000;

    static constexpr uint32_t kDefaultFillColour = 0xC0C0C0; // RGB(192, 192, 192)
    static constexpr uint32_t kDefaultLineColour = 0xFFFFFF;

    // An empty grid, display flags 0, the default colours.
    CLvx3DGraph() = default;
    ~CLvx3DGraph() override = default;

    // "LVX 3D Common Graph".
    const char* GetName() const override;

    // The grid becomes min(nx, 1000) x min(ny, 1000) points; nx or ny 0 empties it. Points of
    // the old grid that lie inside the new one keep their coordinates and defined flag; the
    // others are zero and undefined. The shades follow from the input's lit fractions of the
    // (nx' - 1) x (ny' - 1) cells (CInParams::ComputeSectionWeights): the point of row i and
    // column j gets 0.9 w(j - 1, i) + 0.1 when j >= 1 and i < ny' - 1, else 0; it colours the
    // triangles the point emits, which with kDiagonalDown clear fill the cell between columns
    // j - 1 and j and rows i and i + 1. Without input every cell counts as fully lit.
    void SetSize(const CInParams* in, uint32_t nx, uint32_t ny);
    // Stores the point, clears its neighbour mask and marks it defined; a column or row outside
    // the grid changes nothing.
    void SetPoint(uint32_t column, uint32_t row, double x, double y, double z);
    void SetFlags(uint32_t flags) { m_flags = flags; }
    // Colours 0xTTBBGGRR; a fill colour with a top byte above 0 is drawn with opacity 255
    // minus that byte in the blended pass.
    void SetColors(uint32_t fillColour, uint32_t lineColour);

    // The graph when the fill colour is opaque.
    void Draw() override;
    // The graph when the fill colour is translucent.
    void DrawTranslucent() override;
    // The extent of the defined points; an axis whose extent is below half the largest one e
    // becomes the interval mid ± e/4, so that a flat surface is framed as a slab. False for an
    // empty grid or one without a defined point.
    bool GetBoundingBox(double& minX, double& minY, double& minZ, double& maxX, double& maxY,
                        double& maxZ) override;
    // The centre of the bounding box; false when there is none.
    bool GetCenter(double& x, double& y, double& z) override;

    uint32_t GetColumns() const { return m_columns; }
    uint32_t GetRows() const { return m_rows; }
    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetFillColour() const { return m_fillColour; }
    uint32_t GetLineColour() const { return m_lineColour; }
    // The point of a column and row; null outside the grid.
    const SLvx3DGraphPoint* GetPoint(uint32_t column, uint32_t row) const;
    // The shade of a point; 0 outside the grid.
    double GetShade(uint32_t column, uint32_t row) const;

private:
    void UpdateNeighbours();
    void DrawGraph();
    void DrawMesh();
    void DrawTriangles();

    uint32_t m_columns = 0;
    uint32_t m_rows = 0;
    uint32_t m_flags = 0;
    std::vector<SLvx3DGraphPoint> m_points; // row by row
    std::vector<double> m_shades;
    uint32_t m_fillColour = kDefaultFillColour;
    uint32_t m_lineColour = kDefaultLineColour;
};
