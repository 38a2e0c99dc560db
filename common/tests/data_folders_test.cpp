// Data folders with their defaults, folder creation, and the stored forms of refractive-index
// library file names.
#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/data_folders.h"
#include "common/registry.h"
#include "common/storage.h"
#include "common/tests/services_fixture.h"
#include "common/user_prompt.h"
#include "common/wire.h"

using lvxtest::PrivateHome;

namespace {

class DataFoldersTest : public PrivateHome {};

// A getter, the registry index where its folder is stored, and the default folder below the user's
// data folder. The default ends in a slash, as the getters return it.
struct SGetter {
    void (*get)(std::string&);
    int pathIndex;
    const char* subFolder;
};

// The folder for refractive indices is not in this table; it has a test of its own below.
const SGetter kUserDataGetters[] = {
    {GetResultsFolder, CRegistry::PathResults, "Results/"},
    {GetBorderProfilesFolder, CRegistry::PathProfileLibraries, "BorderProfiles/"},
    {GetExportsFolder, CRegistry::PathExports, "Exports/"},
    {GetProjectsFolder, CRegistry::PathProjects, "Projects/"},
    {GetVestrelFolder, CRegistry::PathVestrel, "Vestrel/"},
};

// Restores the current directory, which some of these functions change.
class KeepCwd {
public:
    // The destructor goes back on every way out of a test, also when an ASSERT returns early, so
    // the next test starts in the usual directory.
    KeepCwd() : m_cwd(std::filesystem::current_path()) {}
    ~KeepCwd() { std::filesystem::current_path(m_cwd); }

private:
    std::filesystem::path m_cwd;
};

} // namespace

TEST_F(DataFoldersTest, UserDataFolderLiesUnderLocalApplicationData) {
    EXPECT_EQ(GetUserDataFolder(), UserData());
    EXPECT_FALSE(FolderExists(UserData())) << "naming the folder must not create it";
    const std::string program = GetProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '/');
    // The folder found must be the one that holds this very test program.
    EXPECT_TRUE(std::filesystem::exists(program + "common_services_tests"));
}

TEST_F(DataFoldersTest, MissingVanishedOrEmptyValuesBecomeTheCreatedDefault) {
    for (const SGetter& g : kUserDataGetters) {
        const std::string expected = UserData() + g.subFolder;
        // The null pointer stands for "no value stored"; its cast gives the list a single element
        // type. From the second value on, the default folder already exists from the first, and
        // the getter must cope with that as well.
        for (const char* stored : {static_cast<const char*>(nullptr), "", "/vanished/folder/",
                                   "C:\\Users\\u\\Lumavex\\"}) {
            CRegistry registry;
            if (stored == nullptr)
                registry.DeletePath(g.pathIndex);
            else
                ASSERT_TRUE(registry.WritePath(g.pathIndex, stored));
            // Starts with other text to show that the getter replaces the string rather than
            // adding to it or leaving it alone.
            std::string folder = "junk";
            g.get(folder);
            EXPECT_EQ(folder, expected) << g.subFolder << " from " << (stored ? stored : "none");
            std::string written;
            // The default is also written back, so the registry no longer holds the missing or
            // useless value.
            ASSERT_TRUE(registry.ReadPath(g.pathIndex, written));
            EXPECT_EQ(written, expected);
            EXPECT_TRUE(FolderExists(expected));
        }
    }
}

TEST_F(DataFoldersTest, AnExistingStoredFolderIsUsedAsStored) {
    // The blank in the name must survive storing and reading.
    const std::string mine = home.Path() + "/my results/";
    std::filesystem::create_directories(mine);
    CRegistry registry;
    ASSERT_TRUE(registry.WritePath(CRegistry::PathResults, mine.c_str()));
    std::string folder;
    GetResultsFolder(folder);
    EXPECT_EQ(folder, mine);
    // With a usable folder stored, the default must not be created on the side.
    EXPECT_FALSE(FolderExists(UserData() + "Results/"));
}

