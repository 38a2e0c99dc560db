/*
 * Plays the server side of the client protocol on a thread of its own, and supplies the temporary
 * home and child-process runner that its tests need. A request copied in is parsed, stored in
 * m_received under m_lock and announced through m_changed; a new task also posts its index back to
 * the same endpoint, so that the script runs in a later message. The script answers through Reply,
 * Status or SendSolvedOutput, which must stay on that thread because they use m_endpoint and
 * m_outputs without a lock.
 */
#include "vestrel/tests/fake_solver.h"

#include "common/storage.h"
#include "common/wire.h"
#include "model/scan_binary.h"
#include "model/scan_params.h"
#include "model/scan_real.h"
#include "platform/message_queue.h"
#include "platform/shared_mapping.h"
#include "vestrel/tests/result_xml_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

const char* const kFakeSolverBuild = "Lumavex Solver Build (June, 2019; 17:22)";

namespace {

constexpr uint32_t kRunScript = 0x7001;
constexpr uint32_t kQuit = 0x7002;

// Little-endian read with no bounds check, so the caller must know that four bytes exist at `at`.
// Bytes 10 01 00 00 (hex) give 0x110, or 272. The casts come before the shifts because a byte
// promotes to int, where 0x80 << 24 would overflow.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

} // namespace

CFakeSolver::CFakeSolver(Script onNewTask, std::string build) : m_script(std::move(onNewTask)) {
    // Started in the body, not in the initialiser list: m_lock and m_changed are declared after
    // m_thread and must exist before Main uses them.
    m_thread = std::thread([this, build] { Main(build); });
    std::unique_lock<std::mutex> lock(m_lock);
    // Without this wait Handle() could return 0, and the destructor, seeing 0, would post no quit
    // and hang in join.
    m_changed.wait(lock, [this] { return m_ready; });
}

CFakeSolver::~CFakeSolver() {
    if (m_handle != 0)
        platform::PostToEndpoint(m_handle, kQuit);
    m_thread.join();
}

void CFakeSolver::Main(std::string build) {
    m_version = platform::SharedMapping::Create("Lumavex Solver Version MMF", 1024);
    if (m_version)
        std::memcpy(m_version->WritableData(), build.c_str(),
                    std::min<size_t>(build.size() + 1, 1024));
    m_endpoint =
        std::make_unique<platform::Endpoint>([this](const platform::Message& m) -> int64_t {
            if (m.type == platform::MessageType::Posted) {
                if (m.id == kQuit) {
                    platform::MessageQueue::ForThisThread()->PostQuit(0);
                } else if (m.id == kRunScript && m_script) {
                    SFakeReceived task;
                    {
                        // The script gets a copy and runs with m_lock released: it may call
                        // Received, which takes the same non-recursive mutex, and a later
                        // push_back may move the stored records.
                        std::lock_guard<std::mutex> lock(m_lock);
                        task = m_received[static_cast<size_t>(m.wparam)];
                    }
                    m_script(*this, task);
                }
                return 0;
            }
            if (m.type != platform::MessageType::CopyData)
                return 0;
            SFakeReceived r;
            r.kind = m.kind;
            r.wparam = m.wparam;
            CStorage s;
            if (!m.data.empty())
                s.Load(m.data.data(), static_cast<int>(m.data.size()));
            r.parsed = r.request.Read(&s);
            if (m.kind == NEW_TASK && r.parsed) {
                // Copied inside the handler so that the script does not depend on the client's
                // mapping still existing when the posted message is handled.
                auto input = platform::SharedMapping::Open(
                    r.request.inputName, platform::SharedMapping::Access::ReadOnly);
                if (input)
                    r.input.assign(input->Data(), input->Data() + input->Size());
            }
            size_t index;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_received.push_back(r);
                // m_received only grows, so this index still names the same record when kRunScript
                // arrives.
                index = m_received.size() - 1;
            }
            m_changed.notify_all();
            if (m.kind == NEW_TASK)
                m_endpoint->Post(kRunScript, index);
            return 0;
        });
    // Title and handle are in place before m_ready is set, so a client started after the
    // constructor returns can look for the endpoint by its title.
    m_endpoint->SetTitle("Lumavex Solver");
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_handle = m_endpoint->Handle();
        m_ready = true;
    }
    m_changed.notify_all();
    platform::MessageQueue::ForThisThread()->Run();
    m_outputs.clear();
    m_endpoint.reset();
    m_version.reset();
}

platform::SendResult CFakeSolver::Reply(const SFakeReceived& task, uint32_t kind,
                                        const CTaskReply& reply) {
    CStorage s;
    reply.Write(&s);
    return platform::SendCopyData(task.request.window, m_endpoint ? m_endpoint->Handle() : 0, kind,
                                  s.GetBytes());
}

platform::SendResult CFakeSolver::Status(const SFakeReceived& task, const CStatusReport& report) {
    CStorage s;
    report.Write(&s);
    return platform::SendCopyData(task.request.window, m_endpoint ? m_endpoint->Handle() : 0,
                                  STATUS_INFO, s.GetBytes());
}

