/*
 * Moves the task records between their fields and the bytes of a CStorage, and words outcome
 * categories and memory sizes for people. The write methods append the fields in a fixed order and
 * return the number of bytes added; the read methods take them in the same order, so a change on
 * one side needs the same change on the other. Requests, replies and status reports are parsed
 * into a fresh record that replaces the target only when the whole parse succeeded, while a
 * CTaskResult read by itself keeps whatever arrived. Three of the category texts come from a
 * shared table of installed lookups.
 */
#include "task_records.h"

#include "number_text.h"
#include "solv_exception.h"
#include "storage.h"
#include "wire.h"

#include "platform/shared_mapping.h"

#include <atomic>
#include <cerrno>

namespace {

// Splits the span by division and remainder: 90061 seconds go out as 1 day, 1 hour, 1 minute and 1
// second. A negative span goes out as four zeros.
void WriteTimeSpan(CStorage* s, int64_t seconds) {
    // The longest span the form holds: 2^31 - 1 days and the seconds of a day less one. A
    // span read from a packet can be longer (each field up to 2^31 - 1), and its day count
    // must not wrap into a negative one.
    constexpr int64_t kLongest = int64_t{INT32_MAX} * 86400 + 86399;
    if (seconds < 0)
        seconds = 0;
    if (seconds > kLongest)
        seconds = kLongest;
    WireWriteI32(s, static_cast<int32_t>(seconds / 86400));
    WireWriteI32(s, static_cast<int32_t>(seconds % 86400 / 3600));
    WireWriteI32(s, static_cast<int32_t>(seconds % 3600 / 60));
    WireWriteI32(s, static_cast<int32_t>(seconds % 60));
}

bool ReadTimeSpan(CWireReader& r, int64_t& seconds) {
    int32_t d, h, m, sec;
    if (!(r.I32(d) && r.I32(h) && r.I32(m) && r.I32(sec)))
        return false;
    // Widened before multiplying, since a 32-bit product would overflow from 24,856 days on. The
    // fields are not held to their usual ranges: 0 days and 25 hours give 90000 seconds, which
    // WriteTimeSpan sends as 1 day and 1 hour.
    seconds = static_cast<int64_t>(d) * 86400 + static_cast<int64_t>(h) * 3600 +
              static_cast<int64_t>(m) * 60 + sec;
    return true;
}

// The strings that follow the task name, selected by the record's kind.
void WriteKindFields(CStorage* s, uint16_t kind, const std::string& inputName,
                     const std::string& outputName, const std::string& text1,
                     const std::string& text2, int32_t kindValue) {
    // A kind other than 1, 2 or 3 adds no bytes. ReadKindFields has to agree on this, or whatever
    // follows the strings in a reply is read from the wrong place.
    switch (kind) {
    case 1:
        WireWriteZString(s, inputName);
        WireWriteZString(s, outputName);
        break;
    case 3:
        WireWriteZString(s, text1);
        WireWriteZString(s, text2);
        break;
    case 2:
        WireWriteI32(s, kindValue);
        break;
    default:
        break;
    }
}

// Takes what WriteKindFields sent for the same kind, so the caller must have read the kind first.
// Strings of the other kinds are not touched and stay empty in the fresh records passed in.
bool ReadKindFields(CWireReader& r, uint16_t kind, std::string& inputName, std::string& outputName,
                    std::string& text1, std::string& text2, int32_t& kindValue) {
    switch (kind) {
    case 1:
        return r.ZString(inputName) && r.ZString(outputName);
    case 3:
        return r.ZString(text1) && r.ZString(text2);
    case 2:
        return r.I32(kindValue);
    // No bytes belong to such a kind, so the outcome is that of the reads before it.
    default:
        return r.Ok();
    }
}

// Indexed by category - CATEGORY_MEMORY: 6, 7 and 8 use slots 0, 1 and 2. A null slot means no
// lookup is installed. The slots are atomic so that one thread may install while another asks for
// a text.
std::atomic<CategoryMessageLookup> g_lookups[3] = {nullptr, nullptr, nullptr};

} // namespace

// ---- CTaskResult

