/*
 * Reduces the inputs of a border to two digests and keeps borders with equal digests together in a
 * singly linked list of classes, each with its own list of pending borders. Insert compares layer
 * digests first and builds profile digests only on a tie. Get finds the class whose head is the
 * requested border and marks it as matched; Store then consumes that head, so the two must
 * alternate for the lists to advance. A class leaves the list when its last border is consumed, so
 * a listed class has a pending border, which Insert and Store rely on when they read its head.
 */
#include "solver/cash_border_tree.h"

#include "model/border_params.h"
#include "model/in_params.h"
#include "model/layer_list.h"
#include "model/layer_params.h"
#include "model/profile_params.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

void AppendReal(std::string& text, const CRealData& value) {
    CCashBorderTree::AppendValue(text, value.GetStoredValue());
}

// A count of zero or less appends nothing, so a caller whose length can vary has to write the
// count itself.
void AppendArray(std::string& text, CRealBufParam& values, int count) {
    const int first = values.GetFirstIndex();
    for (int k = 0; k < count; ++k)
        AppendReal(text, values.GetAt(first + k));
}

// Polygon: "number of segments" N, then x and y of every node.
void AppendPolygon(std::string& text, CPolyProfile& poly) {
    const int n = poly.SegmentCount().GetValue();
    // The count keeps nodes from being confused with the values that follow them; n = 3 gives 1 +
    // 2 · 3 = 7 values.
    CCashBorderTree::AppendValue(text, n);
    const int fx = poly.X().GetFirstIndex(), fy = poly.Y().GetFirstIndex();
    for (int k = 0; k < n; ++k) {
        AppendReal(text, poly.X().GetAt(fx + k));
        AppendReal(text, poly.Y().GetAt(fy + k));
    }
}

// Trigonometric series: m = "max index of sine", n = "max index of cosine", the m sine and
// the n cosine coefficients.
void AppendSeries(std::string& text, CTrigProfile& trig) {
    const int m = trig.SineCount().GetValue();
    const int n = trig.CosineCount().GetValue();
    // Both counts are needed: without them m = 1, n = 2 and m = 2, n = 1 with the same three
    // numbers would produce one text.
    CCashBorderTree::AppendValue(text, m);
    CCashBorderTree::AppendValue(text, n);
    AppendArray(text, trig.SineCoefficients(), m);
    AppendArray(text, trig.CosineCoefficients(), n);
}

// Cubic spline: the nodes and the coefficients of x(t) and y(t) of every segment, as many as
// the profile builder reads (the node count, cut to the shortest array). The curve is drawn
// from the coefficients as they are stored, which an outside file need not have derived from
// the nodes.
void AppendSpline(std::string& text, CCubicSplineProfile& spline) {
    CRealBufParam* arrays[] = {&spline.NodeX(), &spline.NodeY(), &spline.XA(), &spline.XB(),
                               &spline.XC(),    &spline.XD(),    &spline.YA(), &spline.YB(),
                               &spline.YC(),    &spline.YD()};
    int n = spline.NodeCount().GetValue();
    for (CRealBufParam* a : arrays)
        n = std::min(n, a->GetCount());
    // A negative count becomes 0, so that the written count matches what the loop appends. With a
    // node count of 5 and a shortest array of 4, n is 4 and the text gets 1 + 10 · 4 = 41 values.
    n = std::max(n, 0);
    CCashBorderTree::AppendValue(text, n);
    for (CRealBufParam* a : arrays)
        AppendArray(text, *a, n);
}

// What decides how a groove of the trapezoid or sine-trapezoid family is built besides its
// sizes: which size the builder derives from the others instead of reading it, and whether
// the facets turn across the aperture (a ruled groove on a curved grating) or stay as given.
void AppendBuildChoices(std::string& text, const CEnumParam& dependent, CBorderParams& b) {
    CCashBorderTree::AppendValue(text, dependent.GetValue());
    CCashBorderTree::AppendValue(text, b.ProfileChanging().GetValue());
}

