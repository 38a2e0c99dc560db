// CXMLLoadException: the error of Vestrel's XML code.
//
// The input reader throws it for every refused input file, the result-file writer for its own
// failures. It carries a code into a fixed table of 50 messages; the messages of codes 44, 45
// and 46 name a layer or border number and that of code 48 a scanning parameter. The catcher
// only asks for the text. Thrown and caught by value.
#pragma once

class CXMLLoadException {
public:
    static constexpr int kMessageCount = 50;

    // The file cannot be read, or is no well-formed XML document.
    static constexpr int kNotLoaded = 3;
    static constexpr int kNotParsed = 4;
    // Codes with a number in their text.
    static constexpr int kLayerError = 44;
    static constexpr int kBorderError = 45;
    static constexpr int kSectionsError = 46;
    // The code whose text names a scanning parameter.
    static constexpr int kScanParameterError = 48;

    // Every code but 48; number is the layer or border number, -1 where none applies.
    CXMLLoadException(int code, int number);
    // Code 48 with the scanning parameter's name (cut to 511 characters). The number is -1.
    CXMLLoadException(int code, const char* name);
    ~CXMLLoadException() = default;

    // The message: the table text, with the number (codes 44, 45, 46) or the name (code 48)
    // in place of its "%s". Valid as long as the object and until the next call.
    const char* GetErrorText() const;

    int GetCode() const { return m_code; }
    int GetNumber() const { return m_number; }
    void SetCode(int code) { m_code = code; }
    void SetNumber(int number) { m_number = number; }

    // The table text of a code; null outside 0 ... 49.
    static const char* GetMessageTemplate(int code);

private:
    int m_code;
    int m_number;
    mutable char m_text[1024];
    char m_name[512];
};
