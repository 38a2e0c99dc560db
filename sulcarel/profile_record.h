// CProfileRecord: the one profile record of a Sulcarel document, of the document's profile
// type (profile_records.h), or none.
//
// The holder owns its record and everything the record owns (terms, nodes, coefficients);
// replacing or releasing the record frees it. A copy is deep: a polygon randomised with a
// correlation length stays a CGTPolygonCLengthRand with its own settings.
//
//   CProfileRecord record(kSulcarelPolygonal);     // a plain polygon without nodes
//   record.GetPolygon()->SetNode(0, 0.5, 0.1);
//   FreeProfileRecord(&record, kSulcarelPolygonal); // holds none again
#pragma once

#include "kernel/cubic_spline_curve.h"
#include "kernel/gt_polygon.h"
#include "sulcarel/profile_records.h"

#include <memory>
#include <variant>

class CProfileRecord {
public:
    // No record (type 5).
    CProfileRecord() = default;
    // A new record of `type` with its defaults: a trapezoid or sine trapezoid of zero sizes, a
    // series without terms, a plain polygon without nodes, a curve without nodes; none for any
    // other type.
    explicit CProfileRecord(int type);
    explicit CProfileRecord(STrapezoidProfile trapezoid);
    explicit CProfileRecord(SSineTrapezoidProfile sineTrapezoid);
    explicit CProfileRecord(STrigProfile series);
    // A polygon of either class; a null pointer gives no record.
    explicit CProfileRecord(std::unique_ptr<CGTPolygon> polygon);
    explicit CProfileRecord(SCubicSplineCurve curve);

    CProfileRecord(const CProfileRecord& other);
    CProfileRecord& operator=(const CProfileRecord& other);
    CProfileRecord(CProfileRecord&&) noexcept = default;
    CProfileRecord& operator=(CProfileRecord&&) noexcept = default;
    ~CProfileRecord() = default;

    // 0 … 4 by the record held, 5 (kSulcarelNoProfile) for none.
    int GetType() const;
    bool IsEmpty() const { return GetType() == kSulcarelNoProfile; }

    // The record when it is of that type, else null.
    STrapezoidProfile* GetTrapezoid();
    const STrapezoidProfile* GetTrapezoid() const;
    SSineTrapezoidProfile* GetSineTrapezoid();
    const SSineTrapezoidProfile* GetSineTrapezoid() const;
    STrigProfile* GetTrig();
    const STrigProfile* GetTrig() const;
    // A plain CGTPolygon or a CGTPolygonCLengthRand (IsCorrelationLengthRandomized tells).
    CGTPolygon* GetPolygon();
    const CGTPolygon* GetPolygon() const;
    SCubicSplineCurve* GetSpline();
    const SCubicSplineCurve* GetSpline() const;

    // Frees the record; the holder then holds none.
    void Release() { m_record = std::monostate{}; }

private:
    // The alternatives' indices are the profile types plus one.
    std::variant<std::monostate, STrapezoidProfile, SSineTrapezoidProfile, STrigProfile,
                 std::unique_ptr<CGTPolygon>, SCubicSplineCurve>
        m_record;
};

// Releases the record held by `record` with everything it owns when it is of `type`; a null
// record, a record of another type or an empty one is left as it is.
void FreeProfileRecord(CProfileRecord* record, int type);
