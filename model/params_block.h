// CParamsBlock: a block of described parameters.
//
// A block class derives from CParamsBlock, holds its parameters as members and hands the base
// a static description table; the base initialises, sizes, stores and reads the parameters by
// walking that table. The byte-stream form of a block is its parameters' forms one after
// another in table order, with nothing between them; a derived block appends whatever lies
// outside its table after that.
//
// Life cycle: constructed (nothing bound) → Init (bound, at their minima) → used, written and
// read any number of times → Release → Init again or destroyed. Write, Read and UpdateSizes
// need the initialised state (CLvxException 7 otherwise). Destroying a block that was not
// released frees everything its parameters hold.
//
// A block is neither copied nor moved: its parameters point at their own fields and at the
// block. Copy a block through its byte form (Write into a fresh CStorage, Read into another
// initialised block).
//
// Declaring a block:
//
//   class CTrigProfile : public CParamsBlock {
//   public:
//       CTrigProfile() : CParamsBlock(6, DescTable()) {}
//   private:
//       static const SParamDesc* DescTable(); // a function-local static constexpr table
//       CIntParam m_sineCount;
//       CRealBufParam m_sine;                 // sized by m_sineCount
//       ...
//   };
//
//   const SParamDesc* CTrigProfile::DescTable() {
//       static constexpr SParamDesc table[] = {
//           MakeParamDesc(InitIntType(AMOUNT_UNIT_PLAIN, 1, 10000, 5), InitScalarShape(),
//                         LVX_PARAM_OFFSET(CTrigProfile, m_sineCount), "max index of sine"),
//           MakeParamDesc(InitRealType(REAL_UNIT_PLAIN, -50, 50, 3, 13),
//                         InitArrayShape(InitMemberSizeSource(
//                             LVX_PARAM_OFFSET(CTrigProfile, m_sineCount))),
//                         LVX_PARAM_OFFSET(CTrigProfile, m_sine), "coefficients of ..."),
//           ...
//       };
//       return table;
//   }
#pragma once

#include "model/param.h"
#include "model/param_desc.h"

#include <memory>

class CStorage;

class CParamsBlock {
public:
    // count entries of table, which must outlive the block (tables are static).
    CParamsBlock(int count, const SParamDesc* table);
    virtual ~CParamsBlock();
    CParamsBlock(const CParamsBlock&) = delete;
    CParamsBlock& operator=(const CParamsBlock&) = delete;

    // Attaches and initialises every parameter in table order; returns the count.
    // CLvxException 7 when the block is already initialised or the parameter array cannot be
    // allocated; a parameter's own failure (code 0 for a table entry of the wrong kind)
    // propagates after the parameters initialised so far are released again, so the block
    // stays uninitialised.
    virtual int Init();
    // Releases every parameter in table order and forgets them; nothing when not initialised.
    virtual void Release();
    // Every parameter's byte form in table order; returns the count.
    virtual int Write(CStorage* stream);
    // Reads every parameter in table order (each array takes its length from its count member,
    // read earlier, just before its elements); returns the count. A failure leaves the
    // parameters before the failing one with their new values and the rest untouched; a count
    // or string length beyond the bytes present fails with CLvxException 1 before anything is
    // allocated for it.
    virtual int Read(CStorage* stream);
    // UpdateSize of every parameter in table order.
    virtual void UpdateSizes();

    // CLvxException 7 unless initialised.
    void CheckInitialized() const;
    bool IsInitialized() const { return m_params != nullptr; }

    int GetCount() const { return m_count; }
    const SParamDesc* GetDescTable() const { return m_table; }
    // The parameter of table entry i (initialised blocks only; CLvxException 3 outside the
    // table, 7 when not initialised).
    CParam* GetParam(int i) const;
    // The parameter object at a member offset of this block (used to bind count members).
    CParam* GetParamAt(int memberOffset);

private:
    std::unique_ptr<CParam*[]> m_params;
    const SParamDesc* m_table;
    int m_count;
};
