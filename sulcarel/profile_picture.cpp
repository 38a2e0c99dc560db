#include "sulcarel/profile_picture.h"

#include "common/number_text.h"
#include "sulcarel/gt_polygon_clength_rand.h"
#include "sulcarel/profile_cell_text.h"
#include "sulcarel/sulcarel_doc.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The rows of a shape's table (column 1 holds the value) and the columns of a polygon's.
constexpr int kLeftRow = 0, kRightRow = 1, kRidgeRow = 2, kLandRow = 3, kDepthRow = 4;
constexpr int kValueColumn = 1, kXColumn = 1, kYColumn = 2;

bool DepthDrawable(double depth) {
    return depth >= 0.0 && depth <= 100.0;
}

// The rows each groove handle's drag rewrites (the value it sets first, then what follows).
std::vector<int> RowsOfHandle(int kind, int variant, int handle) {
    switch (handle) {
    case GROOVE_HANDLE_LEFT_FLANK_END:
    case GROOVE_HANDLE_SINE_LEFT_FLANK_END:
        return {kLeftRow, kRidgeRow};
    case GROOVE_HANDLE_DEPTH:
        if (kind == kGrooveKindTrapezoid && variant == 1)
            return {kDepthRow, kLandRow, kRidgeRow};
        return {kDepthRow, kLeftRow, kRightRow};
    case GROOVE_HANDLE_RIGHT_FLANK_START:
    case GROOVE_HANDLE_SINE_RIGHT_FLANK_START:
        return {kRightRow, kRidgeRow};
    case GROOVE_HANDLE_RIGHT_FLANK:
    case GROOVE_HANDLE_SINE_RIGHT_FLANK:
        return {kLandRow, kRidgeRow};
    case GROOVE_HANDLE_LAND_START:
    case GROOVE_HANDLE_SINE_LAND_START:
        return {kLandRow, kRightRow};
    case GROOVE_HANDLE_SINE_DEPTH:
        return {kDepthRow};
    default:
        return {};
    }
}

} // namespace

CProfilePicture::CProfilePicture(CSulcarelDoc& document) : m_document(document) {}

bool CProfilePicture::HasProfile() const {
    return m_document.GetGraph().HasProfile();
}

// ---- the mapping

SGrooveMapping CProfilePicture::MappingOf(const CProfileGraph& graph,
                                          const SGroovePixelRect& rect) {
    const SProfileView& v = graph.GetCurrentView();
    SGrooveMapping mapping;
    mapping.rect = rect;
    mapping.view = {v.xMin, v.yMin, v.xMax, v.yMax};
    // A series swings about zero: the middle of its range sits in the middle of the picture.
    mapping.centreVertically = graph.GetShapeKind() == kSulcarelTrigonometric;
    return mapping;
}

SGrooveMapping CProfilePicture::GetMapping() const {
    return MappingOf(m_document.GetGraph(), m_rect);
}

// ---- the edits

void CProfilePicture::SetCell(int row, int column, const std::string& text) {
    CTextTable* table = m_document.GetGraph().GetTable();
    if (table == nullptr || row >= table->GetRowCount() || column >= table->GetColumnCount())
        return;
    table->SetCell(row, column, text);
    if (ISulcarelDocListener* listener = m_document.GetGraph().GetListener())
        listener->CellChanged(row, column);
}

void CProfilePicture::Renumber(int first) {
    CTextTable* table = m_document.GetGraph().GetTable();
    if (table == nullptr)
        return;
    for (int row = std::max(first, 0); row < table->GetRowCount(); ++row)
        table->SetCell(row, 0, IntegerCellText(row + 1));
}

void CProfilePicture::Edited() {
    m_document.SetModified(true);
    m_document.GetGraph().UpdateDepth();
    if (m_redraw)
        m_redraw();
}

