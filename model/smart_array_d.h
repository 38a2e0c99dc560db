// CSmartArrayD: doubles over an index range lo … hi, the array type of the near-field results.
//
// Empty means hi < lo; a new array has lo 0 and hi −1. Copies are deep.
//
// Byte form: lo (4 bytes), hi (4 bytes), then hi − lo + 1 doubles when hi ≥ lo.
#pragma once

#include <cstdint>
#include <vector>

class CStorage;

class CSmartArrayD {
public:
    CSmartArrayD() = default;
    virtual ~CSmartArrayD() = default;
    CSmartArrayD(const CSmartArrayD&) = default;
    CSmartArrayD& operator=(const CSmartArrayD&) = default;

    // The element at index i, or 0.0 outside lo … hi.
    double GetAt(int i) const;
    // Stores value at index i: 0, or 1 (nothing stored) outside lo … hi.
    int SetAt(double value, int i);
    // Frees the old elements; for first > last returns 1 and stays empty, otherwise takes the
    // range with last − first + 1 elements (set to 0) and returns 0. CLvxException 6 without
    // memory (the array is then empty).
    int Allocate(int first, int last);
    // Empties the array: lo 0, hi −1.
    void Free();

    void Write(CStorage* stream) const;
    // Free, then lo, hi and the elements. A range whose elements the stream does not hold
    // fails with CLvxException 1 before anything is allocated; the array then stays empty.
    void Read(CStorage* stream);

    int GetLo() const { return m_lo; }
    int GetHi() const { return m_hi; }
    bool IsEmpty() const { return m_hi < m_lo; }
    int64_t GetCount() const { return IsEmpty() ? 0 : static_cast<int64_t>(m_hi) - m_lo + 1; }

private:
    std::vector<double> m_data;
    int32_t m_lo = 0;
    int32_t m_hi = -1;
};
