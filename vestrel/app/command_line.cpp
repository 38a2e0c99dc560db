/*
 * Turns the command line into settings in the common data, derives the names of the input, output
 * and log files, and helps to choose and test an output file. ParseVestrelCommandLine reads the
 * switches through CArgParser, insists on one action, and has NameVestrelFiles work out the
 * default names. It does not look whether these files exist. MakeOutputFileName and
 * CanWriteOutputFile deal with the file system: the first finds a name that is free or may be
 * overwritten, the second explains why a name cannot be written.
 */
#include "vestrel/app/command_line.h"

#include "platform/known_folders.h"
#include "vestrel/app/arg_parser.h"
#include "vestrel/app/common_data.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The switch patterns of the command line; "*" ends the shortest accepted abbreviation.
const char* const kSolve = "s*olve";
const char* const kCheck = "c*heck";
const char* const kForce = "f*orce";
const char* const kRename = "r*ename";
const char* const kQuiet = "q*uiet";
const char* const kLog = "l*og";
// No star, so no abbreviation: "r" belongs to the rename switch.
const char* const kRun = "run";

// Position of the last path separator; both "/" and the Windows "\" count.
size_t LastSeparator(const std::string& name) {
    return name.find_last_of("/\\");
}

// Position of the dot that starts the extension, npos when the last part has none.
size_t ExtensionDot(const std::string& name) {
    size_t dot = name.rfind('.');
    size_t sep = LastSeparator(name);
    // In "out.d/task" the dot at 3 lies before the separator at 5, so it belongs to the folder and
    // the file has no extension.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return std::string::npos;
    return dot;
}

// A stat that fails for whatever reason counts as absent, which ends the search in
// MakeOutputFileName at that name.
bool Exists(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0;
}