bool CProfilePicture::DragHandle(int handle, double x, double y) {
    CProfileGraph& graph = m_document.GetGraph();
    CProfileRecord& record = graph.GetRecord();
    const int kind = graph.GetShapeKind(), variant = graph.GetShapeVariant();
    SGrooveShape* shape = nullptr;
    if (kind == kSulcarelTrapezoidal)
        shape = record.GetTrapezoid();
    else if (kind == kSulcarelSineTrapezoidal)
        shape = record.GetSineTrapezoid();
    if (shape == nullptr)
        return false;
    const SGrooveShape before = *shape;
    if (!DragGrooveHandle(*shape, kind, variant, handle, x, y)) {
        *shape = before;
        return false;
    }
    const double period = graph.GetPeriod();
    for (const int row : RowsOfHandle(kind, variant, handle)) {
        switch (row) {
        case kLeftRow:
        case kRightRow: {
            const double value = row == kLeftRow ? shape->left : shape->right;
            SetCell(row, kValueColumn,
                    kind == kSulcarelTrapezoidal ? DependentAngleText(value)
                                                 : DependentCellText(value));
            break;
        }
        case kRidgeRow:
            SetCell(row, kValueColumn, DependentCellText(shape->ridge * period));
            break;
        case kLandRow:
            SetCell(row, kValueColumn, DependentCellText(shape->land * period));
            break;
        case kDepthRow:
            SetCell(row, kValueColumn, DependentCellText(shape->depth * period));
            break;
        default:
            break;
        }
    }
    Edited();
    return true;
}

bool CProfilePicture::MoveNode(int index, double x, double y) {
    CProfileGraph& graph = m_document.GetGraph();
    CGTPolygon* polygon = graph.GetRecord().GetPolygon();
    if (polygon == nullptr || !polygon->SetNode(index, x, y))
        return false;
    const double p = graph.GetPeriod(), psc = graph.GetScalingCoefficient();
    SetCell(index + 1, kXColumn, DependentCellText(x * p));
    SetCell(index + 1, kYColumn, DependentCellText(y * p * psc));
    Edited();
    return true;
}

bool CProfilePicture::HitSegment(double x, double y, const SGTNode& a, const SGTNode& b) const {
    const SGrooveMapping mapping = GetMapping();
    const double ex = std::fabs(mapping.ToWorldX(1.0)) / 1000.0;
    const double ey = std::fabs(mapping.ToWorldY(1.0)) / 1000.0;
    if (x < std::min(a.x, b.x) - ex || x > std::max(a.x, b.x) + ex || y < std::min(a.y, b.y) - ey ||
        y > std::max(a.y, b.y) + ey)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (std::fabs(dx) > 1e-8 && std::fabs(a.y + dy * (x - a.x) / dx - y) < 0.01)
        return true;
    return std::fabs(dy) > 1e-8 && std::fabs(a.x + dx * (y - a.y) / dy - x) < 0.01;
}

int CProfilePicture::FindInsertPosition(double x, double y) const {
    const CProfileGraph& graph = m_document.GetGraph();
    const CGTPolygon* polygon = graph.GetRecord().GetPolygon();
    if (polygon == nullptr)
        return 0;
    const int n = polygon->NodeCount();
    if (n == 0)
        return 0;
    // The edges as the picture shows them: the node heights with the PSC.
    const double psc = graph.GetScalingCoefficient();
    const auto shown = [&](int i) {
        return SGTNode{polygon->nodes[i].x, polygon->nodes[i].y * psc};
    };
    if (HitSegment(x, y, {0.0, 0.0}, shown(0)))
        return 0;
    if (HitSegment(x, y, shown(n - 1), {1.0, 0.0}))
        return n;
    for (int i = 1; i < n; ++i)
        if (HitSegment(x, y, shown(i - 1), shown(i)))
            return i;
    return n;
}

void CProfilePicture::ReplacePolygon(std::vector<SGTNode> nodes) {
    CProfileRecord& record = m_document.GetGraph().GetRecord();
    const CGTPolygon* old = record.GetPolygon();
    std::unique_ptr<CGTPolygon> polygon;
    if (old->IsCorrelationLengthRandomized()) {
        // A new one of its class: the correlation length stays, the points a period return to
        // their default.
        auto rough = std::make_unique<CGTPolygonCLengthRand>();
        rough->SetCorrelationLength(
            static_cast<const CGTPolygonCLengthRand*>(old)->GetCorrelationLength());
        polygon = std::move(rough);
    } else {
        polygon = std::make_unique<CGTPolygon>();
    }
    polygon->SetRandomizeOptions(old->GetRandomizeOptions());
    polygon->typeTextNumber = old->typeTextNumber;
    polygon->randomized = false;
    polygon->nodes = std::move(nodes);
    record = CProfileRecord(std::move(polygon));
}