// The text goes over as a C string without its length, which loses nothing because it holds only
// hexadecimal digits and so no zero byte.
CMD5HashCode Digest(const std::string& text) {
    return CMD5HashCode(MD5HexDigest(text.c_str()));
}

} // namespace

// ---- entries

CCashBorderTreeHeader::~CCashBorderTreeHeader() {
    // Iteratively, so that a long class cannot exhaust the stack.
    while (borders)
        borders = std::move(borders->next);
}

// ---- the cache

CCashBorderTree::CCashBorderTree(CInParams* input, int sectionM, int sectionS)
    : m_input(input), m_sectionM(sectionM), m_sectionS(sectionS) {}

CCashBorderTree::~CCashBorderTree() {
    // The move takes next out of the old head before that head is destroyed, so destruction does
    // not recurse down the list.
    while (m_first)
        m_first = std::move(m_first->next);
}

// Each value takes 16 characters, so a key text needs no separators: 1.0, with bits
// 3ff0000000000000, becomes 000000000000f03f. Bits are compared, not numbers, so 0.0 and −0.0 give
// different texts.
void CCashBorderTree::AppendValue(std::string& text, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    static const char kDigits[] = "0123456789abcdef";
    for (int b = 0; b < 8; ++b) {
        const unsigned byte = static_cast<unsigned>((bits >> (8 * b)) & 0xffu);
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xfu]);
    }
}

CMD5HashCode CCashBorderTree::MakeLayerKey(int i) const {
    const CLayerList& layers = m_input->GetLayerList();
    const CLayerParams* below = layers.GetLayer(i + 1);
    const CLayerParams* above = layers.GetLayer(i);
    std::string text;
    for (const CLayerParams* l : {below, above}) {
        AppendReal(text, l->RefractiveIndexRe());
        AppendReal(text, l->RefractiveIndexIm());
        AppendReal(text, l->PermeabilityRe());
        AppendReal(text, l->PermeabilityIm());
    }
    AppendReal(text, below->ProfileOffset());
    CBorderParams* border = below->GetBorder();
    int type = border->ShapeType().GetValue();
    if (type == BORDER_SECTION_DEPENDENT) {
        // The section's own kind decides: a polygon behaves as a polygonal border, any other
        // kind as a trigonometric one.
        const int kind =
            border->GetSectionKind(m_sectionM, m_sectionS, m_input->MeridionalSections().GetValue(),
                                   m_input->SagittalSections().GetValue());
        // Every kind but 0 shares one type here; MakeProfileKey appends the kind itself and so
        // tells them apart.
        type = kind == 0 ? BORDER_POLYGONAL : BORDER_TRIGONOMETRIC;
    }
    AppendValue(text, type);
    // The sign of the optical constants turns the refraction of a medium round.
    AppendValue(text, below->OpticalConstantSign().GetValue());
    AppendValue(text, above->OpticalConstantSign().GetValue());
    return Digest(text);
}

