// CParam: the abstract base of every described parameter.
//
// A parameter is a member of its block, bound by the block's Init to one entry of the block's
// description table (CParam::Attach), then initialised. The block stores, reads, sizes and
// validates its parameters only through the virtual operations below; the concrete kinds are
// in scalar_params.h and buffer_params.h.
//
// The CParam base is the first base of every kind, so the object at a table entry's member
// offset is also its CParam. Parameters hold pointers to their own fields and to their block:
// they are neither copied nor moved.
#pragma once

class CParamsBlock;
class CStorage;
struct SParamDesc;

class CParam {
public:
    CParam() = default;
    virtual ~CParam() = default;
    CParam(const CParam&) = delete;
    CParam& operator=(const CParam&) = delete;

    // Binds to the description (CLvxException 0 for a description of another kind) and sets
    // the initial value: the range minimum, the base unit, no text, no array elements.
    virtual void Init() = 0;
    // Frees what Init and later use acquired; Init may follow again. Safe on a parameter whose
    // Init failed part-way.
    virtual void Release() = 0;
    // Range check of the stored value(s): CLvxException 3.
    virtual void Validate() const = 0;
    // Brings an array's length in line with its count member; nothing for scalars.
    virtual void UpdateSize() {}
    // The parameter's byte form, little-endian (arrays resize first).
    virtual void Write(CStorage* stream) = 0;
    // Reads the byte form; values are stored as read, without a range check. An array first
    // takes its length from its count member, after checking it against the bytes present.
    virtual void Read(CStorage* stream) = 0;

    void Attach(CParamsBlock* owner, const SParamDesc* desc) {
        m_owner = owner;
        m_desc = desc;
    }
    const SParamDesc* GetDesc() const { return m_desc; }
    CParamsBlock* GetOwner() const { return m_owner; }

protected:
    const SParamDesc* m_desc = nullptr;
    CParamsBlock* m_owner = nullptr;
};
