// CXmlDocument and CXmlNode: the XML document tree through which the suite builds and parses
// its XML files (the input file with the root "Grating", the result file with the root
// "Solved_task"), on libxml2.
//
// Texts. The program's 8-bit texts are UTF-8 (the locale of the system); libxml2 keeps the tree
// in UTF-8 too, so names and values pass unchanged. Files are written in Windows-1251, the
// encoding every reader of these files expects; a character that Windows-1251 cannot hold is
// written as a character reference, so no text is lost. Files are read in whatever encoding
// their declaration names (UTF-8 without one). A text handed to the tree that is not valid
// UTF-8 comes from an older Windows-1251 source (a stored name): it is taken as Windows-1251.
//
// Parsing keeps every node of the file as a child, comments, processing instructions and
// entity references included, except text nodes made only of blanks, tabs and line ends, the
// indentation of the file. The readers count children ("every child of Points must be a
// point"), and indentation must not count while a comment does.
//
// Building: elements are appended in order, attributes keep the order in which they are set.
// Saving writes the tree indented, into a temporary file beside the target that replaces the
// target only once it is complete.
//
// A CXmlNode is a non-owning handle into its document; it is valid while the document lives
// and the node is not removed. Nothing here throws: failures are reported by results.
//
//   CXmlDocument doc;
//   CXmlNode root = doc.CreateRoot("Grating");
//   CXmlNode area = root.AppendElement("Grating_working_area");
//   area.SetAttribute("Type_of_grating_working_area", "plane");
//   doc.SaveIndented("/tmp/problem.xml");
#pragma once

#include <string>

struct _xmlDoc;
struct _xmlNode;

class CXmlNode {
public:
    CXmlNode() = default;
    explicit CXmlNode(_xmlNode* node) : m_node(node) {}

    bool IsNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool IsElement() const;

    // The local name of an element (without a namespace prefix); null for every other node:
    // text, comments and processing instructions have no base name.
    const char* GetBaseName() const;
    // True for an element whose base name equals name, exactly or without regard to ASCII case.
    bool HasBaseName(const char* name, bool ignoreCase) const;

    // Children in document order; null at the end.
    CXmlNode GetFirstChild() const;
    CXmlNode GetNextSibling() const;
    // Number of child nodes of every kind.
    int GetChildCount() const;
    // The first child element whose base name equals name without regard to case.
    CXmlNode FindChild(const char* name) const;

    // The value of the attribute with exactly this name; false when there is none.
    bool GetAttribute(const char* name, std::string& value) const;
    bool HasAttribute(const char* name) const;
    // The text of the node: the concatenated text of all its descendants.
    std::string GetText() const;

    // Building. Each returns false (or a null node) when the node is not an element or memory
    // runs out.
    CXmlNode AppendElement(const char* name);
    bool SetAttribute(const char* name, const char* value);
    bool SetAttribute(const char* name, const std::string& value) {
        return SetAttribute(name, value.c_str());
    }
    // Appends the text as a text node (markup characters are escaped when the file is saved).
    bool SetText(const char* text);
    bool SetText(const std::string& text) { return SetText(text.c_str()); }
    bool AppendComment(const char* text);

    _xmlNode* Get() const { return m_node; }

private:
    _xmlNode* m_node = nullptr;
};

class CXmlDocument {
public:
    enum LoadResult {
        kLoaded = 0,
        kNotOpened, // the file cannot be opened or read
        kNotParsed, // the file was read but is not a well-formed XML document
    };

    // Where the last load found its text not well-formed, as libxml2 reports it: the line and
    // column (from 1; 0 when unknown) and the parser's message. Empty after a good load.
    struct SParseError {
        int line = 0;
        int column = 0;
        std::string message;
    };

    // An empty document (no root yet).
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Replaces the tree by the file's. On failure the document is left empty; a file that is
    // not well-formed is also written to the diagnostic log with its name, line and column.
    LoadResult Load(const char* path);
    // The same from text in memory (the encoding from its declaration, UTF-8 without one).
    LoadResult LoadFromMemory(const char* text, size_t size);

    const SParseError& GetParseError() const { return m_parseError; }

    // Makes a new root element (replacing any tree); null on failure.
    CXmlNode CreateRoot(const char* name);
    CXmlNode GetRoot() const;

    // The first element in document order reached by an exact, case-sensitive path of element
    // names from the document ("Grating/Solver_optimizing"); null when there is none.
    CXmlNode SelectSingleNode(const char* path) const;

    // Writes the tree indented, encoded in Windows-1251, to path; true when the file is
    // complete. The target is replaced only by a complete file; a failure leaves it untouched.
    bool SaveIndented(const char* path) const;
    // The indented Windows-1251 form as bytes; empty on failure.
    std::string SaveToString() const;

private:
    void Reset(_xmlDoc* doc);
    // Removes the indentation text nodes of a parsed tree.
    static void DropBlankText(_xmlNode* node);

    _xmlDoc* m_doc = nullptr;
    SParseError m_parseError;
};

// Valid UTF-8 unchanged; any other byte string converted from Windows-1251 to UTF-8.
std::string ToDocumentText(const char* text);