// Looks at the owner's write bit and not at what this process may do: root can open a read-only
// file for writing, yet the file still counts as read-only here.
bool IsReadOnly(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// An existing regular file that we may open for writing and that no other program holds
// locked: the file can be overwritten.
bool OpensForWriting(const std::string& name) {
    // Without O_TRUNC, so the contents survive the test.
    int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    // LOCK_NB makes a lock held elsewhere an immediate failure instead of a wait. Closing the
    // descriptor gives the lock up again, so the answer describes this moment and reserves
    // nothing.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// The result ends in "/" on both paths, which lets NameVestrelFiles append a file name directly.
// The program folder stands in when there is no local data folder.
std::string GetExamplesFolder() {
    std::string base = platform::LocalDataFolder();
    if (base.empty()) {
        base = platform::ProgramFolder();
        // The empty test must come first, since back() on an empty string is undefined.
        if (base.empty() || base.back() != '/')
            base += '/';
        return base;
    }
    if (base.back() != '/')
        base += '/';
    return base + "BrenvikInc/Lumavex/VestrelExamples/";
}

void NameVestrelFiles(const std::string& name, std::string& inputFileName,
                      std::string& outputFileName) {
    size_t dot = ExtensionDot(name);
    bool hasFolder = LastSeparator(name) != std::string::npos;
    if (dot == std::string::npos) {
        inputFileName = name;
        // With a folder of its own the results go beside the input, not into a path glued
        // behind the examples folder.
        outputFileName = (hasFolder ? std::string() : GetExamplesFolder()) + name + "_results";
    } else if (hasFolder) {
        // "in/task.xml" gives "in/task_results.xml": the text up to the dot, the suffix with a dot
        // of its own, then the extension without its dot.
        inputFileName = name;
        outputFileName = name.substr(0, dot) + "_results." + name.substr(dot + 1);
    } else {
        // A bare "task.xml" is sought in the examples folder, not in the current one. "./task.xml"
        // contains a separator and is taken as it stands by the branch above.
        std::string folder = GetExamplesFolder();
        inputFileName = folder + name;
        outputFileName = folder + name.substr(0, dot) + "_results." + name.substr(dot + 1);
    }
}

void ClearReadOnly(const std::string& name) {
    struct stat st {};
    // Adds the owner's write bit and keeps the other permissions: 0444 becomes 0644. The mask
    // 07777 strips the file type, which st_mode also carries. A failing chmod goes unreported;
    // MakeOutputFileName notices it when the file does not open.
    if (::stat(name.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)
        ::chmod(name.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

// Tries the name itself, then "out (1).xml", "out (2).xml" and so on, until one is absent or may
// be overwritten. A mode other than force and default accepts absent names alone. The optional
// keep is asked about existing files and can protect them in every mode. The chosen file is not
// created here.
std::string MakeOutputFileName(const std::string& name, int mode,
                               bool (*keep)(const std::string&)) {
    size_t dot = ExtensionDot(name);
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string candidate = name;
    for (int k = 1;; ++k) {
        if (!Exists(candidate))
            return candidate;
        if (keep != nullptr && keep(candidate)) {
            // Kept whatever the mode: the next candidate.
        } else if (mode == OUTPUT_NAME_FORCE) {
            // The mode is read before ClearReadOnly changes it, so that a candidate that still
            // does not open, say because another program has it locked, gets its old permissions
            // back.
            struct stat st {};
            ::stat(candidate.c_str(), &st);
            ClearReadOnly(candidate);
            if (OpensForWriting(candidate))
                return candidate;
            ::chmod(candidate.c_str(), st.st_mode & 07777);
        } else if (mode == OUTPUT_NAME_DEFAULT) {
            // The read-only test is needed beside the opening test, because a privileged process
            // could open such a file and would then overwrite it without force.
            if (!IsReadOnly(candidate) && OpensForWriting(candidate))
                return candidate;
        }
        // Built from base each time, so the numbers do not pile up as "out (1) (2).xml".
        candidate = base + " (" + std::to_string(k) + ")" + extension;
    }
}

// Has the signature that MakeOutputFileName expects for keep. A file that cannot be opened is no
// result file.
bool IsSolveResultFile(const std::string& name) {
    // The root and the Steps element open the document, before the first step's results:
    // the head of the file tells, however many steps follow.
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    std::string head(16384, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer makes read fail, but gcount still tells how much arrived.
    // Cutting to that length removes the zero padding.
    head.resize(static_cast<size_t>(in.gcount()));
    const size_t root = head.find("<Solved_task");
    // Searching from the root onwards demands the order as well: a "<Steps" in front of the root
    // does not count.
    return root != std::string::npos && head.find("<Steps", root) != std::string::npos;
}

std::string FullFileName(const std::string& name) {
    // Not normalised: "a/../b" is what the system resolves, and "a" may not even exist.
    std::error_code error;
    // The error_code overload reports failure without throwing; the name then comes back
    // unchanged.
    std::filesystem::path full = std::filesystem::absolute(name, error);
    return error ? name : full.string();
}

// The tests run from the folder to the name to a real attempt at creating a file, so that a
// specific reason is found before the general one from the system. reason must not be null, and it
// is written only when the answer is false. An existing file of that name is no obstacle here.
bool CanWriteOutputFile(const std::string& name, std::string* reason) {
    if (name.empty()) {
        *reason = "no file name is given";
        return false;
    }
    const std::string full = FullFileName(name);
    const std::filesystem::path path(full);
    const std::filesystem::path parent = path.parent_path();
    const std::string folder = parent.empty() ? std::string("/") : parent.string();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        *reason = "the folder '" + folder + "' " +
                  (errno == ENOENT || errno == ENOTDIR
                       ? std::string("does not exist")
                       : "cannot be reached: " + std::string(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *reason = "'" + folder + "' is not a folder";
        return false;
    }
    // The name itself: one the system takes, and not that of a folder.
    const std::string leaf = path.filename().string();
    // A name ending in "/" has an empty last part. The stat catches an existing folder written
    // without the slash.
    if (leaf.empty() || leaf == "." || leaf == ".." ||
        (::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        *reason = "it names a folder";
        return false;
    }
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf answers -1 when there is no limit or it cannot tell; the test is then left out.
    // Lengths are in bytes, so a non-ASCII letter in UTF-8 counts more than once.
    if (longestName > 0 && leaf.size() > static_cast<size_t>(longestName)) {
        *reason = "the file name has " + std::to_string(leaf.size()) +
                  " bytes, more than the system allows (" + std::to_string(longestName) + ")";
        return false;
    }
    // PATH_MAX includes the terminating null, hence the comparison with >= and the limit reported
    // as one less.
    if (full.size() >= PATH_MAX) {
        *reason = "the path has " + std::to_string(full.size()) +
                  " bytes, more than the system allows (" + std::to_string(PATH_MAX - 1) + ")";
        return false;
    }
    // What the writer will do there: create a file (a temporary one, renamed into place).
    std::string probe = folder + "/.vestrel-XXXXXX";
    // mkostemp replaces the X's inside probe itself, so afterwards probe holds the real name that
    // unlink needs.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        *reason = "no file can be created in the folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The switch names are written out here and not taken from the patterns above, so a change to a
// pattern has to be repeated in this text. The same goes for the "_results" suffix from
// NameVestrelFiles.
void PrintVestrelUsage() {
    std::fputs("Usage:\n", stdout);
    std::fputs("  Vestrel.exe [-f] [-r] [-q] -(s|c) [-l:<log file name>]\n"
               "                    <input file> [<output file>]\n",
               stdout);
    std::fputs("  Vestrel.exe -run\n", stdout);
    std::fputs("\n", stdout);
    std::fputs("Options:\n", stdout);
    std::fputs("  -s, -solve\n", stdout);
    std::fputs("          Solve the task. The <input file> is the file name with input data.\n",
               stdout);
    std::fputs("          If the <output file> is missing, then the results of calculation will\n",
               stdout);
    std::fputs("          be stored in the file 'input_results.xml' (assuming that input file\n",
               stdout);
    std::fputs("          was 'input.xml').\n", stdout);
    std::fputs("  -c, -check\n", stdout);
    std::fputs("          Check the task. The <input file> and <output file> parameters are\n",
               stdout);
    std::fputs("          the same as for the '-s' switch.\n", stdout);
    std::fputs("  -f, -force\n", stdout);
    std::fputs("          Overwrite read-only files unconditionally.\n", stdout);
    std::fputs("  -r, -rename\n", stdout);
    std::fputs("          Rename output file if it exists.\n", stdout);
    std::fputs("  -q, -quiet\n", stdout);
    std::fputs("          Quiet mode.\n", stdout);
    std::fputs("  -run\n", stdout);
    std::fputs("          Run Lumavex Solver (can be used only separately from other options).\n",
               stdout);
    std::fputs("  -l:<log file name>, -log:<log file name>\n", stdout);
    std::fputs("          All output will be redirected to the file.\n", stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

// False means there is nothing to run, which covers both a refused command line and a plain
// request for help; the exit code set through Fail tells them apart. On true the common data holds
// either run or the complete set of file names and flags.
bool ParseVestrelCommandLine(int argc, const char* const* argv) {
    CCommonData& c = GetCommonData();
    // The patterns double as the slash names. One left out of this list would still work with "-",
    // but with "/" it would be counted as a file name.
    CArgParser parser("-/", argc, argv, {kSolve, kCheck, kForce, kRename, kQuiet, kLog, kRun});
    auto refuse = [&c]() {
        PrintVestrelUsage();
        c.Fail(VESTREL_EXIT_COMMAND_LINE);
        return false;
    };
    if (parser.IsHelpRequest(true)) {
        PrintVestrelUsage();
        // Asking for the usage is no error; starting without any argument is.
        if (parser.Count() < 2)
            c.Fail(VESTREL_EXIT_COMMAND_LINE);
        return false;
    }
    bool solve = parser.FindSwitch(kSolve, false) != 0;
    bool check = parser.FindSwitch(kCheck, false) != 0;
    bool run = parser.FindSwitch(kRun, false) != 0;
    // Exactly one action is required: "-s -c" gives 2 and "-f in.xml" gives 0, and both are
    // refused.
    int actions = (solve ? 1 : 0) + (check ? 1 : 0) + (run ? 1 : 0);
    if (actions != 1)
        return refuse();
    if (run) {
        c.run = true;
        return true;
    }
    // What remains without the program name and the switches: "Vestrel -s in.xml out.xml" has 4
    // arguments, so 4 - 1 - 1 = 2 files.
    int files = parser.Count() - 1 - parser.CountSwitches();
    if (files < 1 || files > 2)
        return refuse();
    c.check = check;
    c.force = parser.FindSwitch(kForce, false) != 0;
    c.rename = parser.FindSwitch(kRename, false) != 0;
    c.quiet = parser.FindSwitch(kQuiet, false) != 0;
    if (parser.FindSwitch(kLog, false) != 0) {
        c.logToFile = true;
        // A bare "-l" leaves the name empty, which further down means that one is derived from the
        // input file.
        c.logFileName = parser.GetSwitchValue(kLog, std::string(), false);
    }
    // Quiet wins over a log switch, so this has to come after the log switch is read and before a
    // log name is generated.
    if (c.quiet) {
        c.logToFile = false;
        c.logFileName.clear();
    }
    // Cannot be 0 here, because at least one plain argument was counted above.
    int first = parser.FirstPlainIndex();
    c.inputArgument = parser.GetArg(first, false);
    NameVestrelFiles(c.inputArgument, c.inputFileName, c.outputFileName);
    if (files == 2) {
        // The usage promises an optional output file name: the second name is it, as given.
        for (int i = first + 1; i < parser.Count(); ++i)
            if (!parser.IsSwitch(parser.GetArg(i, false))) {
                c.outputFileName = parser.GetArg(i, false);
                break;
            }
    }
    std::printf("name = %s\n", c.inputFileName.c_str());
    std::printf("Out name = %s\n", c.outputFileName.c_str());
    if (c.logToFile) {
        if (c.logFileName.empty()) {
            // The log goes beside the resolved input file: "in/task.xml" gives "in/task.log",
            // while "in/task.log" ends up with "in/task.log.log".
            size_t dot = ExtensionDot(c.inputFileName);
            c.logFileName = dot == std::string::npos ? c.inputFileName + ".log"
                                                     : c.inputFileName.substr(0, dot) + ".log";
            // An input file ending in ".log" must not become its own log and be emptied.
            if (c.logFileName == c.inputFileName)
                c.logFileName = c.inputFileName + ".log";
            std::printf("Generated log file name: %s\n", c.logFileName.c_str());
        } else {
            std::printf("Read log file name: %s\n", c.logFileName.c_str());
        }
    }
    std::fflush(stdout);
    return true;
}