bool CProfilePicture::InsertNode(double x, double y) {
    CProfileGraph& graph = m_document.GetGraph();
    const CGTPolygon* polygon = graph.GetRecord().GetPolygon();
    CTextTable* table = graph.GetTable();
    if (polygon == nullptr || !std::isfinite(x) || !std::isfinite(y) ||
        (table != nullptr && table->GetRowCount() >= CSulcarelDoc::kMaxInsertRows))
        return false;
    const int position = FindInsertPosition(x, y);
    const double psc = graph.GetScalingCoefficient(), p = graph.GetPeriod();
    const SGTNode node{x, y / psc};
    std::vector<SGTNode> nodes = polygon->nodes;
    nodes.insert(nodes.begin() + position, node);
    ReplacePolygon(std::move(nodes));
    if (table != nullptr && position + 1 <= table->GetRowCount()) {
        table->InsertRow(position + 1, {std::string(), DependentCellText(node.x * p),
                                        DependentCellText(node.y * p * psc)});
        Renumber(position + 1);
    }
    if (ISulcarelDocListener* listener = graph.GetListener())
        listener->TableChanged();
    Edited();
    return true;
}

bool CProfilePicture::DeleteNodeAt(int px, int py) {
    CProfileGraph& graph = m_document.GetGraph();
    const CGTPolygon* polygon = graph.GetRecord().GetPolygon();
    if (polygon == nullptr)
        return false;
    const SGrooveMapping mapping = GetMapping();
    const double psc = graph.GetScalingCoefficient();
    int index = -1;
    for (int i = 0; i < polygon->NodeCount(); ++i)
        if (mapping.ToPixelX(polygon->nodes[i].x) >= px - kNodeReach) {
            index = i;
            break;
        }
    if (index < 0)
        return false;
    const SGTNode& n = polygon->nodes[index];
    if (std::abs(mapping.ToPixelX(n.x) - px) > kNodeReach ||
        std::abs(mapping.ToPixelY(n.y * psc) - py) > kNodeReach)
        return false;
    std::vector<SGTNode> nodes = polygon->nodes;
    nodes.erase(nodes.begin() + index);
    ReplacePolygon(std::move(nodes));
    if (CTextTable* table = graph.GetTable();
        table != nullptr && index + 1 < table->GetRowCount()) {
        table->DeleteRow(index + 1);
        Renumber(index + 1);
    }
    if (ISulcarelDocListener* listener = graph.GetListener())
        listener->TableChanged();
    Edited();
    return true;
}

std::string CProfilePicture::PositionText(double x, double y, double psc) const {
    const double p = m_document.GetGraph().GetPeriod();
    return FormatC("%lg, %lg", x * p, y * p * psc);
}

// ---- the mouse

bool CProfilePicture::SelectTool(int mode) {
    if (mode != MODE_ARROW && mode != MODE_HAND && mode != MODE_SCISSORS && mode != MODE_ZOOM)
        return false;
    m_mode = mode;
    m_hoveredHandle = 0;
    m_activeHandle = HasProfile() ? 0 : 1;
    return true;
}

bool CProfilePicture::Press(int px, int py) {
    CProfileGraph& graph = m_document.GetGraph();
    const SGrooveMapping mapping = GetMapping();
    bool redraw = false;
    if (HasProfile()) {
        switch (m_mode) {
        case MODE_HAND:
            m_mode = MODE_PANNING;
            m_anchorX = px - mapping.ToPixelX(0.0);
            m_anchorY = py - mapping.ToPixelY(0.0);
            break;
        case MODE_HORIZONTAL:
        case MODE_DEPTH:
        case MODE_NODE:
            m_activeHandle = m_hoveredHandle;
            break;
        case MODE_INSERT:
            redraw = InsertNode(mapping.ToWorldX(px), mapping.ToWorldY(py));
            m_mode = MODE_ARROW;
            break;
        case MODE_SCISSORS:
            redraw = DeleteNodeAt(px, py);
            break;
        case MODE_ZOOM:
            m_anchorX = px;
            m_anchorY = py;
            break;
        default:
            break;
        }
    }
    graph.UpdateDepth();
    return redraw;
}

void CProfilePicture::Release() {
    if (m_mode == MODE_PANNING) {
        m_mode = MODE_HAND;
    } else if (m_mode == MODE_HORIZONTAL || m_mode == MODE_DEPTH || m_mode == MODE_NODE) {
        m_mode = MODE_ARROW;
        m_nodeIndex = 0;
    }
    if (m_activeHandle != 1)
        m_activeHandle = 0;
}

