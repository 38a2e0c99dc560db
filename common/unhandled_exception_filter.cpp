#include "common/unhandled_exception_filter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "common/data_folders.h"
#include "platform/crash_handler.h"
#include "platform/known_folders.h"
#include "platform/signal_safe_text.h"
#include "platform/system_info.h"

namespace {

using platform::SignalSafeText;

// ---- module-level state (constant-initialised, so it is ready before any static
// constructor of the program runs) ----

char g_reportName[PATH_MAX] = {};
int g_reportFd = -1;
std::atomic<bool> g_fileMade{false};
std::atomic<long> g_filterThread{0}; // the thread writing a report, 0 when none
bool g_installed = false;
uint64_t g_signature = 0;
uint32_t g_scramble = 0;
SignalSafeText g_line;
SignalSafeText g_frameText;
platform::SystemInfo g_system;
char g_banner[160] = {};

constexpr int kMaxFrames = 128;
uintptr_t g_frames[kMaxFrames] = {};
int g_frameCount = 0;
int g_frameNext = 0;

constexpr size_t kBlockSize = 1024;
unsigned char g_block[kBlockSize] = {};

const char kSeparator[] =
    "======================================================================\n";

// Banner names by program title; an unknown title is its own banner name.
struct SBannerName {
    const char* title;
    const char* banner;
};
const SBannerName kBannerNames[] = {
    {"Lumavex Crash Report File", "Lumavex"},
    {"Lumavex Solver Crash Report", "Lumavex Solver"},
    {"Lumavex Vestrel Crash Report", "Lumavex Solver"},
    {"Lumavex Quenchet Crash Report", "Lumavex Quenchet"},
    {"Sulcarel Crash Report", "Sulcarel"},
    {"Indexelle Crash Report", "Indexelle"},
};

struct SExceptionName {
    uint32_t code;
    const char* name;
};
const SExceptionName kExceptionNames[] = {
    {0x80000001u, "EXCEPTION_GUARD_PAGE"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
};

// What abort() raises: the status of a fatal application exit.
constexpr uint32_t kFatalAppExit = 0x40000015u;

// The shared libraries whose versions a report lists: the C and C++ run-time, the graphics
// and toolkit libraries of the interactive programs and the file-format libraries.
const char* const kLibraries[] = {
    "libc.so.6",
    "libm.so.6",
    "libstdc++.so.6",
    "libgcc_s.so.1",
    "libGL.so.1",
    "libGLU.so.1",
    "libOSMesa.so.8",
    "libX11.so.6",
    "libglib-2.0.so.0",
    "libgtk-3.so.0",
    "libwx_baseu-3.2.so.0",
    "libwx_gtk3u_core-3.2.so.0",
    "libwx_gtk3u_gl-3.2.so.0",
    "libxml2.so.2",
    "libxlsxwriter.so.4",
    "libminizip.so.1",
    "libfreexl.so.1",
};

const char kMessageCaption[] = "Lumavex error";
const char kMessageText[] = "ATTENTION! The program performed an illegal operation and will be "
                            "closed now. Please, send the crash report to the developers.";

// ---- signal-safe helpers ----

void Emit(const char* text, size_t n) {
    if (g_reportFd >= 0)
        platform::SignalSafeWrite(g_reportFd, text, n);
}

// Writes the line buffer, folding it into the signature first when `signed_`.
void EmitLine(bool signed_ = true) {
    if (signed_)
        CUnhandledExceptionFilter::AddToSignature(g_line.Text());
    Emit(g_line.Text(), g_line.Size());
}

void EmitText(const char* text, bool signed_ = true) {
    g_line.Clear();
    g_line.Append(text);
    EmitLine(signed_);
}

void Section(const char* heading) {
    EmitText(kSeparator);
    EmitText(heading);
}

// xorshift32: the key stream that scrambles the identification block.
uint32_t NextKey(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The printable form of a byte: two letters 'A'..'P', one per half-byte.
void AppendByte(SignalSafeText& text, unsigned char b) {
    text.AppendChar(static_cast<char>('A' + (b >> 4)));
    text.AppendChar(static_cast<char>('A' + (b & 15)));
}

void AppendWord(SignalSafeText& text, uint32_t w) {
    for (int i = 0; i < 4; ++i)
        AppendByte(text, static_cast<unsigned char>(w >> (8 * i)));
}

uint32_t FreshRandom() {
    uint32_t r = 0;
    if (getrandom(&r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
        struct timespec ts {};
        clock_gettime(CLOCK_REALTIME, &ts);
        r = static_cast<uint32_t>(ts.tv_nsec) ^ static_cast<uint32_t>(ts.tv_sec) * 2654435761u ^
            static_cast<uint32_t>(getpid()) << 16;
    }
    return r != 0 ? r : 0x9E3779B9u;
}

void CopyInto(unsigned char* out, size_t size, const char* text) {
    size_t i = 0;
    for (; i + 1 < size && text[i] != '\0'; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

// Identification block: the build banner at 0 (128 bytes), the computer name at 128 (16), the
// user name at 144 (256), random bytes elsewhere; scrambled byte by byte with the key stream
// of the report's random value. Written after two fields (the value, scrambled with a fixed
// word, and the block length, scrambled with the value) in lines of 80 characters.
void WriteBinaryDump() {
    uint32_t noise = g_scramble;
    if (getrandom(g_block, kBlockSize, GRND_NONBLOCK) != static_cast<ssize_t>(kBlockSize)) {
        for (size_t i = 0; i < kBlockSize; ++i)
            g_block[i] = static_cast<unsigned char>(NextKey(noise) >> 7);
    }
    CopyInto(g_block, 128, g_banner);
    CopyInto(g_block + 128, 16, g_system.hostName);
    CopyInto(g_block + 144, 256, g_system.userName);
    uint32_t key = g_scramble;
    for (size_t i = 0; i < kBlockSize; ++i)
        g_block[i] ^= static_cast<unsigned char>(NextKey(key) >> 11);

    g_line.Clear();
    AppendWord(g_line, g_scramble ^ 0x4C564D58u);
    AppendWord(g_line, static_cast<uint32_t>(kBlockSize) ^ g_scramble);
    for (size_t i = 0; i < kBlockSize; ++i) {
        AppendByte(g_line, g_block[i]);
        if (g_line.Size() == 80) {
            g_line.AppendChar('\n');
            EmitLine(false);
            g_line.Clear();
        }
    }
    if (g_line.Size() > 0) {
        g_line.AppendChar('\n');
        EmitLine(false);
    }
}

void WriteSystemInformation() {
    Section("SYSTEM INFORMATION:\n");
    const char* m = g_system.machine;
    // Architecture and processor type in the numbering of the Windows system information.
    int architecture = 0xFFFF;
    int processorType = 0;
    if (std::strcmp(m, "x86_64") == 0) {
        architecture = 9; // AMD64
        processorType = 8664;
    } else if (std::strcmp(m, "aarch64") == 0) {
        architecture = 12; // ARM64
    } else if (m[0] == 'i' && std::strcmp(m + 2, "86") == 0) {
        architecture = 0; // INTEL
        processorType = 586;
    } else if (std::strncmp(m, "arm", 3) == 0) {
        architecture = 5;
    }
    g_line.Clear();
    g_line.Append("wProcessorArchitecture == ");
    switch (architecture) {
    case 0:
        g_line.Append("PROCESSOR_ARCHITECTURE_INTEL\n");
        break;
    case 0xFFFF:
        g_line.Append("PROCESSOR_ARCHITECTURE_UNKNOWN\n");
        break;
    default:
        g_line.AppendSigned(architecture).Append("\n");
    }
    EmitLine();
    g_line.Clear();
    g_line.Append("dwPageSize == ").AppendUnsigned(g_system.pageSize).Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("lpMinimumApplicationAddress == 0x")
        .AppendHex(g_system.minimumAddress & 0xFFFFFFFFu, 8, false)
        .Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("lpMaximumApplicationAddress == 0x")
        .AppendHex(g_system.maximumAddress & 0xFFFFFFFFu, 8, false)
        .Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("dwActiveProcessorMask == 0x")
        .AppendHex(g_system.affinityMask & 0xFFFFFFFFu, 8, false)
        .Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("dwNumberOfProcessors == 0x")
        .AppendHex(g_system.processorCount, 8, false)
        .Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("dwProcessorType == ");
    if (processorType == 586)
        g_line.Append("PROCESSOR_INTEL_PENTIUM\n");
    else
        g_line.AppendSigned(processorType).Append("\n");
    EmitLine();
    // Linux maps memory page by page: the allocation granularity is the page.
    g_line.Clear();
    g_line.Append("dwAllocationGranularity == ").AppendUnsigned(g_system.pageSize).Append("\n");
    EmitLine();
    g_line.Clear();
    g_line.Append("wProcessorLevel == ").AppendSigned(g_system.cpuFamily).Append("\n");
    EmitLine();
    // The revision packs model and stepping as the x86 convention does: model * 256 + stepping.
    g_line.Clear();
    g_line.Append("wProcessorRevision == ")
        .AppendSigned((g_system.cpuModel & 0xFF) * 256 + (g_system.cpuStepping & 0xFF))
        .Append("\n");
    EmitLine();
}

void WriteSystemVersion() {
    Section("OPERATING SYSTEM VERSION INFORMATION:\n");
    if (!g_system.haveRelease)
        return;
    const char* names[3] = {"dwMajorVersion == ", "dwMinorVersion == ", "g_dwBuildNumber == "};
    for (int i = 0; i < 3; ++i) {
        g_line.Clear();
        g_line.Append(names[i]).AppendSigned(g_system.releaseNumbers[i]).Append("\n");
        EmitLine();
    }
    // Linux is none of the Windows platforms; the kernel names itself in szCSDVersion.
    EmitText("dwPlatformID == -1\n");
    g_line.Clear();
    g_line.Append("szCSDVersion == ")
        .Append(g_system.systemName)
        .Append(" ")
        .Append(g_system.release)
        .Append(" ")
        .Append(g_system.version)
        .Append(" ")
        .Append(g_system.machine)
        .Append("\n");
    EmitLine();
}

void WriteSignature() {
    g_line.Clear();
    for (int i = 0; i < 8; ++i)
        AppendByte(g_line, static_cast<unsigned char>(g_signature >> (8 * i)));
    EmitLine(false);
}

// The fatal-signal callback.
void OnCrash(const platform::CrashContext& context, void*) {
    CUnhandledExceptionFilter::WriteReport(context);
}

// The report holds the program's addresses and registers: the owner's alone (0600).
constexpr mode_t kReportMode = 0600;

// True when the open file is still the one the path names: a start that swept the folder
// between this program's open and its lock may have removed it.
bool StillNamed(int fd, const char* path) {
    struct stat opened {
    }, named{};
    return fstat(fd, &opened) == 0 && stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Reserves the report file: created when missing, locked against other instances. Two
// instances of one program started within the same second would otherwise share one name;
// the second then takes the name with "_2" (and so on) before ".txt".
int ReserveReportFile(const std::string& stem) {
    for (int attempt = 1; attempt <= 9; ++attempt) {
        std::string name = stem;
        if (attempt > 1)
            name += "_" + std::to_string(attempt);
        name += ".txt";
        if (name.size() >= sizeof g_reportName)
            return -1;
        for (int retry = 0; retry < 3; ++retry) {
            const int fd =
                ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kReportMode);
            if (fd < 0)
                return -1;
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd); // another running instance holds this name
                break;
            }
            if (!StillNamed(fd, name.c_str())) {
                ::close(fd); // swept away before the lock: made again
                continue;
            }
            if (ftruncate(fd, 0) != 0 || fchmod(fd, kReportMode) != 0) {
                ::close(fd);
                return -1;
            }
            std::memcpy(g_reportName, name.c_str(), name.size() + 1);
            return fd;
        }
    }
    return -1;
}

// "<title>_YYYY_MM_DD_hh_mm_ss.txt", or with "_<n>" before ".txt": a name this program gives
// its reports.
bool IsReportName(const std::string& name, const std::string& title) {
    if (name.compare(0, title.size(), title) != 0)
        return false;
    const std::string rest = name.substr(title.size());
    // "_dddd_dd_dd_dd_dd_dd": 20 characters.
    static const char kStamp[] = "_dddd_dd_dd_dd_dd_dd";
    if (rest.size() < 24 || rest.compare(rest.size() - 4, 4, ".txt") != 0)
        return false;
    for (size_t i = 0; i + 1 < sizeof kStamp; ++i) {
        const char c = rest[i];
        if (kStamp[i] == 'd' ? (c < '0' || c > '9') : c != '_')
            return false;
    }
    const std::string tail = rest.substr(20, rest.size() - 24);
    if (tail.empty())
        return true;
    if (tail.size() < 2 || tail[0] != '_')
        return false;
    for (size_t i = 1; i < tail.size(); ++i)
        if (tail[i] < '0' || tail[i] > '9')
            return false;
    return true;
}

// The empty reports of this program's earlier runs that ended without a word (kill -9, a
// power cut): no process holds their lock any more. A running instance holds its own locked,
// and a report with content is the record of a crash: both stay.
void RemoveAbandonedReports(const std::string& folder, const std::string& title) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsReportName(name, title))
            continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size == 0 && StillNamed(fd, path.c_str()))
            ::unlink(path.c_str());
        ::close(fd);
    }
    closedir(dir);
}

