#include "reports/xml_document.h"

#include "common/failure_origin.h"
#include "common/source_location.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace {

// The encoding of every file the suite writes.
constexpr const char* kFileEncoding = "Windows-1251";

// Parser options: no network access, no external entities or DTDs loaded, no messages on the
// terminal (a refused file is reported by the caller).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
    });
}

// The first error libxml2 raises while parsing one text; later ones are dropped.
struct SFirstError {
    bool seen = false;
    CXmlDocument::SParseError error;
};

// The structured error handler of a parser context whose _private is an SFirstError.
void KeepFirstError(void* userData, xmlErrorPtr error) {
    auto* context = static_cast<xmlParserCtxtPtr>(userData);
    if (context == nullptr || context->_private == nullptr || error == nullptr)
        return;
    auto* first = static_cast<SFirstError*>(context->_private);
    if (first->seen || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->error.line = error->line;
    first->error.column = error->int2;
    std::string& message = first->error.message;
    message = error->message != nullptr ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
}

const xmlChar* X(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

const char* C(const xmlChar* s) {
    return reinterpret_cast<const char*>(s);
}

bool IsBlank(const xmlChar* s) {
    if (s == nullptr)
        return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

std::string Cp1251ToUtf8(const char* text) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    const size_t length = std::strlen(text);
    // A Windows-1251 character takes at most 3 bytes in UTF-8.
    std::string out(length * 3 + 1, '\0');
    char* in = const_cast<char*>(text);
    size_t inLeft = length;
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        return std::string();
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

std::string ToDocumentText(const char* text) {
    if (text == nullptr)
        return std::string();
    const int length = static_cast<int>(std::strlen(text));
    if (xmlCheckUTF8(X(text)) || length == 0)
        return std::string(text, static_cast<size_t>(length));
    return Cp1251ToUtf8(text);
}

// ---- CXmlNode

bool CXmlNode::IsElement() const {
    return m_node != nullptr && m_node->type == XML_ELEMENT_NODE;
}

const char* CXmlNode::GetBaseName() const {
    return IsElement() ? C(m_node->name) : nullptr;
}

bool CXmlNode::HasBaseName(const char* name, bool ignoreCase) const {
    if (!IsElement() || name == nullptr)
        return false;
    return ignoreCase ? xmlStrcasecmp(m_node->name, X(name)) == 0
                      : xmlStrcmp(m_node->name, X(name)) == 0;
}

CXmlNode CXmlNode::GetFirstChild() const {
    return CXmlNode(m_node ? m_node->children : nullptr);
}

CXmlNode CXmlNode::GetNextSibling() const {
    return CXmlNode(m_node ? m_node->next : nullptr);
}

int CXmlNode::GetChildCount() const {
    int n = 0;
    for (xmlNode* c = m_node ? m_node->children : nullptr; c; c = c->next)
        ++n;
    return n;
}

CXmlNode CXmlNode::FindChild(const char* name) const {
    if (m_node == nullptr || name == nullptr)
        return CXmlNode();
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcasecmp(c->name, X(name)) == 0)
            return CXmlNode(c);
    return CXmlNode();
}

namespace {

xmlAttr* FindAttribute(xmlNode* node, const char* name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || name == nullptr)
        return nullptr;
    for (xmlAttr* a = node->properties; a; a = a->next)
        if (xmlStrcmp(a->name, X(name)) == 0)
            return a;
    return nullptr;
}

} // namespace

bool CXmlNode::GetAttribute(const char* name, std::string& value) const {
    xmlAttr* a = FindAttribute(m_node, name);
    if (a == nullptr)
        return false;
    xmlNode* t = a->children;
    if (t == nullptr) {
        value.clear();
    } else if (t->next == nullptr && t->type == XML_TEXT_NODE) {
        // The usual case, one text node: no copy through the library's allocator.
        value.assign(t->content ? C(t->content) : "");
    } else {
        xmlChar* s = xmlNodeListGetString(m_node->doc, t, 1);
        value.assign(s ? C(s) : "");
        xmlFree(s);
    }
    return true;
}

bool CXmlNode::HasAttribute(const char* name) const {
    return FindAttribute(m_node, name) != nullptr;
}

std::string CXmlNode::GetText() const {
    if (m_node == nullptr)
        return std::string();
    xmlNode* t = m_node->children;
    if (t != nullptr && t->next == nullptr && t->type == XML_TEXT_NODE)
        return std::string(t->content ? C(t->content) : "");
    xmlChar* s = xmlNodeGetContent(m_node);
    std::string out(s ? C(s) : "");
    xmlFree(s);
    return out;
}

CXmlNode CXmlNode::AppendElement(const char* name) {
    if (!IsElement() || name == nullptr)
        return CXmlNode();
    xmlNode* e = xmlNewDocNode(m_node->doc, nullptr, X(name), nullptr);
    if (e == nullptr)
        return CXmlNode();
    if (xmlAddChild(m_node, e) == nullptr) {
        xmlFreeNode(e);
        return CXmlNode();
    }
    return CXmlNode(e);
}

bool CXmlNode::SetAttribute(const char* name, const char* value) {
    if (!IsElement() || name == nullptr)
        return false;
    const std::string text = ToDocumentText(value);
    // xmlNewProp keeps the value as plain text and appends the attribute after the others.
    return xmlNewProp(m_node, X(name), X(text.c_str())) != nullptr;
}

bool CXmlNode::SetText(const char* text) {
    if (!IsElement())
        return false;
    const std::string t = ToDocumentText(text);
    if (t.empty())
        return true;
    xmlNode* n = xmlNewDocText(m_node->doc, X(t.c_str()));
    if (n == nullptr)
        return false;
    if (xmlAddChild(m_node, n) == nullptr) {
        xmlFreeNode(n);
        return false;
    }
    return true;
}

bool CXmlNode::AppendComment(const char* text) {
    if (!IsElement())
        return false;
    const std::string t = ToDocumentText(text);
    xmlNode* n = xmlNewDocComment(m_node->doc, X(t.c_str()));
    if (n == nullptr)
        return false;
    if (xmlAddChild(m_node, n) == nullptr) {
        xmlFreeNode(n);
        return false;
    }
    return true;
}

// ---- CXmlDocument

CXmlDocument::CXmlDocument() {
    InitLibrary();
}

CXmlDocument::~CXmlDocument() {
    Reset(nullptr);
}

void CXmlDocument::Reset(_xmlDoc* doc) {
    if (m_doc != nullptr)
        xmlFreeDoc(m_doc);
    m_doc = doc;
}

void CXmlDocument::DropBlankText(_xmlNode* root) {
    // Depth first without recursion: a deep file must not exhaust the stack.
    std::vector<xmlNode*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        xmlNode* c = node->children;
        while (c != nullptr) {
            xmlNode* next = c->next;
            if (c->type == XML_TEXT_NODE && IsBlank(c->content)) {
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                pending.push_back(c);
            }
            c = next;
        }
    }
}

