// A border profile file (".ggp") as Lumavex's border pages read it: any bytes must give one of
// the reader's results, and what it accepts lies in the limits the profile blocks rely on (an
// accepted header pair, at most 10001 nodes or terms, nodes from (0, 0) to (1, 0) inside
// [-1, 2] × [-100, 100], indices and coefficients of the series in range, a finite PSC in
// [1e-6, 1e6]). The first byte chooses how a node list ends (the type page's or the section
// page's rule); the rest is the file, read in text mode.
#include "fuzz/storage_bytes.h"
#include "gui/input/border_profile_files.h"
#include "kernel/border_profile_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (256u << 10))
        return 0;
    const EProfileNodeList rule =
        (data[0] & 1) != 0 ? EProfileNodeList::SectionRule : EProfileNodeList::ToEnd;
    const std::string text =
        ProfileTextFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    SBorderProfileFile file;
    const EProfileFileRead read = ReadBorderProfileText(text, rule, file);
    if (read != EProfileFileRead::Accepted)
        return 0;
    fuzz::Check(IsProfileFileTypeAccepted(file.type, file.subtype));
    fuzz::Check(file.psc >= 1e-6 && file.psc <= 1e6);
    fuzz::Check(file.nodes.size() <= static_cast<size_t>(kMaxProfileFileEntries));
    fuzz::Check(file.terms.size() <= static_cast<size_t>(kMaxProfileFileEntries));
    if (file.type == PROFILE_FILE_POLYGONAL || file.type == PROFILE_FILE_CUBIC_SPLINE) {
        fuzz::Check(!file.nodes.empty());
        fuzz::Check(file.nodes.front().x == 0 && file.nodes.front().y == 0);
        fuzz::Check(file.nodes.back().x == 1 && file.nodes.back().y == 0);
        for (const SGTNode& n : file.nodes)
            fuzz::Check(n.x >= -1 && n.x <= 2 && n.y >= -100 && n.y <= 100);
    }
    for (const SProfileTerm& t : file.terms) {
        fuzz::Check(t.index >= (t.cosine ? 0 : 1) && t.index <= kMaxProfileFileEntries);
        fuzz::Check(t.value >= -50 && t.value <= 50);
    }
    if (file.type <= PROFILE_FILE_SINE_TRAPEZOIDAL)
        for (double v : file.values)
            fuzz::Check(v >= 0 && v <= 99999.9999);
    return 0;
}