// SIGINT and SIGTERM end the program without a crash: its reservation goes. Signal context.
void OnTermination() {
    long expected = 0;
    // Not while a report of a crash is being written (that file is the record).
    if (g_fileMade.load() && g_filterThread.load() == expected)
        ::unlink(g_reportName);
}

} // namespace

CUnhandledExceptionFilter::CUnhandledExceptionFilter(const char* title) {
    const char* t = title != nullptr ? title : "Crash Report";
    const char* bannerName = t;
    for (const SBannerName& b : kBannerNames) {
        if (std::strcmp(b.title, t) == 0)
            bannerName = b.banner;
    }
    std::snprintf(g_banner, sizeof g_banner, "%s Release Build (%s, %s)", bannerName, __DATE__,
                  __TIME__);
    platform::GatherSystemInfo(g_system);

    // The program folder when the user may write there (a build tree, a private install),
    // else the user data folder (a system-wide install).
    std::string folder = platform::ProgramFolder();
    if (folder.empty() || !platform::IsWritableDirectory(folder)) {
        folder = GetUserDataFolder();
        if (!FolderExists(folder))
            CreateFolderPath(folder);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "_%04d_%02d_%02d_%02d_%02d_%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    RemoveAbandonedReports(folder, t);
    g_reportName[0] = '\0';
    g_reportFd = ReserveReportFile(folder + "/" + t + stamp);
    g_fileMade.store(g_reportFd >= 0);
    g_filterThread.store(0);
    g_installed = platform::InstallCrashHandler(OnCrash, nullptr);
    platform::InstallTerminationCleanup(OnTermination);
}

CUnhandledExceptionFilter::~CUnhandledExceptionFilter() {
    platform::RemoveTerminationCleanup();
    if (g_installed) {
        platform::RemoveCrashHandler();
        g_installed = false;
    }
    if (g_fileMade.load()) {
        if (g_reportFd >= 0) {
            ::close(g_reportFd);
            g_reportFd = -1;
        }
        ::unlink(g_reportName);
        g_fileMade.store(false);
        g_reportName[0] = '\0';
    }
}

const char* CUnhandledExceptionFilter::GetReportFileName() {
    return g_reportName;
}

void CUnhandledExceptionFilter::AddToSignature(const char* line) {
    // FNV-1a over the characters of the line: 64-bit offset basis and prime.
    uint64_t h = g_signature == 0 ? 0xCBF29CE484222325ull : g_signature;
    for (const char* p = line; *p != '\0'; ++p) {
        if (*p == '\n' || *p == '\r')
            continue;
        h ^= static_cast<unsigned char>(*p);
        h *= 0x100000001B3ull;
    }
    g_signature = h;
}

const char* CUnhandledExceptionFilter::GetExceptionName(uint32_t code) {
    for (const SExceptionName& e : kExceptionNames) {
        if (e.code == code)
            return e.name;
    }
    return nullptr;
}

uint32_t CUnhandledExceptionFilter::GetExceptionCode(const platform::CrashContext& c) {
    switch (c.signal) {
    case SIGSEGV: {
        // A fault within reach of the stack pointer is the guard page below the stack.
        const uintptr_t distance =
            c.faultAddress > c.stack ? c.faultAddress - c.stack : c.stack - c.faultAddress;
        if (!c.fromProcess && c.stack != 0 && distance < 65536)
            return 0xC00000FDu;
        return 0xC0000005u;
    }
    case SIGBUS:
        return c.code == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL:
        return c.code == ILL_PRVOPC || c.code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGFPE:
        switch (c.code) {
        case FPE_INTDIV:
            return 0xC0000094u;
        case FPE_INTOVF:
            return 0xC0000095u;
        case FPE_FLTDIV:
            return 0xC000008Eu;
        case FPE_FLTOVF:
            return 0xC0000091u;
        case FPE_FLTUND:
            return 0xC0000093u;
        case FPE_FLTRES:
            return 0xC000008Fu;
        case FPE_FLTSUB:
            return 0xC000008Cu;
        default:
            return 0xC0000090u;
        }
    case SIGABRT:
    default:
        return kFatalAppExit;
    }
}

bool CUnhandledExceptionFilter::GetDllVersion(const char* library, uint32_t* major, uint32_t* minor,
                                              uint32_t* build) {
    char file[256];
    if (library == nullptr || !platform::FindMappedLibrary(library, file, sizeof file))
        return false;
    uint32_t numbers[3] = {0, 0, 0};
    int count = 0;
    const char* p = nullptr;
    if (std::strcmp(library, "libc.so.6") == 0 && g_system.libcVersion[0] != '\0') {
        p = g_system.libcVersion; // the C library's file name carries only its interface
    } else {
        const char* so = std::strstr(file, ".so.");
        if (so == nullptr)
            return false;
        p = so + 4;
    }
    while (count < 3 && *p >= '0' && *p <= '9') {
        uint32_t v = 0;
        while (*p >= '0' && *p <= '9')
            v = v * 10 + static_cast<uint32_t>(*p++ - '0');
        numbers[count++] = v;
        if (*p != '.')
            break;
        ++p;
    }
    if (count < 2)
        return false;
    if (major != nullptr)
        *major = numbers[0];
    if (minor != nullptr)
        *minor = numbers[1];
    if (build != nullptr)
        *build = numbers[2];
    return true;
}

void CUnhandledExceptionFilter::WriteLibraryVersion(const char* library) {
    uint32_t major = 0, minor = 0, build = 0;
    char file[256];
    g_line.Clear();
    if (GetDllVersion(library, &major, &minor, &build)) {
        g_line.Append(library)
            .Append(": ")
            .AppendUnsigned(major)
            .Append(".")
            .AppendUnsigned(minor)
            .Append(", Build ")
            .AppendUnsigned(build)
            .Append("\n");
    } else if (platform::FindMappedLibrary(library, file, sizeof file)) {
        g_line.Append(library).Append(" FOUND\n");
    } else {
        g_line.Append(library).Append(" NOT FOUND\n");
    }
    EmitLine();
}

const char* CUnhandledExceptionFilter::GetRegisterText(const platform::CrashContext* context) {
    return context != nullptr ? "" : nullptr;
}

const char* CUnhandledExceptionFilter::GetFirstStackFrameText(uint32_t flags,
                                                              const platform::CrashContext* c) {
    if (c == nullptr)
        return nullptr;
    g_frameCount = platform::CaptureCrashStack(*c, g_frames, kMaxFrames);
    g_frameNext = 0;
    return GetNextStackFrameText(flags, c);
}

const char* CUnhandledExceptionFilter::GetNextStackFrameText(uint32_t flags,
                                                             const platform::CrashContext* c) {
    if (c == nullptr || g_frameNext >= g_frameCount)
        return nullptr;
    const int index = g_frameNext++;
    const uintptr_t address = g_frames[index];
    char module[256];
    // The walk ends at a null frame or at an address that lies in no mapped file.
    if (address == 0 || !platform::FindModuleOfAddress(address, module, sizeof module)) {
        g_frameNext = g_frameCount;
        return nullptr;
    }
    g_frameText.Clear();
    g_frameText.Append("0x").AppendHex(address, 16, true);
    if (flags & 1) {
        g_frameText.Append(" (");
        for (int i = 0; i < 4; ++i) {
            const uintptr_t value = index == 0 ? c->arguments[i] : 0;
            g_frameText.Append(i == 0 ? "0x" : " 0x").AppendHex(value & 0xFFFFFFFFu, 8, true);
        }
        g_frameText.Append(")");
    }
    if (flags & 2)
        g_frameText.Append(" ").Append(module);
    return g_frameText.Text();
}

void CUnhandledExceptionFilter::WriteReport(const platform::CrashContext& context) {
    const long me = context.thread != 0 ? context.thread : platform::CurrentThreadId();
    long expected = 0;
    if (!g_filterThread.compare_exchange_strong(expected, me)) {
        if (expected == me) {
            // The report writer itself crashed: note it in the file that is still open.
            Emit(kSeparator, sizeof kSeparator - 1);
            static const char recursion[] = "Recursive exception filter call\n";
            Emit(recursion, sizeof recursion - 1);
            return;
        }
        // Another thread is writing its report and will end the process; wait for that.
        for (;;) {
            struct timespec ts {
                1, 0
            };
            nanosleep(&ts, nullptr);
        }
    }
    g_fileMade.store(false); // the file now holds a report and stays
    g_signature = 0;
    g_scramble = FreshRandom();

    if (g_reportFd >= 0) {
        g_line.Clear();
        g_line.Append(g_banner).Append("\n");
        EmitLine();

        Section("CRASH INFORMATION:\n");
        const uint32_t code = GetExceptionCode(context);
        g_line.Clear();
        g_line.Append("Crash address:")
            .AppendHex(context.instruction & 0xFFFFFFFFu, 8, false)
            .Append("\n");
        EmitLine();
        g_line.Clear();
        g_line.Append("Exception code:").AppendHex(code, 8, false);
        if (const char* name = GetExceptionName(code))
            g_line.Append(", ").Append(name);
        g_line.Append("\n");
        EmitLine();
        EmitText("Exception flags: 00000000\n");
        // A memory fault carries two parameters, as an access violation does: 0 for a read
        // or 1 for a write, and the address that could not be reached.
        const bool memoryFault =
            (context.signal == SIGSEGV || context.signal == SIGBUS) && !context.fromProcess;
        const uintptr_t parameters[2] = {context.isWrite ? 1u : 0u, context.faultAddress};
        const int parameterCount = memoryFault ? 2 : 0;
        g_line.Clear();
        g_line.Append("Number of parameters: ").AppendUnsigned(parameterCount).Append("\n");
        EmitLine();
        for (int j = 0; j < parameterCount; ++j) {
            g_line.Clear();
            g_line.Append("Parameter #")
                .AppendSigned(j)
                .Append(": ")
                .AppendHex(parameters[j], 2 * sizeof(void*), true)
                .Append("\n");
            EmitLine();
        }

        if (const char* registers = GetRegisterText(&context)) {
            Section("CPU REGISTERS:\n");
            // The text line by line, each with its line break; the empty text gives one
            // empty line.
            const char* p = registers;
            do {
                const char* end = p;
                while (*end != '\0' && *end != '\n')
                    ++end;
                g_line.Clear();
                g_line.Append(p, static_cast<size_t>(end - p)).Append("\n");
                EmitLine();
                p = *end == '\n' ? end + 1 : end;
            } while (*p != '\0');
        }

        Section("STACK TRACE:\n");
        for (const char* frame = GetFirstStackFrameText(3, &context); frame != nullptr;
             frame = GetNextStackFrameText(3, &context)) {
            g_line.Clear();
            g_line.Append(frame).Append("\n");
            EmitLine();
        }

        WriteSystemInformation();
        WriteSystemVersion();

        Section("LIBRARIES VERSIONS:\n");
        for (const char* library : kLibraries)
            WriteLibraryVersion(library);

        Section("BINARY DUMP:\n");
        WriteBinaryDump();
        EmitText("\n", false);

        Section("SIGNATURE:\n");
        WriteSignature();
        ::close(g_reportFd);
        g_reportFd = -1;
    }

    // No window can be opened from a signal handler: the user is told on standard error.
    SignalSafeText message;
    message.Append(kMessageCaption).Append(": ").Append(kMessageText).Append("\n");
    if (g_reportName[0] != '\0')
        message.Append("Crash report: ").Append(g_reportName).Append("\n");
    platform::SignalSafeWrite(STDERR_FILENO, message.Text(), message.Size());
}