// The libraries a user makes go under the user's data folder, as every other folder: an
// installed program's folder takes no new files. Nothing is made beside the program.
TEST_F(DataFoldersTest, RefractiveIndexDefaultLiesInTheUserDataFolder) {
    std::string folder;
    GetRefractiveIndicesFolder(folder);
    EXPECT_EQ(folder, UserData() + "RefractiveIndices/");
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_EQ(GetProgramDataFolder(), GetProgramFolder()) << "a build tree is no install";
    EXPECT_EQ(GetShippedRefractiveIndicesFolder(), GetProgramFolder() + "RefractiveIndices/");
    // Asking for the shipped folder's name must not create it, unlike the user's folder above.
    EXPECT_FALSE(FolderExists(GetShippedRefractiveIndicesFolder()));
}

TEST_F(DataFoldersTest, InstalledProgramFindsItsDataUnderTheSharedPrefix) {
    // <prefix>/bin/<program> with <prefix>/share/lumavex/ beside it is an installed program.
    const std::string prefix = home.Path() + "/usr";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/lumavex/RefractiveIndices");
    lvxtest::WriteFile(prefix + "/share/lumavex/RefractiveIndices/crown.ri", "500 1.5 0\n");
    // The child works out its folders from where its program lies, so it has to run from the bin
    // folder of the made-up prefix.
    std::filesystem::copy_file(lvxtest::kChild, prefix + "/bin/common_services_child");
    const std::string out = home.Path() + "/folders";
    int pid = 0, code = -1;
    {
        // The child's standard output goes to a file.
        const pid_t child = fork();
        if (child == 0) {
            freopen(out.c_str(), "w", stdout);
            const std::string program = prefix + "/bin/common_services_child";
            // In this mode the child prints four lines: the user's library folder, the data
            // folder, the shipped library folder, and the path found for the library named in the
            // last argument.
            execl(program.c_str(), program.c_str(), "folders", "crown.ri",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        pid = child;
    }
    ASSERT_TRUE(platform::WaitProgram(pid, &code));
    ASSERT_EQ(code, 0);
    const std::vector<std::string> lines = lvxtest::Lines(lvxtest::ReadFile(out));
    // ASSERT, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u);
    // execl passes on this process's environment, and the child must name the same user data
    // folder as this process does. Being installed does not move the user's own libraries.
    EXPECT_EQ(lines[0], UserData() + "RefractiveIndices/");
    EXPECT_EQ(lines[1], prefix + "/share/lumavex/");
    EXPECT_EQ(lines[2], prefix + "/share/lumavex/RefractiveIndices/");
    EXPECT_EQ(lines[3], prefix + "/share/lumavex/RefractiveIndices/crown.ri")
        << "a library the user's folder lacks is read from the install";
    EXPECT_FALSE(FolderExists(prefix + "/bin/RefractiveIndices")) << "nothing beside the program";
}

// A library shipped with the programs is read from the install's data folder when the user's
// own folder has none of that name; the user's own comes first.
TEST_F(DataFoldersTest, ALibraryNameIsTheUsersOwnElseTheShippedOne) {
    const std::string own = home.Path() + "/own/";
    std::filesystem::create_directories(own);
    // The shipped folder of this program is the build tree's, which holds none: the user's
    // folder and a missing name are tried here, the install above finds a shipped one.
    lvxtest::WriteFile(own + "glass.ri", "500 1.5 0\n");
    EXPECT_EQ(ResolveRefractiveIndexName(own, "glass.ri"), own + "glass.ri");
    // A name found nowhere still gives a path, the one in the user's own folder, not an empty
    // string.
    EXPECT_EQ(ResolveRefractiveIndexName(own, "none.ri"), own + "none.ri");
}

TEST_F(DataFoldersTest, CreateFolderPathMakesEveryMissingParent) {
    // The top folder exists beforehand, so the call has to pass over an existing parent and make
    // just B and C.
    const std::string top = home.Path() + "/A";
    std::filesystem::create_directory(top);
    const std::string path = top + "/B/C/";
    EXPECT_TRUE(CreateFolderPath(path));
    EXPECT_TRUE(FolderExists(top + "/B"));
    EXPECT_TRUE(FolderExists(top + "/B/C"));
    // The result tells whether the call made the folder, not whether it is there; a caller who
    // wants the latter asks FolderExists.
    EXPECT_FALSE(CreateFolderPath(path)) << "an existing folder reports false";
    EXPECT_FALSE(CreateFolderPath(""));
    lvxtest::WriteFile(home.Path() + "/file", "x");
    // A parent that is a plain file can hold no folder, so the call reports false.
    EXPECT_FALSE(CreateFolderPath(home.Path() + "/file/sub/"));
}

// Two programs that start together (the Solver and Lumavex, each opening its log) make the same
// folders at once: each call must leave the whole path there when it returns, whoever made
// which part of it.
TEST_F(DataFoldersTest, CreateFolderPathLeavesThePathWhenOthersMakeItAtTheSameTime) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        // A new path each round, so that all nine levels, from r0 down to h for the first round,
        // are missing when the threads begin.
        const std::string path = home.Path() + "/r" + std::to_string(round) + "/a/b/c/d/e/f/g/h/";
        // A starting line for the threads: each takes one off and spins until the count reaches 0,
        // so all eight call CreateFolderPath as nearly together as possible.
        std::atomic<int> waiting{kThreads};
        std::atomic<int> missing{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&] {
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                }
                CreateFolderPath(path);
                // Asked by each thread straight after its own call. After the joins a slower
                // thread could have completed the path and hidden an early return. The call's
                // result is not used, as it is false for a folder that exists already.
                if (!FolderExists(path))
                    missing.fetch_add(1);
            });
        for (std::thread& t : threads)
            t.join();
        ASSERT_EQ(missing.load(), 0) << "round " << round;
    }
}

