#include "kernel/ri_library_reader.h"

#include "common/data_folders.h"
#include "common/log_session.h"
#include "kernel/cmpl_interpolator.h"
#include "model/base/cmpl.h"
#include "model/base/spline.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr double kMinWavelength = 0.01;
constexpr double kMaxWavelength = 1e11;
constexpr double kMaxConstant = 10000.0;
// Smallest real part of the index of the medium of incidence: the angles of every order are
// measured in it, so it must not vanish.
constexpr double kMinTopIndex = 1e-4;
// Characters of a line that are looked at: a data row is three numbers, far shorter; the rest
// of a longer line is read and discarded.
constexpr int kLineBuffer = 4096;
// Files kept in the cache before it is emptied and starts again: a computation uses a few
// materials, the bound keeps a long-running Solver from collecting every file it ever saw.
constexpr size_t kCacheLimit = 128;
// File times come from a coarse clock: a file written twice within one tick keeps its time.
// A file modified this recently (seconds) is read afresh every time instead of being cached,
// so a rewrite that keeps the size and the time can never be missed.
constexpr int64_t kSettledSeconds = 2;

// The rows of one file as read, with the checks that do not depend on the layer already made.
struct SRITable {
    std::vector<double> wavelength;
    std::vector<Cmpl> index; // n + ik, n already converted for the ".ari" form
    bool refused = false;    // empty, a limit broken, or more than kRITableRows rows
};

// What identifies the content a cache entry was read from.
struct SFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;

    bool operator==(const SFileStamp&) const = default;
};

struct SCacheEntry {
    SFileStamp stamp;
    std::shared_ptr<const SRITable> table;
};

class CRIFileCache {
public:
    static CRIFileCache& Instance() {
        static CRIFileCache cache;
        return cache;
    }

    std::shared_ptr<const SRITable> Find(const std::string& path, const SFileStamp& stamp) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end() || !(it->second.stamp == stamp))
            return nullptr;
        return it->second.table;
    }

    void Store(const std::string& path, const SFileStamp& stamp,
               std::shared_ptr<const SRITable> table) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_entries.size() >= kCacheLimit && m_entries.find(path) == m_entries.end())
            m_entries.clear();
        m_entries[path] = SCacheEntry{stamp, std::move(table)};
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, SCacheEntry> m_entries;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One number as a whole white-space separated item at *p (leading blanks skipped); *p moves
// past it. Decimal point '.', optional sign and exponent, independent of the locale. False
// when the line ends first (*atEnd) or the item is not a number (*p then stays on it).
bool ReadNumber(const char*& p, const char* end, double* value, bool* atEnd) {
    while (p < end && IsBlank(*p))
        ++p;
    *atEnd = p >= end;
    if (*atEnd)
        return false;
    const char* start = p;
    if (*start == '+' && start + 1 < end && *(start + 1) != '-')
        ++start;
    double v = 0.0;
    const auto r = std::from_chars(start, end, v, std::chars_format::general);
    if (r.ec != std::errc() || (r.ptr < end && !IsBlank(*r.ptr)))
        return false;
    p = r.ptr;
    *value = v;
    return true;
}

bool InRange(double v, double lo, double hi) {
    return v >= lo && v <= hi; // false for NaN
}

// Reads the table of an open file. Limits that hold for every layer are tested here; the
// layer-dependent ones (nMin of the medium of incidence, no vanishing index in the substrate)
// by each call over the rows.
std::shared_ptr<SRITable> ParseTable(std::FILE* file, bool ari) {
    auto table = std::make_shared<SRITable>();
    double n = 1.0, k = 0.0;
    // A row whose line ended before its n or k: it stands only if another row follows.
    bool pending = false;
    double pendingWavelength = 0.0, pendingN = 0.0, pendingK = 0.0;
    char buffer[kLineBuffer];

    auto addRow = [&](double w, double nn, double kk) {
        const bool first = table->wavelength.empty();
        if (static_cast<int>(table->wavelength.size()) >= kRITableRows ||
            !InRange(w, kMinWavelength, kMaxWavelength) ||
            (!first && w < table->wavelength.back()) || !InRange(nn, 0.0, kMaxConstant) ||
            !InRange(kk, 0.0, kMaxConstant)) {
            table->refused = true;
            return false;
        }
        table->wavelength.push_back(w);
        table->index.push_back(Cmpl(nn, kk));
        return true;
    };

    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        size_t length = std::char_traits<char>::length(buffer);
        const bool whole = length > 0 && buffer[length - 1] == '\n';
        if (!whole) {
            // The rest of an over-long line is not part of any row.
            int c;
            while ((c = std::fgetc(file)) != EOF && c != '\n') {
            }
        }
        const char* p = buffer;
        const char* end = buffer + length;
        double w = 0.0;
        bool atEnd = false;
        if (!ReadNumber(p, end, &w, &atEnd))
            continue; // not a data row
        if (pending) {
            if (!addRow(pendingWavelength, pendingN, pendingK))
                return table;
            pending = false;
        }
        // n and k: an item that is not a number keeps the previous row's value and stays in
        // place, so the k that follows it is not read either.
        double v = 0.0;
        bool lacking = false;
        if (ReadNumber(p, end, &v, &atEnd))
            n = ari ? 1.0 - v : v;
        else
            lacking = atEnd;
        if (!lacking) {
            if (ReadNumber(p, end, &v, &atEnd))
                k = v;
            else
                lacking = atEnd;
        }
        if (lacking) {
            pending = true;
            pendingWavelength = w;
            pendingN = n;
            pendingK = k;
            continue;
        }
        if (!addRow(w, n, k))
            return table;
    }
    if (std::ferror(file))
        table->refused = true;
    if (table->wavelength.empty())
        table->refused = true;
    return table;
}

