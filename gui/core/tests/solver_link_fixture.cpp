/*
 * Runs a real CSolverLink against recorders, so a test can drive it on its own thread and read
 * afterwards what it did. The harness passes each message of its endpoint to the link's
 * HandleMessage; boxes, name prompts and pane lines land in the recorders, which also give the
 * scripted answers. Messages are handled while the test serves the queue with ServeUntil or
 * ServeFor. The free functions turn mappings, files and folders into values a test can compare.
 */
#include "gui/core/tests/solver_link_fixture.h"

#include "common/little_endian.h"
#include "common/storage.h"
#include "model/scan_binary.h"
#include "platform/message_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>

namespace linktest {

EMessageAnswer CLinkReporter::ShowMessage(const SMessageBox& box) {
    shown.push_back(box);
    // Runs before the answer is picked, so the hook can still queue one; a box opened from inside
    // it takes the first scripted answer.
    if (during)
        during(box);
    if (!answers.empty()) {
        const EMessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return box.buttons == EMessageButtons::YesNo ? EMessageAnswer::Yes : DefaultAnswerOf(box);
}

std::vector<std::string> CLinkReporter::Texts() const {
    std::vector<std::string> texts;
    for (const SMessageBox& box : shown)
        texts.push_back(box.text);
    return texts;
}

bool CRecordingWindow::AskResultName(std::string& name) {
    calls.push_back("AskResultName");
    proposals.push_back(name);
    if (names.empty())
        return false;
    // Copies the pair, since pop_front destroys the original.
    const auto [save, given] = names.front();
    names.pop_front();
    if (save)
        name = given;
    return save;
}

int CRecordingWindow::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

CTestDocument::CTestDocument() {
    in.Init();
    in.ResetToDefaults();
    // The tree's storage form as the Solver must return it: opaque bytes.
    tree = {'T', 'R', 'E', 'E', 0, 1, 2, 3, 0xff};
}

void CTestDocument::WriteLayerTree(CStorage& blob) {
    blob.Write(tree.data(), 1, static_cast<int>(tree.size()));
}

std::vector<uint8_t> CTestDocument::InputBytes() {
    CStorage s;
    in.UpdateSizes();
    in.Write(&s);
    return s.GetBytes();
}

std::vector<uint8_t> CTestDocument::PlanBytes() {
    CStorage s;
    Scan_Write(&plan, &s, true, 1);
    return s.GetBytes();
}

CLinkHarness::CLinkHarness() {
    SetStatusPane(&pane);
    m_scopedReporter = std::make_unique<CScopedMessageReporter>(&reporter);
    link = std::make_unique<CSolverLink>(
        window, [this]() -> ISolverLinkDocument* { return haveDocument ? &document : nullptr; });
    frame = std::make_unique<platform::Endpoint>([this](const platform::Message& m) {
        int64_t answer = 0;
        link->HandleMessage(m, &answer);
        return answer;
    });
    link->Attach(frame->Handle());
}

// The frame goes first because its handler calls through link; the link goes before the reporter
// and the pane, so that whatever it shows while ending still reaches them. Default member
// destruction would drop the reporter first.
CLinkHarness::~CLinkHarness() {
    // Posted messages still queued for the frame go with it.
    frame.reset();
    link.reset();
    m_scopedReporter.reset();
    SetStatusPane(nullptr);
}

bool CLinkHarness::ServeUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout) {
    std::shared_ptr<platform::MessageQueue> queue = platform::MessageQueue::ForThisThread();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Dispatching comes before the test of done, so queued messages count even with a zero
        // time-out. The wait below is cut to 20 ms because done may turn true without a message,
        // as the clock does in ServeFor.
        queue->DispatchPending();
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        queue->WaitServing(queue->WaitFd(), POLLIN,
                           std::min(deadline, now + std::chrono::milliseconds(20)));
    }
}

void CLinkHarness::ServeFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    ServeUntil([&] { return std::chrono::steady_clock::now() >= until; }, span * 2);
}

std::vector<std::vector<uint8_t>> InputBlocks(const std::vector<uint8_t>& mapping) {
    std::vector<std::vector<uint8_t>> blocks;
    size_t at = 0;
    // at never passes the size, so the unsigned subtraction can't wrap. Bytes 02 00 00 00 AA BB
    // give n = 2, the block AA BB and at = 6; one to three leftover bytes end the loop and fail
    // the check behind it.
    while (mapping.size() - at >= 4) {
        const auto n = static_cast<size_t>(LoadLittleEndian(mapping.data() + at, 4));
        at += 4;
        if (mapping.size() - at < n) {
            ADD_FAILURE() << "a block runs past the mapping";
            break;
        }
        blocks.emplace_back(mapping.begin() + static_cast<std::ptrdiff_t>(at),
                            mapping.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    EXPECT_EQ(at, mapping.size()) << "bytes behind the last block";
    return blocks;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that can't be opened gives an empty list instead of an exception. The
    // names are sorted afterwards because the iteration order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace linktest
