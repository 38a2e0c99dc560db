#include "platform/crash_handler.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/signal_safe_text.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

std::atomic<CrashCallback> g_callback{nullptr};
std::atomic<void*> g_user{nullptr};
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

// The alternate stack: a stack overflow leaves no room on the thread's own stack for the
// handler. The unwinder and the report formatting need a few kilobytes.
alignas(64) char g_altStack[256 * 1024];

void FillRegisters(CrashContext& c, const void* uc) {
    const ucontext_t* u = static_cast<const ucontext_t*>(uc);
    if (u == nullptr)
        return;
#if defined(__x86_64__)
    const greg_t* g = u->uc_mcontext.gregs;
    c.instruction = static_cast<uintptr_t>(g[REG_RIP]);
    c.stack = static_cast<uintptr_t>(g[REG_RSP]);
    c.frame = static_cast<uintptr_t>(g[REG_RBP]);
    // System V argument registers in order: rdi, rsi, rdx, rcx.
    c.arguments[0] = static_cast<uintptr_t>(g[REG_RDI]);
    c.arguments[1] = static_cast<uintptr_t>(g[REG_RSI]);
    c.arguments[2] = static_cast<uintptr_t>(g[REG_RDX]);
    c.arguments[3] = static_cast<uintptr_t>(g[REG_RCX]);
    // Page-fault error code: bit 1 set for a write access.
    c.isWrite = (g[REG_ERR] & 2) != 0;
#elif defined(__aarch64__)
    const mcontext_t& m = u->uc_mcontext;
    c.instruction = static_cast<uintptr_t>(m.pc);
    c.stack = static_cast<uintptr_t>(m.sp);
    c.frame = static_cast<uintptr_t>(m.regs[29]);
    for (int i = 0; i < 4; ++i)
        c.arguments[i] = static_cast<uintptr_t>(m.regs[i]);
#elif defined(__i386__)
    const greg_t* g = u->uc_mcontext.gregs;
    c.instruction = static_cast<uintptr_t>(g[REG_EIP]);
    c.stack = static_cast<uintptr_t>(g[REG_ESP]);
    c.frame = static_cast<uintptr_t>(g[REG_EBP]);
#endif
}

void Handler(int sig, siginfo_t* info, void* uc) {
    const int savedErrno = errno;
    CrashContext c;
    c.signal = sig;
    if (info != nullptr) {
        c.code = info->si_code;
        c.fromProcess = info->si_code <= 0;
        c.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
    }
    FillRegisters(c, uc);
    if (c.fromProcess || sig == SIGABRT)
        c.faultAddress = c.instruction;
    c.thread = CurrentThreadId();
    if (CrashCallback cb = g_callback.load())
        cb(c, g_user.load());
    // End the process the way the signal would have: default action, signal again.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    errno = savedErrno;
    raise(sig);
    // A fault signal returns here only when the raise was deferred; returning re-executes the
    // faulting instruction, which now meets the default action.
}

// ---- the termination signals

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM};
std::atomic<void (*)()> g_cleanup{nullptr};
struct sigaction g_previousTermination[2];
bool g_terminationInstalled[2] = {false, false};

void TerminationHandler(int sig) {
    if (void (*cleanup)() = g_cleanup.exchange(nullptr))
        cleanup();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

// /proc/self/maps walked line by line with open/read only. Each line is
// "start-end perms offset dev inode    path".
template <class Visit> void ScanMaps(Visit visit) {
    static char chunk[4096];
    static char line[4096 + 1];
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    size_t used = 0;
    bool stop = false;
    while (!stop) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && !stop; ++i) {
            if (chunk[i] != '\n') {
                if (used < sizeof line - 1)
                    line[used++] = chunk[i];
                continue;
            }
            line[used] = '\0';
            used = 0;
            // Parse the address range.
            const char* p = line;
            uintptr_t start = 0, end = 0;
            auto hex = [](const char*& q, uintptr_t& v) {
                int digits = 0;
                for (;; ++q, ++digits) {
                    const char ch = *q;
                    int d;
                    if (ch >= '0' && ch <= '9')
                        d = ch - '0';
                    else if (ch >= 'a' && ch <= 'f')
                        d = ch - 'a' + 10;
                    else
                        break;
                    v = v * 16 + static_cast<uintptr_t>(d);
                }
                return digits > 0;
            };
            if (!hex(p, start) || *p++ != '-' || !hex(p, end))
                continue;
            // Skip the four fields behind the range to reach the path.
            for (int field = 0; field < 4; ++field) {
                while (*p == ' ')
                    ++p;
                while (*p != ' ' && *p != '\0')
                    ++p;
            }
            while (*p == ' ')
                ++p;
            stop = visit(start, end, p);
        }
    }
    ::close(fd);
}

