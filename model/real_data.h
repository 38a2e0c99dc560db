// CRealData: the view through which every real parameter is read, set, rounded, checked,
// shown and parsed.
//
// The value is always stored in the base unit of its description. The view adds a display
// unit (with its scale and digit counts), rounding of entered values to the digits shown, the
// range check with an absolute tolerance of 1e-15, text formatting and parsing with unit names,
// and the non-linear photon-energy form of the wavelength. A CRealParam is such a view over its
// own value; a real array builds one per element, all elements sharing one format.
//
// Format and FormatWithUnit return pointers into per-thread buffers of 50 characters that stay
// valid until the next call of the same operation on the same thread. Numbers are formatted
// and parsed independently of the process locale.
#pragma once

#include "model/param_desc.h"

class CStorage;

// The display state of a real parameter (it lives inside the parameter).
struct SRealFormat {
    int32_t precision = 0; // decimals for rounding and printing in the display unit (may be < 0)
    int32_t width = 0;     // printf field width in the display unit
    double scale = 1;      // value in the display unit = stored value × scale
    const SParamDesc* description = nullptr;
    CUnitId* currentUnit = nullptr; // the display unit (family: the description's)

    // The conversion rules within the description's family.
    double GetScale(int from, int to) const;
    int PrecisionShift(int from, int to) const;
    int WidthShift(int from, int to) const;
};

class CRealData {
public:
    // The largest text Format and FormatWithUnit produce, without its terminator.
    static constexpr int kMaxText = 49;
    // Absolute tolerance of the range check.
    static constexpr double kRangeTolerance = 1e-15;

    CRealData() = default;
    CRealData(double* value, SRealFormat* format) : m_value(value), m_format(format) {}

    // Points the view at another stored value (element iteration).
    void SetPtr(double* value) { m_value = value; }

    int GetUnit() const;
    int GetBaseUnit() const;
    // CLvxException 2 unless 0 ≤ unit < number of units of the family.
    void CheckUnit(int unit) const;
    // Makes unit the display unit: precision and width follow the unit's shifts, the scale its
    // factor. Nothing when it already is the display unit.
    void SetUnit(int unit);
    const char* GetUnitName() const;

    // The value in the display unit.
    double GetValue() const;
    operator double() const { return GetValue(); }
    // The value in the given unit; the display unit does not change.
    double GetValueIn(int unit) const;
    // The stored value, in the base unit.
    double GetStoredValue() const { return *m_value; }

    // CLvxException 3 unless min − 1e-15 ≤ x ≤ max + 1e-15 (x in the base unit); symmetric also
    // accepts the mirror interval −max − 1e-15 ≤ x ≤ −min + 1e-15. NaN is refused.
    void CheckRange(double x, bool symmetric) const;
    // CheckRange of x given in unit (plain).
    void CheckValueIn(double x, int unit) const;
    void Validate() const;

    // Rounds x (display unit) to the displayed decimals (halves upward), converts it to the
    // base unit, checks it and stores it; a refused value leaves the old one.
    void SetValue(double x, bool symmetric = false);
    // The same in the given unit with a plain check; the display unit is restored afterwards
    // (it stays the given unit when the check fails).
    void SetValueIn(double x, int unit);
    CRealData& operator=(double x) {
        SetValue(x, false);
        return *this;
    }
    // Stores x (base unit) with every digit it has, after the range check: a value read from
    // a file, which the display's decimals must not round (a scaling coefficient of 1.4e-6
    // shown to six decimals would become 1e-6).
    void SetStoredValueExact(double x);

    // The display value as text: "%g" when general, else fixed-point cut (not rounded) to the
    // display precision. CLvxException 6 when precision and width are both negative, 5 when
    // the text would need more than 49 characters.
    const char* Format(bool general = false) const;
    // Format, one blank, the unit name.
    const char* FormatWithUnit(bool general = false) const;

    // Sets the value from text: a number in the display unit, or a number followed by the
    // name of a unit of the family (case-sensitive), which is then set in that unit and
    // becomes the display unit. CLvxException 1 for anything else.
    void Parse(const char* text, bool symmetric = false);
    // Parse for the wavelength (base unit nm): a bare number while the wavelength is shown in
    // "eV" (energyShown) and a number followed by "eV" are photon energies E, giving
    // lambda = 1239.85 / E nm.
    void ParseWavelength(const char* text, bool energyShown);
    // When the display unit is "eV": scale = 1239.85 / stored², so that the display shows the
    // photon energy of the stored wavelength.
    void UpdateEnergyScale();

    // The stored value, 8 bytes.
    void Write(CStorage* stream) const;
    void Read(CStorage* stream);

    const SRealFormat* GetFormat() const { return m_format; }

private:
    const SParamDesc& Desc() const;
    int Family() const;
    double RoundToPrecision(double x) const;
    // Rounds x at the current display precision, converts, checks, stores.
    void StoreDisplayValue(double x, bool symmetric);
    // SetValueIn with the choice of the range check.
    void SetValueInUnit(double x, int unit, bool symmetric);
    // Sets a photon energy E (display unit "eV"): scale E² / 1239.85, then SetValue(E).
    void SetEnergy(double energy);

    double* m_value = nullptr;
    SRealFormat* m_format = nullptr;
};