TEST_F(DataFoldersTest, FolderExistsLeavesTheCurrentDirectory) {
    const auto before = std::filesystem::current_path();
    EXPECT_TRUE(FolderExists(home.Path()));
    EXPECT_FALSE(FolderExists(home.Path() + "/none"));
    EXPECT_FALSE(FolderExists(""));
    lvxtest::WriteFile(home.Path() + "/plain", "x");
    // A plain file of that name does not count as a folder.
    EXPECT_FALSE(FolderExists(home.Path() + "/plain"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(DataFoldersTest, ChangeToDocumentsFolder) {
    // The test ends with a changed current directory, which this object puts back.
    KeepCwd keep;
    lvxtest::ScopedEnv docs("XDG_DOCUMENTS_DIR", home.Path());
    ASSERT_TRUE(ChangeToDocumentsFolder());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(home.Path()));
}

TEST(LibraryFileNames, PathInFolder) {
    struct Case {
        const char* path;
        const char* folder;
        bool in;
    };
    // Only files directly in the folder count, so /lib/sub/glass.ri does not. The folder itself
    // counts, with or without its last slash, and /library.ri shows that a common beginning of the
    // names is not enough.
    const Case cases[] = {
        {"/lib/glass.ri", "/lib/", true},
        {"/lib/sub/glass.ri", "/lib/", false},
        {"/lib/", "/lib/", true},
        {"/lib", "/lib/", true},
        {"/lib/glass.ri", "/lib", true},
        {"/library.ri", "/lib", false},
        {"/LIB/glass.ri", "/lib/", false}, // different folders on this file system
        {"/other/glass.ri", "/lib/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPathInFolder(c.path, c.folder), c.in) << c.path << " in " << c.folder;
    EXPECT_TRUE(PathHasFolder("a/b"));
    // A backslash counts as a folder separator too, so that paths written on Windows are
    // recognized.
    EXPECT_TRUE(PathHasFolder("C:\\a"));
    EXPECT_FALSE(PathHasFolder("glass.ri"));
}

TEST(LibraryFileNames, TheAriFormIsTheEndingOfTheFileNameInAnyCase) {
    // Only the end of the last path part decides: /lib.ari/metal has the letters in its folder,
    // and /lib/ari lacks the dot. A name that is nothing but ".ari" counts.
    const struct {
        const char* path;
        bool ari;
    } cases[] = {
        {"/lib/metal.ari", true},
        {"/lib/METAL.ARI", true},
        {"metal.Ari", true},
        {".ari", true},
        {"/lib/metal.ri", false},
        {"/lib/metal.sari", false},
        {"/lib/metal.ari.ri", false},
        {"/lib.ari/metal", false},
        {"/lib/ari", false},
        {"metal.ar", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAriLibraryFile(c.path), c.ari) << c.path;
}

TEST(LibraryFileNames, SplitIntoFullPathAndStoredName) {
    struct Case {
        const char* name;
        const char* full;
        const char* stored;
    };
    // The stored form is the bare name when the file lies directly in the library folder, and the
    // full path otherwise, even for a subfolder of it. For Windows paths the folders and the drive
    // are dropped, so "D:glass.ri" becomes "glass.ri".
    const Case cases[] = {
        {"glass.ri", "/lib/glass.ri", "glass.ri"},
        {"/lib/glass.ri", "/lib/glass.ri", "glass.ri"},
        {"/lib/sub/glass.ri", "/lib/sub/glass.ri", "/lib/sub/glass.ri"},
        {"/elsewhere/metal.ari", "/elsewhere/metal.ari", "/elsewhere/metal.ari"},
        // Written on Windows: the file is looked for in the library folder.
        {"C:\\Program Files\\Lumavex\\RefractiveIndices\\glass.ri", "/lib/glass.ri", "glass.ri"},
        {"sub\\metal.ri", "/lib/metal.ri", "metal.ri"},
        {"D:glass.ri", "/lib/glass.ri", "glass.ri"},
    };
    for (const Case& c : cases) {
        std::string full, stored;
        SplitLibraryFileName(c.name, "/lib/", full, stored);
        EXPECT_EQ(full, c.full) << c.name;
        EXPECT_EQ(stored, c.stored) << c.name;
    }
}

TEST_F(DataFoldersTest, RIFileNameInByteStreamAndTextForms) {
    const std::string lib = home.Path() + "/lib/";
    std::filesystem::create_directories(lib);
    {
        CRegistry registry;
        // The library folder has to be stored first, since names are shortened relative to it.
        ASSERT_TRUE(registry.WritePath(CRegistry::PathRILibraries, lib.c_str()));
    }
    CStorage stream;
    std::string name = lib + "glass.ri";
    ASSERT_TRUE(ExchangeRIFileName(&stream, name, true));
    // A four-byte count, then the name with its closing NUL: "glass.ri" has 8 letters, so the
    // count is 9 and the stream 13 bytes long. The count's lowest byte comes first.
    ASSERT_EQ(stream.GetSize(), 4 + 9);
    std::vector<unsigned char> bytes(static_cast<size_t>(stream.GetSize()));
    stream.CopyTo(bytes.data());
    EXPECT_EQ(bytes,
              (std::vector<unsigned char>{9, 0, 0, 0, 'g', 'l', 'a', 's', 's', '.', 'r', 'i', 0}));
    std::string back;
    // Reading has to begin at the count again, as writing left the position at the end.
    stream.Rewind();
    ASSERT_TRUE(ExchangeRIFileName(&stream, back, false));
    // Loading returns the stored form; the library folder is not put in front of it.
    EXPECT_EQ(back, "glass.ri");

    std::ostringstream out;
    std::string other = "/elsewhere/x.ri";
    SerializeRIFileName(out, name);
    SerializeRIFileName(out, other);
    // The text form is one name a line, without count or NUL, and follows the same rule: short
    // inside the library folder, full elsewhere.
    EXPECT_EQ(out.str(), "glass.ri\n/elsewhere/x.ri\n");
    // The first line ends as Windows writes it; the carriage return must not become part of the
    // name.
    std::istringstream in("glass.ri\r\n/elsewhere/x.ri\n");
    std::string a, b;
    SerializeRIFileName(in, a);
    SerializeRIFileName(in, b);
    EXPECT_EQ(a, "glass.ri");
    EXPECT_EQ(b, "/elsewhere/x.ri");
}

TEST(LibraryFileNames, ByteStreamLoadingNeverTrustsTheCount) {
    struct Case {
        int32_t count;
        std::string bytes;
        std::string expected;
        bool complete;
    };
    // Count 9 with five bytes gives "glass" and false, as the stream ended early. Count 6 with
    // "ab", NUL, "cd", NUL is complete but keeps "ab". A negative count reads no name and gives
    // false. The explicit string lengths are needed where a NUL lies inside the text.
    const Case cases[] = {
        {0, "", "", true},
        {-5, "abc", "", false},
        {9, std::string("glass", 5), "glass", false}, // truncated: what is there
        {6, std::string("ab\0cd\0", 6), "ab", true},  // up to the first NUL
        {0x7FFFFFFF, "big", "big", false},            // no allocation of the count
    };
    for (const Case& c : cases) {
        CStorage stream;
        // The count is written apart from the bytes, so that a case can claim more or fewer than
        // follow.
        WireWriteI32(&stream, c.count);
        stream.Write(c.bytes.data(), 1, static_cast<int>(c.bytes.size()));
        stream.Rewind();
        std::string name = "junk";
        EXPECT_EQ(ExchangeRIFileName(&stream, name, false), c.complete) << c.count;
        EXPECT_EQ(name, c.expected) << c.count;
    }
    // Not even the four bytes of the count are there: the call fails and still clears the name.
    CStorage empty;
    std::string name = "junk";
    EXPECT_FALSE(ExchangeRIFileName(&empty, name, false));
    EXPECT_EQ(name, "");
}

namespace {

// Answers folder prompts from a list, recording what `acceptable` said of each.
class ScriptedPrompt : public IUserPrompt {
public:
    // Tried in this order until one is accepted; the verdicts get one entry for each answer tried,
    // so later answers leave no trace.
    std::vector<std::string> answers;
    std::vector<bool> verdicts;
    std::string title;
    EFolderChoice ChooseFolder(const std::string& t, const std::string&,
                               const std::function<bool(const std::string&)>& acceptable,
                               std::string& folder) override {
        title = t;
        for (const std::string& a : answers) {
            const bool ok = acceptable(a);
            verdicts.push_back(ok);
            if (ok) {
                // The folder is set only on acceptance; running out of answers leaves the caller's
                // string as it was.
                folder = a;
                return EFolderChoice::Chosen;
            }
        }
        return EFolderChoice::Cancelled;
    }
};

} // namespace

TEST_F(DataFoldersTest, BorderProfileFolderNeedsAProfileFile) {
    // A successful choice also changes the current directory, as the check on it below shows.
    KeepCwd keep;
    const std::string empty = home.Path() + "/empty";
    const std::string profiles = home.Path() + "/profiles";
    std::filesystem::create_directories(empty);
    // It ends in .ggp like a profile, so the file written next is what makes this folder
    // acceptable.
    std::filesystem::create_directories(profiles + "/dir.ggp"); // a folder is no profile
    lvxtest::WriteFile(profiles + "/sine.ggp", "x");
    ScriptedPrompt prompt;
    prompt.answers = {empty, profiles};
    // Set by address, and the prompt is a local object, so it has to be unset before the test
    // returns.
    SetUserPrompt(&prompt);
    std::string folder = home.Path();
    EXPECT_TRUE(ChooseBorderProfileFolder(folder));
    SetUserPrompt(nullptr);
    EXPECT_EQ(prompt.title, "Select the folder with border profiles");
    EXPECT_EQ(prompt.verdicts, (std::vector<bool>{false, true}));
    EXPECT_EQ(folder, profiles);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(profiles));

    ScriptedPrompt cancel;
    // The one answer holds no profile file, so the prompt runs out of answers and cancels.
    cancel.answers = {empty};
    SetUserPrompt(&cancel);
    std::string kept = "/kept";
    EXPECT_FALSE(ChooseBorderProfileFolder(kept));
    SetUserPrompt(nullptr);
    EXPECT_EQ(kept, "/kept");
}

TEST(ConsolePrompt, RefusesUnacceptableFoldersAndCancelsOnEmptyLine) {
    // The first line is refused and the user is asked again. The second must reach the check
    // without its last slash, because the function below accepts "/yes" and nothing else.
    std::istringstream in("/no\n/yes/\n");
    std::ostringstream out;
    CConsoleUserPrompt prompt(in, out);
    std::string folder;
    const auto choice = prompt.ChooseFolder(
        "Choose folder", "", [](const std::string& f) { return f == "/yes"; }, folder);
    EXPECT_EQ(choice, IUserPrompt::EFolderChoice::Chosen);
    EXPECT_EQ(folder, "/yes");
    EXPECT_NE(out.str().find("cannot be chosen"), std::string::npos);
    std::istringstream none("\n");
    CConsoleUserPrompt quit(none, out);
    // An empty line cancels without a folder to judge, so this call gets by without a check
    // function.
    EXPECT_EQ(quit.ChooseFolder("t", "", nullptr, folder), IUserPrompt::EFolderChoice::Cancelled);
}