// The full path of a library file name, or empty for no name and for a relative name that is
// not one plain file name: a name from an input file or a client ("../../x", "a/b.ri") must
// not reach outside the library folder.
std::string ResolvePath(const char* fileName) {
    const std::string name = fileName;
    if (name.front() == '/')
        return name; // absolute: the library folder is not needed
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    const bool foreign =
        name.find('\\') != std::string::npos ||
        (name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')));
    if (foreign) {
        std::string fullPath, storedName;
        SplitLibraryFileName(fileName, folder, fullPath, storedName);
        return fullPath;
    }
    if (name.find('/') != std::string::npos || name == "." || name == "..")
        return std::string();
    // The user's libraries first, then those that came with the programs.
    return ResolveRefractiveIndexName(folder, name);
}

// The table of a file, from the cache when the file has not changed since it was read.
// Null when the file cannot be opened for reading.
std::shared_ptr<const SRITable> LoadTable(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    SFileStamp stamp;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);

    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool settled = static_cast<int64_t>(now.tv_sec) - stamp.seconds > kSettledSeconds;

    CRIFileCache& cache = CRIFileCache::Instance();
    if (settled) {
        if (auto table = cache.Find(path, stamp))
            return table;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::shared_ptr<const SRITable> table = ParseTable(file, IsAriLibraryFile(path));
    std::fclose(file);
    if (settled)
        cache.Store(path, stamp, table);
    return table;
}

// The rows with every run of equal wavelengths reduced to its last row.
void ReduceEqualWavelengths(const SRITable& table, std::vector<double>& x, std::vector<Cmpl>& y) {
    const size_t count = table.wavelength.size();
    x.clear();
    y.clear();
    for (size_t i = 0; i < count; ++i) {
        if (i + 1 < count && table.wavelength[i + 1] == table.wavelength[i])
            continue;
        x.push_back(table.wavelength[i]);
        y.push_back(table.index[i]);
    }
}

bool HasEqualNeighbours(const std::vector<double>& x) {
    for (size_t i = 1; i < x.size(); ++i)
        if (x[i] == x[i - 1])
            return true;
    return false;
}

} // namespace

int ReadRefractiveIndexFile(const char* fileName, double wavelength, int layer, int lastLayer,
                            double* n, double* k, int interpolation) {
    if (fileName == nullptr || fileName[0] == '\0')
        return RI_READ_NO_FILE;
    const std::string path = ResolvePath(fileName);
    if (path.empty())
        return RI_READ_NO_FILE;
    const std::shared_ptr<const SRITable> table = LoadTable(path);
    if (!table)
        return RI_READ_NO_FILE;
    if (table->refused)
        return RI_READ_BAD_DATA;

    const bool substrate = layer == lastLayer;
    const double nMin = layer == 0 ? kMinTopIndex : 0.0;
    const size_t rows = table->wavelength.size();
    for (size_t i = 0; i < rows; ++i) {
        const Cmpl& v = table->index[i];
        if (v.re < nMin)
            return RI_READ_BAD_DATA;
        // A perfect conductor is no substrate: n = k = 0 is only allowed as the first row,
        // as the table has always accepted it there.
        if (substrate && i > 0 && v.re == 0.0 && v.im == 0.0)
            return RI_READ_BAD_DATA;
    }
    if (interpolation < 0 || interpolation > 2)
        return RI_READ_BAD_KIND;

    const int last = static_cast<int>(rows) - 1;
    const bool outside =
        wavelength < table->wavelength.front() || wavelength > table->wavelength.back();
    // At or beyond an end row the linear rule continues along the line through the two end
    // rows.
    const bool atEnd =
        wavelength <= table->wavelength.front() || wavelength >= table->wavelength.back();
    const bool steps = HasEqualNeighbours(table->wavelength);
    std::vector<double> rx;
    std::vector<Cmpl> ry;
    if (steps)
        ReduceEqualWavelengths(*table, rx, ry);

    Cmpl value(1.0, 0.0);
    if (interpolation == 2) {
        // Natural spline (zero curvature at both ends), continued straight beyond them.
        spline s(0);
        if (steps)
            s.Set(static_cast<int>(rx.size()) - 1, rx.data(), ry.data());
        else
            s.Set(last, table->wavelength.data(), table->index.data());
        value = s.Value(wavelength);
    } else {
        CmplInterpolator interpolator(interpolation);
        if (interpolation == 1 && atEnd && steps)
            interpolator.Set(static_cast<int>(rx.size()) - 1, rx.data(), ry.data());
        else
            interpolator.Set(last, table->wavelength.data(), table->index.data());
        value = interpolator.Value(wavelength);
    }
    if (!std::isfinite(value.re) || !std::isfinite(value.im))
        return RI_READ_BAD_DATA;

    double rn = value.re, rk = value.im;
    if (rn < nMin)
        rn = nMin;
    if (rn > kMaxConstant)
        rn = kMaxConstant;
    if (rk < 0.0)
        rk = 0.0;
    if (rk > kMaxConstant)
        rk = kMaxConstant;
    if (rk == 0.0 && rn == 0.0 && substrate)
        rn = kMinTopIndex;
    if (n != nullptr)
        *n = rn;
    if (k != nullptr)
        *k = rk;
    return outside ? RI_READ_EXTRAPOLATED : RI_READ_OK;
}

void ClearRefractiveIndexCache() {
    CRIFileCache::Instance().Clear();
}

void LogLibraryPath(const char* fileName) {
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    const std::string name = fileName ? fileName : "";
    std::string path;
    if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
        path = name;
    else
        path = folder + name;
    CLogLine("Solver") << "Path to RI Library: " << path << logend;
}