CXmlDocument::LoadResult CXmlDocument::LoadFromMemory(const char* text, size_t size) {
    Reset(nullptr);
    m_parseError = SParseError();
    if (text == nullptr || size > static_cast<size_t>(INT_MAX))
        return kNotParsed;
    InitLibrary();
    // A parser context of its own, whose error handler keeps the first error of this text and
    // keeps every error off the terminal: its line and column tell the user where the file
    // went wrong (the parser goes on after the first and often ends on a mere consequence of
    // it, "Premature end of data").
    const std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(),
                                                                             xmlFreeParserCtxt);
    if (!context)
        return kNotParsed;
    SFirstError first;
    context->_private = &first;
    context->sax->serror = KeepFirstError;
    xmlDoc* doc = xmlCtxtReadMemory(context.get(), text, static_cast<int>(size), nullptr, nullptr,
                                    kParseOptions);
    if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) {
        if (doc != nullptr)
            xmlFreeDoc(doc);
        if (first.seen) {
            m_parseError = first.error;
        } else {
            m_parseError.message = "no root element";
        }
        return kNotParsed;
    }
    DropBlankText(reinterpret_cast<xmlNode*>(doc));
    Reset(doc);
    return kLoaded;
}

CXmlDocument::LoadResult CXmlDocument::Load(const char* path) {
    Reset(nullptr);
    m_parseError = SParseError();
    if (path == nullptr || *path == '\0')
        return kNotOpened;
    std::string bytes;
    switch (platform::ReadWholeFile(path, static_cast<size_t>(INT_MAX), &bytes)) {
    case platform::WholeFileRead::Read:
        break;
    case platform::WholeFileRead::TooLarge:
        return kNotParsed;
    case platform::WholeFileRead::NotOpened:
    case platform::WholeFileRead::Failed:
        return kNotOpened;
    }
    const LoadResult result = LoadFromMemory(bytes.data(), bytes.size());
    if (result == kNotParsed)
        LogFailureOrigin("The XML file \"" + std::string(path) + "\" is not well-formed: line " +
                             std::to_string(m_parseError.line) + ", column " +
                             std::to_string(m_parseError.column) + ": " + m_parseError.message,
                         CSourceLocation::current());
    return result;
}

