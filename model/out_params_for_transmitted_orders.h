// COutParamsForTransmittedOrders: the orders transmitted into the last medium, for one step.
//
// For the orders firstOrder … lastOrder (entry k for order firstOrder + k) it holds the
// efficiency, the TE and TM efficiency, the polar angle in degrees and an existence flag, and,
// when the record holds a single polarization, the phase in degrees and the amplitude. The
// solver fills it; the reports, result tables and graphs read it.
//
// Stream form (little-endian, no padding), count = lastOrder − firstOrder + 1:
//   allocated u8 (0 ends the record)
//   firstOrder i32, lastOrder i32, bothPolarizations u8
//   efficiency, efficiencyTE, efficiencyTM: count f64 each
//   phase, amplitude: count f64 each, only when bothPolarizations is 0
//   polarAngle: count f64; exists: count i32; reserved u8
// so 1 byte empty, 36·count + 11 bytes with both polarizations, 52·count + 11 with one.
#pragma once

#include <cstdint>
#include <vector>

class CStorage;

class COutParamsForTransmittedOrders {
public:
    // Empty: orders 0 … −1, all flags 0, no arrays.
    COutParamsForTransmittedOrders() = default;
    virtual ~COutParamsForTransmittedOrders();
    // Copies are deep.
    COutParamsForTransmittedOrders(const COutParamsForTransmittedOrders&) = default;
    COutParamsForTransmittedOrders& operator=(const COutParamsForTransmittedOrders&) = default;

    // Fresh arrays for the orders first … last, every order marked existing and every value 0;
    // phase and amplitude only when not both. Frees the record and returns false when
    // last < first. CLvxException 6 without memory (the record is then empty).
    bool Allocate(int first, int last, bool both);
    // Frees the arrays; then not allocated, orders 0 … −1, reserved 0. The polarization mode
    // stays. Always true.
    bool Free();

    bool IsAllocated() const { return m_allocated != 0; }
    bool IsBothPolarizations() const { return m_bothPolarizations != 0; }
    int GetFirstOrder() const { return m_firstOrder; }
    int GetLastOrder() const { return m_lastOrder; }
    bool IsInRange(int order) const { return m_firstOrder <= order && order <= m_lastOrder; }

    // The entry of an order, 0.0 outside the range; phase and amplitude also 0.0 when both
    // polarizations are stored.
    double GetEfficiency(int order) const;
    double GetEfficiencyTE(int order) const;
    double GetEfficiencyTM(int order) const;
    double GetPolarAngle(int order) const;
    double GetPhase(int order) const;
    double GetAmplitude(int order) const;
    // The existence flag of an order (1 existing; the solver stores 2 for an order beyond
    // grazing), 0 outside the range.
    int Exists(int order) const;

    // The solver's setters: false, nothing stored, for an order outside the range; phase and
    // amplitude are refused too when both polarizations are stored.
    bool SetEfficiency(int order, double value);
    bool SetEfficiencyTE(int order, double value);
    bool SetEfficiencyTM(int order, double value);
    bool SetPolarAngle(int order, double value);
    bool SetPhase(int order, double value);
    bool SetAmplitude(int order, double value);
    bool SetExists(int order, int value);

    // The stored range narrowed to the orders that exist: from firstOrder upwards and from
    // lastOrder downwards past the orders whose flag is 0 (orders outside the range count as
    // not existing, so the walk ends at 10000 and −10000). True with the narrowed range; false
    // with first 0 and last −1 when nothing is allocated or no order exists.
    bool GetExistingRange(int* first, int* last) const;

    // The stream form above; each returns the byte count of its last stream call.
    int Store(CStorage* stream) const;
    // Free, then the stream form. A record whose arrays the stream does not hold, or whose
    // first or last order lies outside −10000 … 10000, fails with CLvxException 1 before
    // anything is allocated, and stays empty.
    int Load(CStorage* stream);

private:
    // Index of an order into the arrays, or −1 outside the range.
    int64_t Slot(int order) const;
    static double ValueAt(const std::vector<double>& values, int64_t slot);

    int32_t m_firstOrder = 0;
    int32_t m_lastOrder = -1;
    uint8_t m_allocated = 0;
    uint8_t m_bothPolarizations = 0;
    uint8_t m_reserved = 0; // stored and read with the record; nothing else gives it a value
    std::vector<double> m_efficiency;
    std::vector<double> m_efficiencyTE;
    std::vector<double> m_efficiencyTM;
    std::vector<double> m_polarAngle;
    std::vector<double> m_phase;     // single polarization only
    std::vector<double> m_amplitude; // single polarization only
    std::vector<int32_t> m_exists;
};
