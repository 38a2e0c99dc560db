// CXMLLoadException: the error of Vestrel's XML code.
//
// The input reader throws it for every refused input file, the result-file writer for its own
// failures. It carries a code into a fixed table of 50 messages; the messages of codes 44, 45
// and 46 name a layer or border number and that of code 48 a scanning parameter. A file that
// is not well-formed (code 4) also carries where the XML parser stopped and why. The catcher
// asks for the text and that detail. Thrown and caught by value.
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

    // Where the parser found the file not well-formed: "line L, column C: <the parser's
    // message>" (cut to 511 characters); empty for the other errors.
    void SetDetail(const char* detail);
    const char* GetDetail() const { return m_detail; }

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
    char m_detail[512];
};
