#include "model/real_data.h"

#include "common/number_text.h"
#include "model/lvx_exception.h"
#include "model/param_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// One buffer per operation, per thread: a text stays valid until the next call of the same
// operation on the same thread.
thread_local char t_formatBuffer[CRealData::kMaxText + 1];
thread_local char t_formatWithUnitBuffer[CRealData::kMaxText + 1];

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p))
        ++p;
    return p;
}

// The rest of a text without its trailing blanks.
std::string TrimmedRest(const char* p) {
    const char* e = p + std::strlen(p);
    while (e > p && IsBlank(e[-1]))
        --e;
    return std::string(p, e);
}

const char* CopyOut(char* buffer, const std::string& text) {
    if (static_cast<int>(text.size()) > CRealData::kMaxText)
        throw CLvxException(LVX_SMALL_BUFFER);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

} // namespace

// ---- SRealFormat

double SRealFormat::GetScale(int from, int to) const {
    return UnitScale(description->Family(), from, to);
}

int SRealFormat::PrecisionShift(int from, int to) const {
    return UnitPrecisionShift(description->Family(), from, to);
}

int SRealFormat::WidthShift(int from, int to) const {
    return UnitWidthShift(description->Family(), from, to);
}

// ---- units

const SParamDesc& CRealData::Desc() const {
    // A parameter that was never initialised has no description: its block was not set up.
    if (!m_format->description)
        throw CLvxException(LVX_REGISTRATION);
    return *m_format->description;
}

int CRealData::Family() const {
    return Desc().Family();
}

int CRealData::GetUnit() const {
    return m_format->currentUnit->GetIndex();
}

int CRealData::GetBaseUnit() const {
    return Desc().type.baseUnit.GetIndex();
}

void CRealData::CheckUnit(int unit) const {
    if (!IsValidUnit(Family(), unit))
        throw CLvxException(LVX_ILLEGAL_UNIT);
}

void CRealData::SetUnit(int unit) {
    if (unit == GetUnit())
        return;
    CheckUnit(unit);
    SRealFormat& f = *m_format;
    const int base = GetBaseUnit();
    // A unit whose values are 10^k times larger shows k decimals fewer in a field k wider
    // (the shifts of the unit table), so the displayed resolution stays the same.
    f.precision = Desc().type.precision - f.PrecisionShift(base, unit);
    f.width = Desc().type.width - f.WidthShift(base, unit);
    f.scale = f.GetScale(base, unit);
    f.currentUnit->SetIndex(unit);
}

const char* CRealData::GetUnitName() const {
    return ::GetUnitName(Family(), GetUnit());
}

// ---- values

double CRealData::GetValue() const {
    return *m_value * m_format->scale;
}

double CRealData::GetValueIn(int unit) const {
    return *m_value * m_format->GetScale(GetBaseUnit(), unit);
}

void CRealData::CheckRange(double x, bool symmetric) const {
    const SParamType& t = Desc().type;
    const double lo = t.minimum - kRangeTolerance;
    const double hi = t.maximum + kRangeTolerance;
    // Written so that a NaN fails every comparison and is refused.
    if (x >= lo && x <= hi)
        return;
    if (symmetric && x >= -t.maximum - kRangeTolerance && x <= -t.minimum + kRangeTolerance)
        return;
    throw CLvxException(LVX_OUT_OF_RANGE);
}

void CRealData::CheckValueIn(double x, int unit) const {
    CheckUnit(unit);
    CheckRange(x / m_format->GetScale(GetBaseUnit(), unit), false);
}

void CRealData::Validate() const {
    CheckRange(*m_value, false);
}

double CRealData::RoundToPrecision(double x) const {
    // r = floor(x·10^p + 0.5) / 10^p: the entered value rounded to the digits shown, halves
    // toward +infinity; a negative precision rounds to tens, hundreds, ...
    const double p = std::pow(10.0, m_format->precision);
    const double scaled = x * p;
    // A value so large that scaling overflows already has no digits below the precision; it
    // is kept as entered rather than turned into infinity.
    if (!std::isfinite(scaled) || p == 0)
        return x;
    return std::floor(scaled + 0.5) / p;
}

void CRealData::StoreDisplayValue(double x, bool symmetric) {
    const double stored = RoundToPrecision(x) / m_format->scale;
    CheckRange(stored, symmetric);
    *m_value = stored;
}

void CRealData::SetValue(double x, bool symmetric) {
    StoreDisplayValue(x, symmetric);
}