platform::SendResult CFakeSolver::SendSolvedOutput(const SFakeReceived& task, double efficiency,
                                                   int64_t elapsedSeconds, size_t planBytesKept) {
    // Block 1: the input parameters as they came (the client's four zero bytes travel along
    // and are ignored by the reader). Block 2: the plan with the step results. Block 3: the
    // client's blob as it came, when the request had one (content-mask bit 8).
    const std::vector<uint8_t>& in = task.input;
    // Reads one block, a 32-bit length followed by that many bytes. A truncated block leaves *next
    // untouched, so a caller that starts it at 0 can tell failure from an empty block: at offset 0
    // a length of 10 gives next = 14, a length of 0 gives next = 4. The first test also keeps the
    // unsigned subtraction in the second from wrapping.
    auto block = [&in](size_t at, size_t* next) {
        if (in.size() < at + 4)
            return std::vector<uint8_t>();
        const size_t n = U32At(in, at);
        if (in.size() - at - 4 < n)
            return std::vector<uint8_t>();
        *next = at + 4 + n;
        return std::vector<uint8_t>(in.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                    in.begin() + static_cast<std::ptrdiff_t>(at + 4 + n));
    };
    size_t next = 0;
    std::vector<uint8_t> params = block(0, &next);
    const bool withBlob = (task.request.contentMask & CONTENT_EXTRA) != 0;
    std::vector<uint8_t> blob;
    if (withBlob && next > 0) {
        size_t afterPlan = 0;
        block(next, &afterPlan);
        if (afterPlan > 0)
            blob = block(afterPlan, &next);
    }
    CScanParams plan;
    // From 500 to 500 with step 0 makes a single step. The range has to exist before the records
    // are created, and stepOuts[0][0] before FillTE writes into it.
    ScanReal_InsertRange(&plan, 1, 500, 500, 0, 100, 50, false, false, 0, 0);
    Scan_CreateStepOuts(&plan);
    Scan_TestAndSetNoScanning(&plan);
    FillTE(plan.stepOuts[0][0], efficiency);
    CStorage planStream;
    Scan_Write(&plan, &planStream, true);
    std::vector<uint8_t> planBytes = planStream.GetBytes();
    // The cut comes before the length is written, so the framing still holds: a 300-byte plan cut
    // to 100 is announced as 100 and the next block follows directly. The default SIZE_MAX cuts
    // nothing.
    if (planBytes.size() > planBytesKept)
        planBytes.resize(planBytesKept);

    CStorage out;
    WireWriteU32(&out, static_cast<uint32_t>(params.size()));
    out.Write(params.data(), 1, static_cast<int>(params.size()));
    WireWriteU32(&out, static_cast<uint32_t>(planBytes.size()));
    out.Write(planBytes.data(), 1, static_cast<int>(planBytes.size()));
    WireWriteU32(&out, static_cast<uint32_t>(blob.size()));
    if (!blob.empty())
        out.Write(blob.data(), 1, static_cast<int>(blob.size()));
    WireWriteU32(&out, 0); // results, transmitted orders and near field: not read by clients
    WireWriteU32(&out, 0);
    WireWriteU32(&out, 0);
    auto mapping = platform::SharedMapping::Create(task.request.outputName,
                                                   static_cast<size_t>(out.GetSize()));
    if (mapping)
        out.CopyTo(mapping->WritableData());
    // As the Solver does, the output stays until the fake ends: a client that queues the
    // notification reads it after the send has returned.
    m_outputs.push_back(std::move(mapping));

    CTaskReply reply;
    reply.kind = 1;
    reply.inputsIncluded = 1;
    reply.contentMask = CONTENT_INPUT_PARAMS | CONTENT_SCAN_PLAN | (withBlob ? CONTENT_EXTRA : 0);
    reply.transferFlags = TRANSFER_MAPPING;
    reply.taskName = task.request.taskName;
    reply.inputName = task.request.inputName;
    reply.outputName = task.request.outputName;
    reply.elapsedSeconds = elapsedSeconds;
    reply.steps = -1;
    reply.sections = 1;
    reply.planeWaves = -1;
    reply.stages = 2;
    return Reply(task, OUTPUTREADY_NOTIFICATION, reply);
}

// Must run on the fake's thread, since PostQuit addresses the calling thread's queue. m_handle
// keeps its old value.
void CFakeSolver::Vanish() {
    m_outputs.clear();
    m_endpoint.reset();
    m_version.reset();
    platform::MessageQueue::ForThisThread()->PostQuit(0);
}

std::vector<SFakeReceived> CFakeSolver::Received() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

bool CFakeSolver::WaitFor(uint64_t kind, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    // The whole record is searched, so a request that came before the call counts at once; a
    // second one of the same kind cannot be awaited this way.
    return m_changed.wait_for(lock, timeout, [&] {
        for (const SFakeReceived& r : m_received)
            if (r.kind == kind)
                return true;
        return false;
    });
}

CClientTestHome::CClientTestHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lvx-client-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        std::abort();
    m_path = buffer.data();
    for (const char* sub : {"run", "config", "data"})
        std::filesystem::create_directories(m_path + "/" + sub);
    std::filesystem::permissions(m_path + "/run", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (m_path + "/run").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_path + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_path + "/data").c_str(), 1);
}

CClientTestHome::~CClientTestHome() {
    // What killed programs left in shared memory under this runtime folder: once the folder is
    // gone, no program's sweep would ever find those objects again.
    platform::SharedMapping::RemoveStale();
    // The error_code form does not throw on a failed removal, which would end the process from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

SProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       std::chrono::seconds timeout) {
    SProgramRun run;
    char name[] = "/tmp/lvx-client-out-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams share one open file and its offset, so their output interleaves instead of
    // overwriting. A pipe could fill and block the child, as the parent reads nothing until the
    // child has ended.
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> all{program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        for (;;) {
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                // A death by signal is reported the shell's way: SIGKILL, 9, gives 137.
                run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            // Checked after waitpid, so a program found to have ended keeps its own code even past
            // the deadline. The second waitpid reaps the killed child.
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                run.exitCode = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ::close(fd);
    std::ifstream f(name);
    std::stringstream text;
    text << f.rdbuf();
    run.output = text.str();
    ::unlink(name);
    return run;
}