const char* BaseName(const char* path) {
    const char* base = path;
    for (const char* q = path; *q != '\0'; ++q) {
        if (*q == '/')
            base = q + 1;
    }
    return base;
}

void CopyText(char* out, size_t size, const char* text) {
    if (size == 0)
        return;
    size_t i = 0;
    for (; text[i] != '\0' && i + 1 < size; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

} // namespace

long CurrentThreadId() {
    return static_cast<long>(::syscall(SYS_gettid));
}

bool InstallCrashHandler(CrashCallback callback, void* user) {
    g_user.store(user);
    g_callback.store(callback);
    if (g_installed)
        return true;
    // The first backtrace() loads the unwinder library (with malloc); do it here, outside any
    // handler.
    void* warm[4];
    backtrace(warm, 4);

    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t ss{};
        ss.ss_sp = g_altStack;
        ss.ss_size = sizeof g_altStack;
        ss.ss_flags = 0;
        sigaltstack(&ss, nullptr);
    }
    struct sigaction sa {};
    sa.sa_sigaction = Handler;
    sigemptyset(&sa.sa_mask);
    // SA_NODEFER: a crash inside the report writer enters the handler again instead of
    // killing the process silently, so the writer can record the recursion.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    bool ok = true;
    for (int i = 0; i < kSignalCount; ++i)
        ok = sigaction(kSignals[i], &sa, &g_previous[i]) == 0 && ok;
    g_installed = true;
    return ok;
}

void RemoveCrashHandler() {
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
    g_callback.store(nullptr);
    g_user.store(nullptr);
}

int CaptureCrashStack(const CrashContext& context, uintptr_t* frames, int maxFrames) {
    if (maxFrames <= 0)
        return 0;
    static void* raw[128];
    const int n = backtrace(raw, 128);
    // The unwinder passes through the kernel's signal frame and reports the interrupted
    // instruction exactly; everything before it is the handler's own frames.
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (reinterpret_cast<uintptr_t>(raw[i]) == context.instruction) {
            first = i;
            break;
        }
    }
    int count = 0;
    if (first < 0) {
        frames[count++] = context.instruction;
        first = n; // the unwinder lost the signal frame: report the fault address alone
    }
    for (int i = first; i < n && count < maxFrames; ++i)
        frames[count++] = reinterpret_cast<uintptr_t>(raw[i]);
    return count;
}

bool FindModuleOfAddress(uintptr_t address, char* name, size_t size) {
    bool found = false;
    ScanMaps([&](uintptr_t start, uintptr_t end, const char* path) {
        if (address < start || address >= end)
            return false;
        if (path[0] == '/' || std::strncmp(path, "[vdso]", 6) == 0) {
            CopyText(name, size, BaseName(path));
            found = true;
        }
        return true;
    });
    return found;
}

bool FindMappedLibrary(const char* soname, char* fileName, size_t size) {
    const size_t n = SignalSafeLength(soname);
    bool found = false;
    ScanMaps([&](uintptr_t, uintptr_t, const char* path) {
        if (path[0] != '/')
            return false;
        const char* base = BaseName(path);
        if (std::strncmp(base, soname, n) != 0 || (base[n] != '\0' && base[n] != '.'))
            return false;
        CopyText(fileName, size, base);
        found = true;
        return true;
    });
    return found;
}

bool InstallTerminationCleanup(void (*cleanup)()) {
    RemoveTerminationCleanup();
    g_cleanup.store(cleanup);
    bool any = false;
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        if (sigaction(kTerminationSignals[i], nullptr, &current) != 0)
            continue;
        // Only a signal that would end the process: an ignored one, or one a program took
        // before, keeps its disposition.
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = TerminationHandler;
        sigemptyset(&action.sa_mask);
        if (sigaction(kTerminationSignals[i], &action, &g_previousTermination[i]) == 0) {
            g_terminationInstalled[i] = true;
            any = true;
        }
    }
    return any;
}

void RemoveTerminationCleanup() {
    g_cleanup.store(nullptr);
    for (int i = 0; i < 2; ++i) {
        if (!g_terminationInstalled[i])
            continue;
        struct sigaction current {};
        // A handler installed since (TerminationSignals) is left to its owner.
        if (sigaction(kTerminationSignals[i], nullptr, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == TerminationHandler)
            sigaction(kTerminationSignals[i], &g_previousTermination[i], nullptr);
        g_terminationInstalled[i] = false;
    }
}

} // namespace platform
