#include "vestrel/app/vestrel_main.h"

#include "common/program_start.h"
#include "common/registry.h"
#include "model/scan_params.h"
#include "platform/process.h"
#include "vestrel/app/command_line.h"
#include "vestrel/app/common_data.h"
#include "vestrel/app/solver_link.h"
#include "vestrel/in_params_xml_loader.h"
#include "vestrel/out_params_xml_saver.h"
#include "vestrel/xml_load_exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <sys/stat.h>

namespace {

// True when both names lead to one existing file.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void OpenLogFile() {
    CCommonData& c = GetCommonData();
    if (!c.logToFile)
        return;
    // Opening the log empties it: never when it is the input file itself.
    if (SameFile(c.logFileName, c.inputFileName))
        return;
    if (FILE* f = std::fopen(c.logFileName.c_str(), "w"))
        c.out = f;
}

// Names the output never takes: the input file (however it is named), and for a check the
// result file of a solve, which a check writes no results to replace.
bool KeepInput(const std::string& name) {
    return SameFile(name, GetCommonData().inputFileName);
}
bool KeepInputAndResults(const std::string& name) {
    return KeepInput(name) || IsSolveResultFile(name);
}

void WriteOutputFile() {
    CCommonData& c = GetCommonData();
    int mode = c.rename ? OUTPUT_NAME_RENAME : (c.force ? OUTPUT_NAME_FORCE : OUTPUT_NAME_DEFAULT);
    std::string chosen =
        MakeOutputFileName(c.outputFileName, mode, c.check ? KeepInputAndResults : KeepInput);
    if (c.check && chosen != c.outputFileName && IsSolveResultFile(c.outputFileName))
        VestrelPrint("'%s' holds the results of a solve: a check does not replace it.\n",
                     c.outputFileName.c_str());
    if (chosen != c.outputFileName)
        VestrelPrint("Output file name changed to the '%s'\n", chosen.c_str());
    c.outputFileName = chosen;
    if (c.force && !c.rename)
        ClearReadOnly(c.outputFileName);
    SVestrelResultState state;
    state.inParams = &c.inParams;
    state.lastReply = c.hasReply ? &c.lastReply : nullptr;
    state.lastMessageKind = c.lastMessageKind;
    state.inputError = c.inputError;
    state.inputErrorText = c.inputErrorText;
    const std::string fullName = FullFileName(c.outputFileName);
    try {
        COutParamsXMLSaver::SaveToFile(c.outputFileName.c_str(), &c.scanParams, &state);
    } catch (const CXMLLoadException& e) {
        VestrelPrint("ERROR: %s File: '%s'\n", e.GetErrorText(), fullName.c_str());
        c.Fail(VESTREL_EXIT_OUTPUT_FAILED);
        return;
    } catch (const std::exception& e) {
        VestrelPrint("ERROR: %s File: '%s'\n", e.what(), fullName.c_str());
        c.Fail(VESTREL_EXIT_OUTPUT_FAILED);
        return;
    }
    // A failure's reason is in the file too; say where it is.
    if (c.exitCode != VESTREL_EXIT_OK)
        VestrelPrint("Details are written to '%s'.\n", fullName.c_str());
}

// Whether the result file can be written at all, known before anything is solved: a solve of
// hours must not end in results that cannot be kept.
bool CheckOutputLocation() {
    CCommonData& c = GetCommonData();
    // The results written over the input would lose it: refused unless the output is to be
    // renamed when its name is taken, which leaves the input alone.
    if (!c.rename && SameFile(c.outputFileName, c.inputFileName)) {
        VestrelPrint("ERROR: The result file is the input file: the results would replace it. "
                     "Input: '%s', result file: '%s'\n",
                     FullFileName(c.inputFileName).c_str(), FullFileName(c.outputFileName).c_str());
        c.writeOutput = false;
        c.Fail(VESTREL_EXIT_OUTPUT_FAILED);
        return false;
    }
    std::string reason;
    if (CanWriteOutputFile(c.outputFileName, &reason))
        return true;
    VestrelPrint("ERROR: The result file cannot be written: %s. File: '%s'\n", reason.c_str(),
                 FullFileName(c.outputFileName).c_str());
    c.writeOutput = false;
    c.Fail(VESTREL_EXIT_OUTPUT_FAILED);
    return false;
}

