// A FILE* that collects what a text report writes, for comparing it with the expected lines.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

class CTextCapture {
public:
    CTextCapture() : m_file(open_memstream(&m_buffer, &m_size)) {}
    ~CTextCapture() {
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    CTextCapture(const CTextCapture&) = delete;
    CTextCapture& operator=(const CTextCapture&) = delete;

    FILE* File() { return m_file; }
    // Everything written so far.
    std::string Text() {
        std::fflush(m_file);
        return std::string(m_buffer ? m_buffer : "", m_size);
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    FILE* m_file;
};