CMD5HashCode CCashBorderTree::MakeProfileKey(int i) const {
    CBorderParams* b = m_input->GetLayerList().GetLayer(i + 1)->GetBorder();
    std::string text;
    const int ni = m_input->MeridionalSections().GetValue();
    const int nj = m_input->SagittalSections().GetValue();
    // An input that its case does not list can differ between two borders without separating them,
    // so whatever newly shapes a profile must be appended here too, or unequal borders would share
    // matrices.
    switch (b->ShapeType().GetValue()) {
    case BORDER_TRAPEZOIDAL:
        AppendReal(text, b->LeftAngle());
        AppendReal(text, b->RightAngle());
        AppendReal(text, b->BottomWidth());
        AppendReal(text, b->Depth());
        AppendReal(text, b->RidgeWidth());
        AppendBuildChoices(text, b->TraDependent(), *b);
        break;
    case BORDER_LAMELLAR:
        AppendReal(text, b->BottomWidth());
        AppendReal(text, b->Depth());
        AppendReal(text, b->RidgeWidth());
        AppendBuildChoices(text, b->TraDependent(), *b);
        break;
    case BORDER_TRIANGULAR:
    case BORDER_SAWTOOTH:
        AppendReal(text, b->LeftAngle());
        AppendReal(text, b->RightAngle());
        AppendReal(text, b->Depth());
        AppendBuildChoices(text, b->TraDependent(), *b);
        break;
    case BORDER_SINE_TRAPEZOIDAL:
        AppendReal(text, b->LeftSineFrequency());
        AppendReal(text, b->RightSineFrequency());
        AppendReal(text, b->SintraBottomWidth());
        AppendReal(text, b->SintraDepth());
        AppendReal(text, b->SintraRidgeWidth());
        AppendBuildChoices(text, b->SintraDependent(), *b);
        break;
    case BORDER_SINUSOIDAL:
        AppendReal(text, b->SintraDepth());
        AppendValue(text, b->ProfileChanging().GetValue());
        break;
    case BORDER_TRIGONOMETRIC:
        AppendSeries(text, b->TrigProfile());
        AppendReal(text, b->ScaleCoeffTrig());
        break;
    case BORDER_POLYGONAL:
        AppendPolygon(text, b->PolyProfile());
        AppendReal(text, b->ScaleCoeffPoly());
        break;
    case BORDER_CUBIC_SPLINE:
        AppendSpline(text, b->SplineProfile());
        AppendReal(text, b->ScaleCoeffPoly());
        break;
    case BORDER_SECTION_DEPENDENT: {
        const int kind = b->GetSectionKind(m_sectionM, m_sectionS, ni, nj);
        AppendValue(text, kind);
        if (kind == 0) {
            AppendPolygon(text,
                          *b->ResolveSectionPolyProfile(m_sectionM, m_sectionS, ni, nj, true));
            AppendReal(text, b->ScaleCoeffPoly());
        } else if (kind == 1) {
            AppendSeries(text, *b->ResolveSectionTrigProfile(m_sectionM, m_sectionS, ni, nj));
            AppendReal(text, b->ScaleCoeffTrig());
        } else if (kind == 2) {
            AppendSpline(text, *b->ResolveSectionSplineProfile(m_sectionM, m_sectionS, ni, nj));
            AppendReal(text, b->ScaleCoeffPoly());
        } else {
            // No section profile: only the same border (the same pool slot) is known to give
            // the same profile.
            AppendValue(text, m_input->GetLayerList().GetLayer(i + 1)->GetBorderIndex());
        }
        break;
    }
    default:
        AppendValue(text, m_input->GetLayerList().GetLayer(i + 1)->GetBorderIndex());
        break;
    }
    // Separates shapes whose lists are equally long: lamellar and triangular both write five
    // values before it, and sawtooth writes the same list as triangular. Unlike in the layer key,
    // the type is unresolved, so a section-dependent polygon does not join a plain polygonal
    // border.
    AppendValue(text, b->ShapeType().GetValue());
    return Digest(text);
}

// Appending in descending order is what puts the next border to be served at the head of its
// class. With n = 4 and only borders 3 and 1 equal, the classes become [3, 1], [2], [0].
void CCashBorderTree::Build(int n) {
    for (int i = n - 1; i >= 0; --i)
        Insert(i);
}