int CTaskResult::Write(CStorage* s) const {
    // The size is taken as a difference because the record may be appended behind other data, as
    // it is inside requests and replies.
    const int before = s->GetSize();
    WireWriteU8(s, ok);
    WireWriteU8(s, stopped);
    WireWriteI32(s, category);
    WireWriteI32(s, value);
    // Both entries of one array go out before the next array starts. With 2 flag bytes, 8 bytes of
    // outcome, 40 of context, 12 of memory, 1 flag and 4 of count this makes kWireSize, 67. scan2D
    // is not sent.
    for (const int32_t* pair : {item, parameter, range, step, group}) {
        WireWriteI32(s, pair[0]);
        WireWriteI32(s, pair[1]);
    }
    WireWriteI32(s, physicalMemory);
    WireWriteI32(s, virtualMemoryWithCache);
    WireWriteI32(s, virtualMemoryWithoutCache);
    WireWriteU8(s, separatingSolverUsable);
    WireWriteI32(s, contextCount);
    return s->GetSize() - before;
}

// Single results are dropped and r.Ok() answers for the whole run. Using the caller's reader lets
// a cut inside a nested result fail the surrounding record too.
bool CTaskResult::ReadFrom(CWireReader& r) {
    r.U8(ok);
    r.U8(stopped);
    r.I32(category);
    r.I32(value);
    for (int32_t* pair : {item, parameter, range, step, group}) {
        r.I32(pair[0]);
        r.I32(pair[1]);
    }
    r.I32(physicalMemory);
    r.I32(virtualMemoryWithCache);
    r.I32(virtualMemoryWithoutCache);
    r.U8(separatingSolverUsable);
    r.I32(contextCount);
    return r.Ok();
}

// Returns 67 for a whole record, otherwise the bytes that were there at the start. With 10 bytes
// present, ok, stopped, category and value are set and item onwards keeps its old values.
int CTaskResult::Read(CStorage* s) {
    // Fields are taken one by one, so a cut record keeps the undelivered ones; the count
    // tells the caller how much arrived.
    const int before = s->GetRemaining();
    CWireReader r(s);
    ReadFrom(r);
    if (r.Ok())
        return kWireSize;
    // Consume the partial trailing field, as a plain short read would.
    const int left = s->GetRemaining();
    // The count is capped at 8 so that the read cannot run past this buffer.
    unsigned char sink[8];
    s->Read(sink, 1, left < 8 ? left : 8);
    return before;
}

// ---- CTaskRequest

int CTaskRequest::Write(CStorage* s) const {
    const int before = s->GetSize();
    WireWriteU64(s, window);
    WireWriteI32(s, id);
    WireWriteU8(s, returnInputs);
    WireWriteU8(s, enableCache);
    WireWriteU8(s, parallel);
    WireWriteU8(s, nearField);
    WireWriteU16(s, action);
    WireWriteU16(s, contentMask);
    WireWriteU16(s, namesMask);
    WireWriteU16(s, kind);
    WireWriteU16(s, clientType);
    // The fields so far take 26 bytes and the result 67, so the task name starts at offset 93.
    result.Write(s);
    WireWriteZString(s, taskName);
    WriteKindFields(s, kind, inputName, outputName, text1, text2, kindValue);
    return s->GetSize() - before;
}

bool CTaskRequest::Read(CStorage* s) {
    // Parsing into a local keeps *this whole when the bytes turn out to be cut.
    CTaskRequest t;
    CWireReader r(s);
    r.U64(t.window);
    r.I32(t.id);
    r.U8(t.returnInputs);
    r.U8(t.enableCache);
    r.U8(t.parallel);
    r.U8(t.nearField);
    r.U16(t.action);
    r.U16(t.contentMask);
    r.U16(t.namesMask);
    r.U16(t.kind);
    r.U16(t.clientType);
    // Not result.Read, which accepts a cut record and would start a reader of its own.
    t.result.ReadFrom(r);
    r.ZString(t.taskName);
    ReadKindFields(r, t.kind, t.inputName, t.outputName, t.text1, t.text2, t.kindValue);
    if (!r.Ok())
        return false;
    *this = std::move(t);
    return true;
}

// ---- CTaskReply

int CTaskReply::Write(CStorage* s) const {
    const int before = s->GetSize();
    WireWriteU64(s, window);
    WireWriteI32(s, id);
    WireWriteU8(s, inputsIncluded);
    WireWriteU16(s, contentMask);
    WireWriteU16(s, transferFlags);
    WireWriteU16(s, kind);
    result.Write(s);
    transferResult.Write(s);
    WireWriteZString(s, taskName);
    WriteKindFields(s, kind, inputName, outputName, text1, text2, kindValue);
    // Behind the strings nothing has a fixed offset any more; the reader finds these fields only
    // by having parsed the kind and the strings correctly.
    WriteTimeSpan(s, elapsedSeconds);
    WireWriteI32(s, steps);
    WireWriteI32(s, sections);
    WireWriteI32(s, planeWaves);
    WireWriteI32(s, stages);
    return s->GetSize() - before;
}