void CProfilePicture::HoverTest(int px, int py) {
    if (!m_ink || !m_ink(px, py)) {
        m_mode = MODE_ARROW;
        return;
    }
    const CProfileGraph& graph = m_document.GetGraph();
    const int kind = graph.GetShapeKind();
    const SGrooveMapping mapping = GetMapping();
    if (kind == kSulcarelPolygonal) {
        const CGTPolygon* polygon = graph.GetRecord().GetPolygon();
        const double psc = graph.GetScalingCoefficient();
        for (int i = 0; polygon != nullptr && i < polygon->NodeCount(); ++i) {
            const SGTNode& n = polygon->nodes[i];
            if (std::abs(mapping.ToPixelX(n.x) - px) <= kNodeReach &&
                std::abs(mapping.ToPixelY(n.y * psc) - py) <= kNodeReach) {
                m_mode = MODE_NODE;
                m_hoveredHandle = kNodeHandle;
                m_nodeIndex = i;
                return;
            }
        }
        m_mode = MODE_INSERT;
        m_hoveredHandle = 0;
        return;
    }
    const SGrooveShape* shape = nullptr;
    if (kind == kSulcarelTrapezoidal)
        shape = graph.GetRecord().GetTrapezoid();
    else if (kind == kSulcarelSineTrapezoidal)
        shape = graph.GetRecord().GetSineTrapezoid();
    // A shape drawn as "Profile doesn't exist" has no handles.
    SGrooveHover hover;
    if (shape != nullptr && DepthDrawable(shape->depth))
        hover = FindGrooveHandle(*shape, kind, graph.GetShapeVariant(), mapping, px);
    m_mode = hover.mode;
    m_hoveredHandle = hover.handle;
}

std::optional<std::string> CProfilePicture::Move(int px, int py, bool leftDown, bool inside) {
    CProfileGraph& graph = m_document.GetGraph();
    if (!HasProfile()) {
        m_mode = MODE_ARROW;
        m_activeHandle = 1;
        return std::nullopt;
    }
    if (m_activeHandle == 1)
        m_activeHandle = 0;
    const int kind = graph.GetShapeKind();
    const SGrooveMapping mapping = GetMapping();
    const double x = mapping.ToWorldX(px), y = mapping.ToWorldY(py);
    std::optional<std::string> status;
    if (kind == kSulcarelTrapezoidal)
        status = inside ? PositionText(x, y, graph.GetScalingCoefficient()) : std::string();

    const bool handleMode =
        m_mode == MODE_HORIZONTAL || m_mode == MODE_DEPTH || m_mode == MODE_NODE;
    if (handleMode && leftDown && m_activeHandle >= 2) {
        // A drag step; a refused one leaves everything as it was and the drag goes on (the
        // handle stays in hand until the release, also where the pointer runs off the outline).
        if (m_activeHandle == kNodeHandle)
            MoveNode(m_nodeIndex, x, y / graph.GetScalingCoefficient());
        else
            DragHandle(m_activeHandle, x, y);
        if (kind == kSulcarelPolygonal)
            status = FormatC("Point #%i", m_nodeIndex + 2);
        return status;
    }
    if (m_mode == MODE_INSERT) {
        // The insert cursor lasts one move.
        m_mode = MODE_ARROW;
        return status;
    }
    if (m_mode == MODE_ARROW || handleMode) {
        HoverTest(px, py);
        if (kind == kSulcarelPolygonal)
            status = m_mode == MODE_NODE ? FormatC("Point #%i", m_nodeIndex + 2)
                                         : PositionText(x, y, 1.0);
        return status;
    }
    if (m_mode == MODE_PANNING) {
        if (!leftDown) {
            m_mode = MODE_HAND;
            return status;
        }
        SGrooveMapping panned = mapping;
        PanGrooveView(panned, px - m_anchorX, py - m_anchorY);
        graph.SetCurrentView(
            {panned.view.xMin, panned.view.yMin, panned.view.xMax, panned.view.yMax});
        if (m_redraw)
            m_redraw();
        return status;
    }
    if (m_mode == MODE_ZOOM && leftDown) {
        SGrooveView view = mapping.view;
        // Lower on the screen than the anchor zooms out; level or higher zooms in.
        if (ZoomGrooveView(view, mapping.Scale(), py > m_anchorY)) {
            graph.SetCurrentView({view.xMin, view.yMin, view.xMax, view.yMax});
            if (m_redraw)
                m_redraw();
        }
        m_anchorX = px;
        m_anchorY = py;
    }
    return status;
}
