// Value views of integer, enumerated and string parameters.
//
// A view points at a value that a parameter owns and at the parameter's unit state; it owns
// nothing and may be copied freely. The scalar parameter kinds are their own views (a second
// base class), the enumeration array builds one per element. Their unit never changes: it is
// the base unit of the description, a label only.
#pragma once

#include "model/param_desc.h"

#include <cstdint>

class CStorage;

// Unit state of integer, enumerated and string parameters.
struct SParamInfo {
    const SParamDesc* description = nullptr;
    CUnitId* currentUnit = nullptr; // set to the base unit at Init
};

class CIntData {
public:
    CIntData() = default;
    CIntData(int32_t* value, SParamInfo* info) : m_value(value), m_info(info) {}

    // CLvxException 3 outside the description's inclusive range.
    void CheckRange(int64_t value) const;
    void Validate() const;
    // Checks, then stores; a refused value leaves the old one.
    void SetValue(int value);
    int GetValue() const { return *m_value; }
    operator int() const { return *m_value; }
    void Clear() { SetValue(0); }
    void Increment();
    void Decrement();

    // A decimal integer, leading white space and a sign allowed, followed by nothing but
    // blanks; an empty or blank text is 0. CLvxException 1 for other text, 3 out of range.
    void Parse(const char* text);
    // The value as decimal text in a per-thread buffer of 50 characters, valid until the next
    // call on the same thread.
    const char* Format() const;

    void Write(CStorage* stream) const;
    void Read(CStorage* stream);

protected:
    int32_t* m_value = nullptr;
    SParamInfo* m_info = nullptr;
};

class CEnumData {
public:
    CEnumData() = default;
    CEnumData(int32_t* value, SParamInfo* info) : m_value(value), m_info(info) {}

    // Points the view at another value (element iteration).
    void SetPtr(int32_t* value) { m_value = value; }

    int GetValue() const { return *m_value; }
    operator int() const { return *m_value; }
    // CLvxException 3 outside the description's inclusive range.
    void CheckRange(int64_t value) const;
    void Validate() const;
    void SetValue(int value);
    CEnumData& operator=(int value) {
        SetValue(value);
        return *this;
    }

    void Write(CStorage* stream) const;
    void Read(CStorage* stream);

protected:
    int32_t* m_value = nullptr;
    SParamInfo* m_info = nullptr;
};

// A string value: a heap copy with its terminator owned by the parameter, or null when no text
// was ever set, and its length without the terminator.
class CStrData {
public:
    CStrData() = default;
    CStrData(char** text, int32_t* length, SParamInfo* info)
        : m_text(text), m_length(length), m_info(info) {}

    // Copies text (null clears it). CLvxException 6 without memory; the old text then stays.
    void SetString(const char* text);
    // The text, or null when none is set.
    const char* GetString() const { return *m_text; }
    operator const char*() const { return *m_text; }
    int GetLength() const { return *m_length; }
    // Replaces the text by a buffer of n characters plus terminator (zero-filled); the length
    // becomes n. CLvxException 6 without memory or for n < 0.
    void Allocate(int n);
    // Frees the text; the length becomes 0.
    void Free();
    void Validate() const {}

    // A 32-bit length without terminator, then the characters.
    void Write(CStorage* stream) const;
    // Reads that form back. A length of 0 leaves no text; a negative one (a damaged stream)
    // leaves no text and reads nothing further; a length beyond the bytes present fails with
    // CLvxException 1 before anything is allocated, the text staying as it was.
    void Read(CStorage* stream);

protected:
    char** m_text = nullptr;
    int32_t* m_length = nullptr;
    SParamInfo* m_info = nullptr;
};