bool CTaskReply::Read(CStorage* s) {
    // Starts from the defaults, so optional fields of other kinds do not survive from an earlier
    // reply.
    CTaskReply t;
    CWireReader r(s);
    r.U64(t.window);
    r.I32(t.id);
    r.U8(t.inputsIncluded);
    r.U16(t.contentMask);
    r.U16(t.transferFlags);
    r.U16(t.kind);
    t.result.ReadFrom(r);
    t.transferResult.ReadFrom(r);
    r.ZString(t.taskName);
    ReadKindFields(r, t.kind, t.inputName, t.outputName, t.text1, t.text2, t.kindValue);
    ReadTimeSpan(r, t.elapsedSeconds);
    r.I32(t.steps);
    r.I32(t.sections);
    r.I32(t.planeWaves);
    r.I32(t.stages);
    if (!r.Ok())
        return false;
    *this = std::move(t);
    return true;
}

// ---- CStatusReport

int CStatusReport::Write(CStorage* s) const {
    const int before = s->GetSize();
    WireWriteU64(s, window);
    // Ten int32 after the window, listed in the same order in Read. With the two flags and the
    // time span they give 8 + 40 + 2 + 16 = 66 bytes.
    for (int32_t v :
         {reserved, steps, step, sections, section, planeWaves, planeWave, stages, stage, percent})
        WireWriteI32(s, v);
    WireWriteU8(s, stopping);
    WireWriteU8(s, paused);
    WriteTimeSpan(s, elapsedSeconds);
    return s->GetSize() - before;
}

bool CStatusReport::Read(CStorage* s) {
    CStatusReport t;
    CWireReader r(s);
    r.U64(t.window);
    for (int32_t* v : {&t.reserved, &t.steps, &t.step, &t.sections, &t.section, &t.planeWaves,
                       &t.planeWave, &t.stages, &t.stage, &t.percent})
        r.I32(*v);
    r.U8(t.stopping);
    r.U8(t.paused);
    ReadTimeSpan(r, t.elapsedSeconds);
    if (!r.Ok())
        return false;
    *this = t;
    return true;
}

// ---- category texts and memory sizes

std::string GetTaskCategoryText(int category, int value) {
    switch (category) {
    case CATEGORY_NO_ERRORS:
        return "No errors";
    case CATEGORY_UNKNOWN:
        return "Unknown error";
    case CATEGORY_NO_INPUT_NAME:
        return "Can't determine input name";
    case CATEGORY_NO_OUTPUT_NAME:
        return "Can't determine output name";
    case CATEGORY_NO_TASK_NAME:
        return "Can't determine task name";
    case CATEGORY_MAP_FILE:
        // The value is the system's error: a full /dev/shm is the one a person can act on.
        if (value == ENOSPC)
            return std::string("Can't map file: ") + platform::SharedMapping::kSharedMemoryFullText;
        return "Can't map file";
    case CATEGORY_MEMORY:
    case CATEGORY_LVX:
    case CATEGORY_CHECK: {
        // Loaded once, so the pointer tested is the pointer called even if another thread replaces
        // the lookup in between.
        const CategoryMessageLookup lookup = g_lookups[category - CATEGORY_MEMORY].load();
        return lookup ? lookup(value) : std::string();
    }
    case CATEGORY_SOLVER:
        return CSolvException::GetMessageText(value);
    case CATEGORY_OUT_CREATION:
        return "Output parameters creation failed";
    case CATEGORY_OUT_NOT_FILLED:
        return "Output parameters aren't filled";
    // Also reached by 10, a number that has no category.
    default:
        return std::string();
    }
}

// The range test also keeps the index inside the table. Storing null takes a lookup out again, and
// its category then has an empty text.
void SetCategoryMessageLookup(int category, CategoryMessageLookup lookup) {
    if (category >= CATEGORY_MEMORY && category <= CATEGORY_CHECK)
        g_lookups[category - CATEGORY_MEMORY].store(lookup);
}

std::string FormatMemorySize(const char* label, uint32_t kilobytes) {
    // The unit changes at exactly 1,048,576 KB: 1536 KB gives "1.500 Mb", 1048575 KB still
    // "1023.999 Mb", and 1572864 KB "1.500 Gb".
    const bool giga = kilobytes >= 1048576u;
    const double amount = giga ? kilobytes / 1048576.0 : kilobytes / 1024.0;
    return std::string(label) + ": " + FormatFixedC(amount, 3) + (giga ? " Gb" : " Mb");
}