void CRealData::SetValueInUnit(double x, int unit, bool symmetric) {
    const int shown = GetUnit();
    SetUnit(unit);
    StoreDisplayValue(x, symmetric);
    SetUnit(shown);
}

void CRealData::SetValueIn(double x, int unit) {
    SetValueInUnit(x, unit, false);
}

void CRealData::SetStoredValueExact(double x) {
    CheckRange(x, false);
    *m_value = x;
}

// ---- text

const char* CRealData::Format(bool general) const {
    const SRealFormat& f = *m_format;
    if (f.precision < 0 && f.width < 0)
        throw CLvxException(LVX_SYSTEM_ERROR);
    const double v = GetValue();
    if (general)
        return CopyOut(t_formatBuffer, FormatGeneralC(v));
    // "%W.Qf" with one decimal more than the precision; the extra digit is then cut off, so
    // the value shows truncated, not rounded, to the precision (2.55 at precision 1 is 2.5).
    const int q = std::max(f.precision, 0) + 1;
    const int w = std::max(f.width, 0);
    std::string text = FormatFixedC(v, q);
    // The field would be padded to w characters: that is the room the text needs.
    if (std::max(static_cast<int>(text.size()), w) > kMaxText)
        throw CLvxException(LVX_SMALL_BUFFER);
    if (!text.empty() && text.back() >= '0' && text.back() <= '9') {
        text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    // The padding is leading blanks, which the result skips anyway.
    return CopyOut(t_formatBuffer, text);
}

const char* CRealData::FormatWithUnit(bool general) const {
    std::string text = Format(general);
    text += ' ';
    text += GetUnitName();
    return CopyOut(t_formatWithUnitBuffer, text);
}

void CRealData::Parse(const char* text, bool symmetric) {
    if (!text)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    const char* end = nullptr;
    const double number = ParseNumberC(text, &end);
    const char* rest = SkipBlanks(end);
    if (*rest == '\0') {
        SetValue(number, symmetric);
        return;
    }
    const std::string name = TrimmedRest(rest);
    const SUnitFamily& family = GetUnitFamily(Family());
    for (int u = 0; u < family.count; ++u) {
        if (name == family.units[u].name) {
            // The typed unit becomes the display unit, even when the value is refused.
            SetValueInUnit(number, u, symmetric);
            SetUnit(u);
            return;
        }
    }
    throw CLvxException(LVX_ILLEGAL_FORMAT);
}

void CRealData::SetEnergy(double energy) {
    // Shown as an energy E = 1239.85 / lambda, the display "scale" of a wavelength lambda
    // near the entered value is E / lambda = E² / 1239.85; storing E / scale then gives
    // lambda = 1239.85 · r / E², r being E rounded to the digits shown.
    const double previous = m_format->scale;
    m_format->scale = energy * energy / kElectronVoltNanometre;
    try {
        StoreDisplayValue(energy, false);
    } catch (...) {
        // The refused energy must not leave a scale that belongs to no stored value.
        m_format->scale = previous;
        throw;
    }
}

void CRealData::ParseWavelength(const char* text, bool energyShown) {
    if (!text)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    const char* end = nullptr;
    const double number = ParseNumberC(text, &end);
    const char* rest = SkipBlanks(end);
    if (*rest == '\0') {
        if (energyShown)
            SetEnergy(number);
        else
            SetValue(number, false);
        return;
    }
    const std::string name = TrimmedRest(rest);
    const SUnitFamily& family = GetUnitFamily(Family());
    for (int u = 0; u < family.count; ++u) {
        if (name != family.units[u].name)
            continue;
        if (Family() == UNIT_FAMILY_LENGTH && u == LENGTH_UNIT_EV) {
            SetUnit(u);
            try {
                SetEnergy(number);
            } catch (...) {
                // The display is "eV" now: show the energy of the wavelength that stays.
                UpdateEnergyScale();
                throw;
            }
        } else {
            SetValueInUnit(number, u, false);
            SetUnit(u);
        }
        return;
    }
    throw CLvxException(LVX_ILLEGAL_FORMAT);
}

void CRealData::UpdateEnergyScale() {
    if (Family() != UNIT_FAMILY_LENGTH || GetUnit() != LENGTH_UNIT_EV)
        return;
    // E = 1239.85 / lambda = lambda · (1239.85 / lambda²).
    m_format->scale = kElectronVoltNanometre / (*m_value * *m_value);
}

// ---- byte form

void CRealData::Write(CStorage* stream) const {
    ParamWriteDouble(stream, *m_value);
}

void CRealData::Read(CStorage* stream) {
    ParamReadDouble(stream, *m_value);
}