CXmlNode CXmlDocument::CreateRoot(const char* name) {
    if (name == nullptr)
        return CXmlNode();
    xmlDoc* doc = xmlNewDoc(X("1.0"));
    if (doc == nullptr)
        return CXmlNode();
    xmlNode* root = xmlNewDocNode(doc, nullptr, X(name), nullptr);
    if (root == nullptr) {
        xmlFreeDoc(doc);
        return CXmlNode();
    }
    xmlDocSetRootElement(doc, root);
    Reset(doc);
    return CXmlNode(root);
}

CXmlNode CXmlDocument::GetRoot() const {
    return CXmlNode(m_doc ? xmlDocGetRootElement(m_doc) : nullptr);
}

CXmlNode CXmlDocument::SelectSingleNode(const char* path) const {
    if (m_doc == nullptr || path == nullptr || *path == '\0')
        return CXmlNode();
    std::vector<std::string> steps;
    for (const char* p = path;;) {
        const char* slash = std::strchr(p, '/');
        steps.emplace_back(p, slash ? static_cast<size_t>(slash - p) : std::strlen(p));
        if (slash == nullptr)
            break;
        p = slash + 1;
    }
    // Depth first over the matching elements of each step, in document order: the first
    // element reached through the whole path is the first match in document order.
    struct Frame {
        xmlNode* next; // the next child to look at on this level
        size_t step;
    };
    std::vector<Frame> stack{{reinterpret_cast<xmlNode*>(m_doc)->children, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        xmlNode* c = f.next;
        while (c != nullptr &&
               !(c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, X(steps[f.step].c_str())) == 0))
            c = c->next;
        if (c == nullptr) {
            stack.pop_back();
            continue;
        }
        f.next = c->next;
        if (f.step + 1 == steps.size())
            return CXmlNode(c);
        stack.push_back({c->children, f.step + 1});
    }
    return CXmlNode();
}

namespace {

// Where an indented save writes: a file descriptor, and the first error a write met.
struct SXmlFdSink {
    int fd;
    int error;
};

int WriteToSink(void* context, const char* buffer, int length) {
    auto* sink = static_cast<SXmlFdSink*>(context);
    if (sink->error != 0)
        return -1;
    for (int done = 0; done < length;) {
        const ssize_t n = ::write(sink->fd, buffer + done, static_cast<size_t>(length - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sink->error = errno;
            return -1;
        }
        done += static_cast<int>(n);
    }
    return length;
}

} // namespace

bool CXmlDocument::SaveIndented(const char* path) const {
    if (m_doc == nullptr || path == nullptr || *path == '\0')
        return false;
    return platform::WriteWholeFile(
        path,
        [this](int fd, const std::string&) {
            // The bytes go out through a sink of our own that keeps the first write error:
            // libxml2 prints a failed write ("File too large", a full disk) but its save and
            // close calls still report success, and the cut file then replaced the old one.
            SXmlFdSink sink{fd, 0};
            xmlSaveCtxtPtr save =
                xmlSaveToIO(WriteToSink, nullptr, &sink, kFileEncoding, XML_SAVE_FORMAT);
            if (save == nullptr)
                return ENOMEM;
            bool ok = xmlSaveDoc(save, m_doc) >= 0;
            if (xmlSaveClose(save) < 0)
                ok = false;
            if (sink.error != 0)
                return sink.error;
            return ok ? 0 : EIO;
        },
        true);
}

std::string CXmlDocument::SaveToString() const {
    if (m_doc == nullptr)
        return std::string();
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_doc, &mem, &size, kFileEncoding, 1);
    std::string out(mem ? C(mem) : "", mem ? static_cast<size_t>(size) : 0);
    xmlFree(mem);
    return out;
}
