// The scalar parameter kinds: each is a CParam and, by a second base, its own value view.
//
//   CRealParam  description kind 0 (real)         8 bytes in the stream
//   CIntParam   description kind 1 (integer)      4 bytes
//   CEnumParam  description kind 2 (enumeration)  4 bytes
//   CStrParam   description kind 3 (string)       32-bit length, then the characters
//
// Init binds the description (CLvxException 0 for another kind or an array description) and
// sets the range minimum (no text for strings) with the base unit as display unit. The value
// is read and set through the inherited view; every set is range-checked, reading a stream is
// not. CParam is the first base, so the object at a table entry's member offset is its CParam.
#pragma once

#include "model/param.h"
#include "model/real_data.h"
#include "model/value_views.h"

class CRealParam : public CParam, public CRealData {
public:
    CRealParam();
    ~CRealParam() override = default;

    void Init() override;
    void Release() override {}
    void Validate() const override { CRealData::Validate(); }
    void Write(CStorage* stream) override { CRealData::Write(stream); }
    void Read(CStorage* stream) override { CRealData::Read(stream); }

    CRealParam& operator=(double x) {
        SetValue(x, false);
        return *this;
    }

private:
    SRealFormat m_format;
    CUnitId m_unit;
    double m_value = 0;
};

class CIntParam : public CParam, public CIntData {
public:
    CIntParam();
    ~CIntParam() override = default;

    void Init() override;
    void Release() override {}
    void Validate() const override { CIntData::Validate(); }
    void Write(CStorage* stream) override { CIntData::Write(stream); }
    void Read(CStorage* stream) override { CIntData::Read(stream); }

    CIntParam& operator=(int x) {
        SetValue(x);
        return *this;
    }

private:
    friend class CBufferSize; // puts a count back in line with its array after a refused read

    SParamInfo m_info;
    CUnitId m_unit;
    int32_t m_value = 0;
};

class CEnumParam : public CParam, public CEnumData {
public:
    CEnumParam();
    ~CEnumParam() override = default;

    void Init() override;
    void Release() override {}
    void Validate() const override { CEnumData::Validate(); }
    void Write(CStorage* stream) override { CEnumData::Write(stream); }
    void Read(CStorage* stream) override { CEnumData::Read(stream); }

    CEnumParam& operator=(int x) {
        SetValue(x);
        return *this;
    }

private:
    SParamInfo m_info;
    CUnitId m_unit;
    int32_t m_value = 0;
};

class CStrParam : public CParam, public CStrData {
public:
    CStrParam();
    // Frees the text.
    ~CStrParam() override;

    void Init() override;
    // Frees the text; the length becomes 0.
    void Release() override { Free(); }
    void Validate() const override { CStrData::Validate(); }
    void Write(CStorage* stream) override { CStrData::Write(stream); }
    void Read(CStorage* stream) override { CStrData::Read(stream); }

private:
    SParamInfo m_info;
    CUnitId m_unit;
    char* m_text = nullptr; // owned heap copy with terminator, or null
    int32_t m_length = 0;
};