void CCashBorderTree::Insert(int i) {
    const CMD5HashCode layerKey = MakeLayerKey(i);
    CMD5HashCode profileKey;
    for (CCashBorderTreeHeader* e = m_first.get(); e != nullptr; e = e->next.get()) {
        if (!e->layerKey.IsEqual(layerKey))
            continue;
        // Computed at the first tie and reused for later classes in this walk; without a tie it
        // goes into the new entry empty.
        if (profileKey.IsEmpty())
            profileKey = MakeProfileKey(i);
        // An empty key means that no second border has joined yet, so the head is the border that
        // founded the class.
        if (e->profileKey.IsEmpty())
            e->profileKey = MakeProfileKey(e->borders->border);
        if (profileKey.IsEqual(e->profileKey)) {
            CCashBorderTreeNode* tail = e->borders.get();
            while (tail->next)
                tail = tail->next.get();
            tail->next = std::make_unique<CCashBorderTreeNode>(i);
            m_current = m_first.get();
            return;
        }
    }
    auto entry = std::make_unique<CCashBorderTreeHeader>();
    entry->layerKey = layerKey;
    entry->profileKey = profileKey;
    entry->borders = std::make_unique<CCashBorderTreeNode>(i);
    CCashBorderTreeHeader* raw = entry.get();
    if (m_last != nullptr)
        m_last->next = std::move(entry);
    else
        m_first = std::move(entry);
    m_last = raw;
    m_current = m_first.get();
}

// The search starts at the current class and wraps round. With classes [3, 1], [2], [0], border 3
// misses and Store leaves [1]; border 2 misses and its class goes, making [0] current; Get(1)
// starts there, wraps to [1] and returns the matrices stored for border 3.
bool CCashBorderTree::Get(int i, CBorderCash*& out) {
    out = nullptr;
    m_matched = false;
    if (!m_first)
        return false;
    CCashBorderTreeHeader* start = m_current != nullptr ? m_current : m_first.get();
    CCashBorderTreeHeader* e = start;
    do {
        // Only the head is compared, so a border that is not yet first in its class is not found.
        if (e->borders && e->borders->border == i) {
            m_current = e;
            m_matched = true;
            if (e->holdsResults && e->results) {
                out = e->results.get();
                return true;
            }
            // A miss with m_matched still true: the class is known, and Store may fill it.
            return false;
        }
        e = e->next ? e->next.get() : m_first.get();
    } while (e != start);
    return false;
}

// Null stands for the head but also for an entry that is not in the list; Store takes it as the
// head, so the entry must be a listed one.
CCashBorderTreeHeader* CCashBorderTree::Previous(const CCashBorderTreeHeader* entry) const {
    CCashBorderTreeHeader* p = m_first.get();
    if (p == entry)
        return nullptr;
    while (p != nullptr && p->next.get() != entry)
        p = p->next.get();
    return p;
}

void CCashBorderTree::Store(const CBorderCash* results) {
    if (!m_matched || m_current == nullptr)
        return;
    // Cleared at once, so a second Store without a new Get changes nothing.
    m_matched = false;
    CCashBorderTreeHeader* e = m_current;
    if (!e->borders->next) {
        // The class's last border: the class goes, with its results.
        CCashBorderTreeHeader* prev = Previous(e);
        // A reference to the owning pointer lets one piece of code unlink the head and a later
        // entry alike.
        std::unique_ptr<CCashBorderTreeHeader>& link = prev ? prev->next : m_first;
        // Ownership is taken before the link is overwritten, so the entry lives until the return
        // and is destroyed with its next already detached.
        std::unique_ptr<CCashBorderTreeHeader> removed = std::move(link);
        link = std::move(removed->next);
        if (m_last == e)
            m_last = prev;
        // Moves on to the successor, or to the first class when the tail was removed; null once
        // the list is empty.
        m_current = link ? link.get() : m_first.get();
        return;
    }
    // After a hit the null argument leaves the matrices already held in place for the remaining
    // borders.
    if (results != nullptr) {
        e->results = std::make_unique<CBorderCash>(*results);
        e->holdsResults = 1;
    }
    e->borders = std::move(e->borders->next);
}

// Counts classes that still have a border to serve, so the result falls as Store removes them.
int CCashBorderTree::GetEntryCount() const {
    int n = 0;
    for (const CCashBorderTreeHeader* e = m_first.get(); e != nullptr; e = e->next.get())
        ++n;
    return n;
}
