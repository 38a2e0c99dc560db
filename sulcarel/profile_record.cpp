/*
 * Keeps one profile in a variant whose active alternative is also its type, so no separate type
 * field can disagree with the data. Construction picks the alternative, the getters probe it, and
 * assignment probes the source through those same getters. The copy constructor runs through
 * assignment as well, which leaves one place that knows how to duplicate each kind of record.
 * Polygons sit behind a pointer because two classes share that slot.
 */
#include "sulcarel/profile_record.h"

#include "sulcarel/gt_polygon_clength_rand.h"

#include <utility>

namespace {

// A new polygon of the same class as `polygon`, with its nodes and every setting.
std::unique_ptr<CGTPolygon> CopyPolygon(const CGTPolygon& polygon) {
    // The derived class has to be tested first: copying it as a plain CGTPolygon would slice off
    // its correlation length settings.
    if (const auto* correlated = dynamic_cast<const CGTPolygonCLengthRand*>(&polygon))
        return std::make_unique<CGTPolygonCLengthRand>(*correlated);
    return std::make_unique<CGTPolygon>(polygon);
}

} // namespace

CProfileRecord::CProfileRecord(int type) {
    switch (type) {
    case kSulcarelTrapezoidal:
        m_record = STrapezoidProfile{};
        break;
    case kSulcarelSineTrapezoidal:
        m_record = SSineTrapezoidProfile{};
        break;
    case kSulcarelTrigonometric:
        m_record = STrigProfile{};
        break;
    case kSulcarelPolygonal:
        m_record = std::make_unique<CGTPolygon>();
        break;
    case kSulcarelCubicSpline:
        m_record = SCubicSplineCurve{};
        break;
    // Type 5 and unknown numbers such as 9 end here, and the variant keeps its initial monostate.
    default:
        break;
    }
}

CProfileRecord::CProfileRecord(STrapezoidProfile trapezoid) : m_record(std::move(trapezoid)) {}

CProfileRecord::CProfileRecord(SSineTrapezoidProfile sineTrapezoid)
    : m_record(std::move(sineTrapezoid)) {}

CProfileRecord::CProfileRecord(STrigProfile series) : m_record(std::move(series)) {}

CProfileRecord::CProfileRecord(std::unique_ptr<CGTPolygon> polygon) {
    // A null pointer must not be stored, since the variant would then report type 3 with no
    // polygon behind it.
    if (polygon)
        m_record = std::move(polygon);
}

CProfileRecord::CProfileRecord(SCubicSplineCurve curve) : m_record(std::move(curve)) {}

CProfileRecord::CProfileRecord(const CProfileRecord& other) {
    *this = other;
}

CProfileRecord& CProfileRecord::operator=(const CProfileRecord& other) {
    if (this == &other)
        return *this;
    // The unique_ptr alternative makes the variant itself uncopyable, hence the copy by cases. The
    // new polygon is complete before the old record is freed, so an exception while copying it
    // leaves this record intact.
    if (const CGTPolygon* polygon = other.GetPolygon())
        m_record = CopyPolygon(*polygon);
    else if (const auto* t = other.GetTrapezoid())
        m_record = *t;
    else if (const auto* s = other.GetSineTrapezoid())
        m_record = *s;
    else if (const auto* g = other.GetTrig())
        m_record = *g;
    else if (const auto* c = other.GetSpline())
        m_record = *c;
    else
        m_record = std::monostate{};
    return *this;
}

// Depends on the order of the variant's alternatives: a polygon has index 4 and gives 3.
// Reordering them would change the types reported.
int CProfileRecord::GetType() const {
    // A polygon alternative always holds a polygon: the constructors never store a null one.
    return m_record.index() == 0 ? kSulcarelNoProfile : static_cast<int>(m_record.index()) - 1;
}

STrapezoidProfile* CProfileRecord::GetTrapezoid() {
    return std::get_if<STrapezoidProfile>(&m_record);
}

const STrapezoidProfile* CProfileRecord::GetTrapezoid() const {
    return std::get_if<STrapezoidProfile>(&m_record);
}

SSineTrapezoidProfile* CProfileRecord::GetSineTrapezoid() {
    return std::get_if<SSineTrapezoidProfile>(&m_record);
}

const SSineTrapezoidProfile* CProfileRecord::GetSineTrapezoid() const {
    return std::get_if<SSineTrapezoidProfile>(&m_record);
}

STrigProfile* CProfileRecord::GetTrig() {
    return std::get_if<STrigProfile>(&m_record);
}

const STrigProfile* CProfileRecord::GetTrig() const {
    return std::get_if<STrigProfile>(&m_record);
}

CGTPolygon* CProfileRecord::GetPolygon() {
    auto* p = std::get_if<std::unique_ptr<CGTPolygon>>(&m_record);
    // The record keeps ownership; the pointer dangles once the record is replaced or released.
    return p ? p->get() : nullptr;
}

const CGTPolygon* CProfileRecord::GetPolygon() const {
    const auto* p = std::get_if<std::unique_ptr<CGTPolygon>>(&m_record);
    return p ? p->get() : nullptr;
}

SCubicSplineCurve* CProfileRecord::GetSpline() {
    return std::get_if<SCubicSplineCurve>(&m_record);
}

const SCubicSplineCurve* CProfileRecord::GetSpline() const {
    return std::get_if<SCubicSplineCurve>(&m_record);
}

void FreeProfileRecord(CProfileRecord* record, int type) {
    // After a release the type is 5, so a repeated call does nothing.
    if (record && !record->IsEmpty() && record->GetType() == type)
        record->Release();
}
