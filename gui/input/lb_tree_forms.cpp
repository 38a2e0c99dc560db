// The stored forms of the layer and border tree: the project archive (Store, Load) and the
// Solver blob (WriteToStorage, ReadFromStorage) of every element kind. Each record is written
// once, over the field operations of lb_tree_fields.h, for both forms and both directions; the
// layouts are listed in lb_tree_elem.h.
#include "common/archive.h"
#include "gui/input/lb_tree_detail.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lb_tree_fields.h"
#include "gui/input/lvx_in_params.h"
#include "model/border_params.h"
#include "model/layer_params.h"
#include "model/profile_params.h"

#include <cstdint>
#include <functional>
#include <limits>

using namespace lb_tree_detail;

namespace {

using FieldsBody = std::function<void(CLBTreeFields&)>;

// One archive operation: version 0 only, and an archive going the operation's way.
int OnArchive(CArchive& ar, int version, bool load, const FieldsBody& body) {
    if (version != 0 || ar.IsLoading() != load)
        return 0;
    return RunStoredForm([&] {
        CArchiveFields fields(ar);
        body(fields);
    });
}

int OnBlob(CStorage* stream, bool load, const FieldsBody& body) {
    return RunStoredForm([&] {
        CBlobFields fields(stream, load);
        body(fields);
    });
}

// The 13 items of a layer record; the shift with its unit, the offset in nanometres.
void ExchangeLayerRecord(CLBTreeFields& f, CLayerParams& layer) {
    f.UnitReal(layer.Shift());
    f.Real(layer.RefractiveIndexRe());
    f.Real(layer.RefractiveIndexIm());
    f.Enum(layer.UseCustomRI());
    f.Real(layer.PermittivityRe());
    f.Real(layer.PermittivityIm());
    f.Enum(layer.UseCustomPermittivity());
    f.String(layer.FileName());
    f.Enum(layer.InterpolationType());
    // The unit a new layer shows the offset in: a loaded layer is a new one, and reading the
    // value in a unit the person had chosen would scale it by that unit's factor.
    f.BaseReal(layer.ProfileOffset());
    f.Real(layer.PermeabilityRe());
    f.Real(layer.PermeabilityIm());
    f.Enum(layer.OpticalConstantSign());
}

// The 38 rows of a border record before its children.
void ExchangeBorderRecord(CLBTreeFields& f, CBorderParams& b) {
    CPolyProfile& poly = b.PolyProfile();
    CTrigProfile& trig = b.TrigProfile();
    CCubicSplineProfile& spline = b.SplineProfile();
    f.Enum(b.ResizingForScanning());
    f.Enum(b.ShapeType());
    f.UnitReal(b.RidgeWidth());
    f.UnitReal(b.LeftAngle());
    f.UnitReal(b.RightAngle());
    f.UnitReal(b.BottomWidth());
    f.UnitReal(b.Depth());
    f.Enum(b.ProfileChanging());
    f.Enum(b.TraDependent());
    f.UnitReal(b.SintraRidgeWidth());
    f.UnitReal(b.LeftSineFrequency());
    f.UnitReal(b.RightSineFrequency());
    f.UnitReal(b.SintraBottomWidth());
    f.UnitReal(b.SintraDepth());
    f.Enum(b.SintraDependent());
    f.String(trig.FileName());
    f.String(poly.FileName());
    f.String(spline.FileName());
    f.Arrays(poly.SegmentCount(), 1, CPolyProfile::kMaxSegmentCount, {&poly.X(), &poly.Y()});
    if (f.IsLoading())
        poly.TotalPointCount().SetValue(poly.SegmentCount().GetValue());
    f.Integer(poly.SegmentsBeforeRandomization());
    f.Real(poly.RandomShiftFromBegin());
    f.Real(poly.RandomShiftFromEnd());
    f.Integer(poly.RandomizedSectionCount());
    f.Integer(poly.RandomizedPointCount());
    f.Real(poly.RmsRoughness());
    f.Enum(poly.WasCorrLengthRandomized());
    f.Real(poly.CorrelationLength());
    f.Real(poly.RandomizationStep());
    f.Integer(poly.MaxDeviationToRms());
    f.Enum(poly.WasRandomized());
    f.Enum(poly.AbsolutePlane());
    f.Enum(poly.WasConverted());
    f.Enum(trig.ConvertedFromPoly());
    f.Real(b.ScaleCoeffPoly());
    f.Real(b.ScaleCoeffTrig());
    f.Arrays(trig.CosineCount(), kMinCosineCount, kMaxProfileCount, {&trig.CosineCoefficients()});
    f.Arrays(trig.SineCount(), kMinSineCount, kMaxProfileCount, {&trig.SineCoefficients()});
    f.Arrays(spline.NodeCount(), kMinSplineNodes, kMaxProfileCount,
             {&spline.NodeX(), &spline.NodeY(), &spline.XA(), &spline.XB(), &spline.XC(),
              &spline.XD(), &spline.YA(), &spline.YB(), &spline.YC(), &spline.YD()});
}

// The child of a loading container that a type id stands for, made in its place; null when
// that id is not allowed there (or the child could not be made).
CLBTreeElem* MakeChild(CLBTreeElem& container, int index, int32_t id) {
    switch (container.GetType()) {
    case CLBTreeElem::kGratingType:
    case CLBTreeElem::kFolderType: {
        auto& folder = static_cast<CLBTreeFolder&>(container);
        if (id == CLBTreeElem::kBorderType)
            return folder.AppendBorder();
        if (id == CLBTreeElem::kFolderType)
            return folder.AppendFolder();
        return nullptr;
    }
    case CLBTreeElem::kBorderType: {
        auto& border = static_cast<CLBTreeBorder&>(container);
        CLBTreeElem* first = border.GetFirstChild();
        if (id == CLBTreeElem::kLayerType) {
            // The first stored layer is the one the border was made with.
            if (index == 0 && first != nullptr && first->GetType() == CLBTreeElem::kLayerType)
                return first;
            return border.AddLayer();
        }
        if (id == CLBTreeElem::kGroupType) {
            // A group first: the border holds no layer of its own before it.
            if (index == 0)
                border.DeleteDescendants();
            return border.AddGroup();
        }
        return nullptr;
    }
    case CLBTreeElem::kGroupType: {
        auto& group = static_cast<CLBTreeGroup&>(container);
        if (id == CLBTreeElem::kGroupType)
            return group.AddGroup();
        if (id == CLBTreeElem::kLayerType)
            return group.AddLayer();
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// The count of the children (the root's after its first) and, per child, its type id and its
// own record.
void ExchangeChildren(CLBTreeFields& f, CLBTreeElem& container, bool afterFirst) {
    if (!f.IsLoading()) {
        CLBTreeElem* first = container.GetFirstChild();
        if (afterFirst && first != nullptr)
            first = first->GetNextSibling();
        int32_t count = 0;
        for (CLBTreeElem* c = first; c != nullptr; c = c->GetNextSibling())
            ++count;
        f.Int(count);
        for (CLBTreeElem* c = first; c != nullptr; c = c->GetNextSibling()) {
            int32_t id = c->GetType();
            f.Int(id);
            f.Child(*c);
        }
        return;
    }
    // Every child takes at least its type id and a count of its own.
    int32_t count = 0;
    f.Count(count, 0, std::numeric_limits<int32_t>::max(), 8);
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        f.Int(id);
        CLBTreeElem* child = MakeChild(container, i, id);
        if (child == nullptr)
            Fail();
        f.Child(*child);
    }
}

// A loaded border must hold a layer: without one nothing references its border, which would
// go at the next renumbering while the element still names it.
void RequireLayer(const CLBTreeElem& border) {
    if (border.GetFirstLayerIndex() < 0)
        Fail();
}

// The root's own part: layer 0 through its own record, then the further children.
void ExchangeRoot(CLBTreeFields& f, CLBTreeGrating& root) {
    CLBTreeElem* top = root.GetFirstChild();
    if (top == nullptr || top->GetType() != CLBTreeElem::kLayerType)
        Fail();
    f.Child(*top);
    ExchangeChildren(f, root, true);
}

} // namespace

// ---- layer

int CLBTreeLayer::WriteToStorage(CStorage* stream) {
    return OnBlob(stream, false,
                  [&](CLBTreeFields& f) { ExchangeLayerRecord(f, *GetLayerParams()); });
}

int CLBTreeLayer::Store(CArchive& ar, int version) {
    return OnArchive(ar, version, false,
                     [&](CLBTreeFields& f) { ExchangeLayerRecord(f, *GetLayerParams()); });
}

int CLBTreeLayer::ReadFromStorage(CStorage* stream) {
    return OnBlob(stream, true,
                  [&](CLBTreeFields& f) { ExchangeLayerRecord(f, *GetLayerParams()); });
}

int CLBTreeLayer::Load(CArchive& ar, int version) {
    return OnArchive(ar, version, true,
                     [&](CLBTreeFields& f) { ExchangeLayerRecord(f, *GetLayerParams()); });
}

// ---- border

int CLBTreeBorder::WriteToStorage(CStorage* stream) {
    return OnBlob(stream, false, [&](CLBTreeFields& f) {
        int32_t slot = m_slot;
        f.Int(slot);
        ExchangeChildren(f, *this, false);
    });
}

int CLBTreeBorder::Store(CArchive& ar, int version) {
    return OnArchive(ar, version, false, [&](CLBTreeFields& f) {
        ExchangeBorderRecord(f, *GetBorderParams());
        ExchangeChildren(f, *this, false);
    });
}

int CLBTreeBorder::ReadFromStorage(CStorage* stream) {
    return OnBlob(stream, true, [&](CLBTreeFields& f) {
        int32_t slot = -1;
        f.Int(slot);
        // The blob names a border of the task's pool, which came in the same request.
        CBorderPool& pool = Params(GetContext()).GetBorderPool();
        if (!CTaskSlots::Allows(pool, slot))
            Fail();
        // The layer the border was made with moves onto that border at once, so the border
        // made for it goes now, not at the renumbering.
        CLBTreeElem* first = GetFirstChild();
        if (first != nullptr && first->GetType() == kLayerType)
            static_cast<CLBTreeLayer*>(first)->GetLayerParams()->SetBorder(slot);
        m_slot = slot;
        ExchangeChildren(f, *this, false);
        RequireLayer(*this);
    });
}

int CLBTreeBorder::Load(CArchive& ar, int version) {
    return OnArchive(ar, version, true, [&](CLBTreeFields& f) {
        ExchangeBorderRecord(f, *GetBorderParams());
        ExchangeChildren(f, *this, false);
        RequireLayer(*this);
    });
}

// ---- folder

int CLBTreeFolder::WriteToStorage(CStorage* stream) {
    return OnBlob(stream, false, [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeFolder::Store(CArchive& ar, int version) {
    return OnArchive(ar, version, false,
                     [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeFolder::ReadFromStorage(CStorage* stream) {
    return OnBlob(stream, true, [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeFolder::Load(CArchive& ar, int version) {
    return OnArchive(ar, version, true,
                     [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

// ---- root

int CLBTreeGrating::WriteToStorage(CStorage* stream) {
    return OnBlob(stream, false, [&](CLBTreeFields& f) { ExchangeRoot(f, *this); });
}

int CLBTreeGrating::Store(CArchive& ar, int version) {
    return OnArchive(ar, version, false, [&](CLBTreeFields& f) { ExchangeRoot(f, *this); });
}

int CLBTreeGrating::ReadFromStorage(CStorage* stream) {
    return OnBlob(stream, true, [&](CLBTreeFields& f) {
        const CTaskSlots taskSlots(Params(GetContext()).GetBorderPool());
        ExchangeRoot(f, *this);
    });
}

int CLBTreeGrating::Load(CArchive& ar, int version) {
    return OnArchive(ar, version, true, [&](CLBTreeFields& f) { ExchangeRoot(f, *this); });
}

// ---- group

int CLBTreeGroup::WriteToStorage(CStorage* stream) {
    return OnBlob(stream, false, [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeGroup::Store(CArchive& ar, int version) {
    return OnArchive(ar, version, false,
                     [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeGroup::ReadFromStorage(CStorage* stream) {
    return OnBlob(stream, true, [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}

int CLBTreeGroup::Load(CArchive& ar, int version) {
    return OnArchive(ar, version, true,
                     [&](CLBTreeFields& f) { ExchangeChildren(f, *this, false); });
}