// The text for an input file that is not there, naming the path it was looked for at (for a
// bare name, in the examples folder, and how to name the file of the current folder instead);
// empty when something of that name is there: a file that cannot be read is the loader's to
// report.
std::string MissingInputText() {
    const CCommonData& c = GetCommonData();
    struct stat st {};
    if (::stat(c.inputFileName.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return std::string();
    std::string text = "Input file not found: '" + FullFileName(c.inputFileName) + "'";
    if (!c.inputArgument.empty() && c.inputFileName != c.inputArgument)
        text += " (a name without a folder is looked for in the examples folder only: './" +
                c.inputArgument + "' names the file of the current folder)";
    return text;
}

// Reads the input file into the common data; false with the reason in its input error.
bool LoadInput() {
    CCommonData& c = GetCommonData();
    const std::string missing = MissingInputText();
    if (!missing.empty()) {
        c.inputErrorText = missing;
        c.inputError = true;
        return false;
    }
    try {
        CInParamsXMLLoader::LoadFromFile(c.inputFileName.c_str(), &c.inParams, &c.scanParams);
        return true;
    } catch (const CXMLLoadException& e) {
        c.inputErrorText = e.GetErrorText();
        // A file that cannot be read is named with the full path that was tried.
        if (e.GetCode() == CXMLLoadException::kNotLoaded ||
            e.GetCode() == CXMLLoadException::kNotParsed)
            c.inputErrorText += " File: '" + FullFileName(c.inputFileName) + "'";
        // Where a file that is not well-formed went wrong.
        if (*e.GetDetail() != '\0')
            c.inputErrorText += std::string(", ") + e.GetDetail();
    } catch (const std::exception& e) {
        c.inputErrorText = e.what();
    }
    c.inputError = true;
    return false;
}

} // namespace

void PrintBanner(const char* text, bool throughVestrelPrint) {
    std::string rule(std::strlen(text) + 2, '=');
    std::string banner = rule + "\n " + text + "\n" + rule + "\n\n";
    if (throughVestrelPrint)
        VestrelPrint("%s", banner.c_str());
    else {
        std::fputs(banner.c_str(), stdout);
        std::fflush(stdout);
    }
}

void StartSolver() {
    CCommonData& c = GetCommonData();
    CRegistry registry;
    if (!registry.IsOpen()) {
        VestrelPrint("ERROR: Cannot open Lumavex Solver registry key!\n");
        c.Fail(VESTREL_EXIT_NO_SOLVER);
        return;
    }
    std::string path;
    if (!registry.ReadPath(CRegistry::PathSolver, path) || path.empty()) {
        VestrelPrint("ERROR: Cannot read Lumavex Solver path from registry.\n");
        c.Fail(VESTREL_EXIT_NO_SOLVER);
        return;
    }
    // The stored path is a program file, started with an argument vector: no shell ever sees
    // it, so blanks or shell characters in it cannot change what is run.
    if (!platform::IsExecutableFile(path) || !platform::StartProgram(path, {"/minimize"}, true)) {
        VestrelPrint("ERROR: Cannot start Lumavex Solver.\n");
        c.Fail(VESTREL_EXIT_NO_SOLVER);
        return;
    }
    VestrelPrint("Lumavex Solver should be started successfully.\n");
}

int VestrelMain(int argc, const char* const* argv) {
    CCommonData& c = GetCommonData();
    if (!ParseVestrelCommandLine(argc, argv))
        return c.exitCode;
    OpenLogFile();
    PrintBanner("Lumavex Vestrel Version 6.7.1", true);
    for (const std::string& problem : BeginSuiteProgram())
        VestrelPrint("WARNING: %s\n", problem.c_str());
    if (!RegisterVestrelWindowClass()) {
        VestrelPrint("ERROR: Cannot register window class\n");
        return VESTREL_EXIT_FATAL;
    }
    if (c.run) {
        StartSolver();
        return c.exitCode;
    }
    if (!FindSolver(c.solverWindow)) {
        VestrelPrint("ERROR: Cannot find Lumavex Solver.\n");
        return VESTREL_EXIT_NO_SOLVER;
    }
    if (!CreateCommWindow()) {
        VestrelPrint("ERROR: Cannot create communication window.\n");
        return VESTREL_EXIT_FATAL;
    }
    const bool loaded = LoadInput();
    if (!loaded) {
        // The result file carries the message too, but a script reads the console first.
        VestrelPrint("ERROR: %s\n", c.inputErrorText.c_str());
        c.Fail(VESTREL_EXIT_INPUT_ERROR);
    } else if (CheckOutputLocation()) {
        // The input is read first: a file that is not where it was looked for is the first
        // thing to tell, with the path tried (a bare name is looked for in the examples
        // folder, which may not exist at all).
        c.taskName = c.outputFileName;
        bool submitted = false;
        if (c.check) {
            submitted = SubmitCheckTask(c.taskName);
        } else {
            submitted = SubmitSolveTask(c.taskName);
            if (submitted) {
                VestrelPrint("Calculation started\n");
                VestrelPrint("Task name: %s\n", c.outputFileName.c_str());
                VestrelPrint("Checking parameters and waiting for status information...");
                if (StatusAsLines())
                    VestrelPrint("\n");
            }
        }
        if (submitted)
            RunConversationLoop();
    }
    if (c.writeOutput)
        WriteOutputFile();
    c.inParams.Release();
    return c.exitCode;
}
