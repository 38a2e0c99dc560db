/*
 * Keeps a border's shape parameters, its own three profiles and a map from sections of the
 * aperture to further profiles, and moves all of it to and from a stream. A section's position is
 * centred onto a fixed square table whose cell holds a kind and an index; an index of 0 or more
 * selects a block of a per-section set, a negative one leads back to the border's own profile. The
 * cell table and the three sets are built on first need, and one fill value stands for a uniform
 * table. Init has to come before Read and the section profile getters.
 */
#include "model/border_params.h"

#include "common/constants.h"
#include "common/storage.h"
#include "model/block_stream_size.h"
#include "model/lvx_exception.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// The position of a row is the code that GetBorderProfileTypeInfo looks up, so rows must keep
// their order: code 3 gives Sawtooth. The last row has a null description, which users of that
// field must allow for.
constexpr SBorderProfileTypeInfo kProfileTypes[] = {
    {"Trapezoidal", 0, 0, "Common trapezoidal type"},
    {"Lammelar", 0, 1, "Lamellar trapezoidal type"},
    {"Triangular", 0, 2, "Triangular trapezoidal type"},
    {"Sawtooth", 0, 3, "Sawtooth trapezoidal type"},
    {"Sine trapezoidal", 1, 0, "Common sine trapezoidal type"},
    {"Sinusoidal", 1, 1, "Sinusoidal sine trapezoidal type"},
    {"Trigonometric", 2, 0, "Trigonometric type"},
    {"Polygonal", 3, 0, "Polygonal type"},
    {"Cubic spline", 4, 0, "Cubic spline type"},
    {"Section-dependent", -1, -1, nullptr},
};

// Constructs, initialises and fills the 1090 blocks of one kind. A failure destroys them all
// again (destroying a block frees what its parameters hold).
template <class Block, class Fill> std::unique_ptr<Block[]> MakeSectionBlocks(Fill fill) {
    // The callers store the result only after this function returns, so when an allocation, Init
    // or fill throws, their member stays null and the made flag stays 0.
    std::unique_ptr<Block[]> blocks(new (std::nothrow) Block[CBorderParams::kSectionProfileCount]);
    if (!blocks)
        throw CLvxException(LVX_SYSTEM_ERROR);
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n) {
        blocks[n].Init();
        fill(blocks[n], n);
    }
    return blocks;
}

// A scratch buffer for the cells; CLvxException 6 without memory.
std::unique_ptr<unsigned char[]> CellBuffer() {
    std::unique_ptr<unsigned char[]> buffer(
        new (std::nothrow) unsigned char[CBorderParams::kCellBytes]);
    if (!buffer)
        throw CLvxException(LVX_SYSTEM_ERROR);
    return buffer;
}

// A table of every cell, each holding `fill`.
std::unique_ptr<SSectionCell[]> NewCellTable(const SSectionCell& fill) {
    std::unique_ptr<SSectionCell[]> table(new (std::nothrow)
                                              SSectionCell[CBorderParams::kCellCount]);
    if (!table)
        throw CLvxException(LVX_SYSTEM_ERROR);
    // Starting from the fill value means that the change from a uniform border to a full table
    // alters no lookup result.
    std::fill(table.get(), table.get() + CBorderParams::kCellCount, fill);
    return table;
}

// Each block is released before the array is deleted, and the null pointer left behind makes a
// second call harmless. The function is noexcept, so an exception out of Release would end the
// program.
template <class Block> void ReleaseSectionBlocks(std::unique_ptr<Block[]>& blocks) noexcept {
    if (!blocks)
        return;
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n)
        blocks[n].Release();
    blocks.reset();
}

template <class Block> void WriteSectionBlocks(Block* blocks, CStorage* stream) {
    // One flag byte precedes the blocks and no count is stored: a reader relies on
    // kSectionProfileCount, and changing that constant changes the stream form.
    const uint8_t made = blocks ? 1 : 0;
    StorageWrite(&made, 1, 1, stream);
    if (!blocks)
        return;
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n)
        blocks[n].Write(stream);
}

// The made flag of a kind; CLvxException 1 when the stream has no byte left or holds neither
// 0 nor 1.
bool ReadMadeFlag(CStorage* stream) {
    uint8_t flag = 0;
    if (StorageRead(&flag, 1, 1, stream) != 1 || flag > 1)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    return flag == 1;
}

// The set must exist already; Read makes it first. Each block is checked by itself, so a cut
// stream is noticed at the first short block.
template <class Block> void ReadSectionBlocks(Block* blocks, CStorage* stream) {
    for (int n = 0; n < CBorderParams::kSectionProfileCount; ++n)
        ReadTablePartExactly(blocks[n], stream);
}

void PutLE32(unsigned char* p, int32_t v) {
    // Shifting the unsigned value gives the same bytes on every machine, for negative numbers too:
    // −1 becomes four bytes of 255, and 258 becomes 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t GetLE32(const unsigned char* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// Row or column of a section: index − count/2 + 49, in 64 bits so that no argument can
// overflow; results beyond the int range only say "outside the table".
int SectionCell(int index, int count) {
    // The index count/2 lands on 49 whatever the count, so divisions of different sizes share the
    // middle of the table. With 7 sections the halving gives 3 and index 3 maps to 49; with 10
    // sections index 5 does.
    const int64_t r = static_cast<int64_t>(index) - count / 2 + 49;
    // A plain narrowing could wrap a far-off result round to a valid row. The clamped values fail
    // the range tests in GetCell and SetCell instead.
    if (r < INT_MIN)
        return INT_MIN;
    if (r > INT_MAX)
        return INT_MAX;
    return static_cast<int>(r);
}

} // namespace

const SBorderProfileTypeInfo* GetBorderProfileTypeInfo(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kProfileTypes)))
        return nullptr;
    return &kProfileTypes[code];
}

// ---- description table

const SParamDesc* CBorderParams::GetTable() {
    constexpr SParamType width = InitLengthType(LENGTH_UNIT_NM, 0, 4.9999995e10, 11, 4);
    constexpr SParamType depth = InitLengthType(LENGTH_UNIT_NM, 0, 5e12, 13, 4);
    constexpr SParamType angle = InitAngleType(ANGLE_UNIT_DEG, 0.0001, kGrazingDegrees, 3, 6);
    constexpr SParamType frequency = InitInverseAmountType(0, 0.5001, 99999.9999, 5, 4);
    constexpr SParamType scale = InitRealType(REAL_UNIT_PLAIN, 1e-6, 1e6, 3, 6);
    // The table order is also the byte order of the stream, so moving or inserting an entry
    // changes the stored form. The captions "ridge width", "plane bottom width" and "depth" occur
    // twice, once for the trapezoidal and once for the sine trapezoidal fields, so a caption alone
    // does not identify an entry. The table is static because the block keeps using the pointer
    // after this call.
    static constexpr SParamDesc table[kEntryCount] = {
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_resizingForScanning),
                      "resizing for scanning"),
        MakeParamDesc(InitEnumType(0, 0, 4, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_traDependent), "depended parameter in tra"),
        MakeParamDesc(InitEnumType(0, 0, 3, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_sintraDependent),
                      "depended parameter in sintra"),
        MakeParamDesc(InitEnumType(0, 0, 9, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_shapeType), "type of grating shape"),
        MakeParamDesc(scale, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_scaleCoeffPoly),
                      "Scale coeff poly"),
        MakeParamDesc(scale, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_scaleCoeffTrig),
                      "Scale coeff trig"),
        MakeParamDesc(angle, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_leftAngle),
                      "left angle"),
        MakeParamDesc(angle, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_rightAngle),
                      "right angle"),
        MakeParamDesc(width, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_ridgeWidth),
                      "ridge width"),
        MakeParamDesc(width, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_bottomWidth),
                      "plane bottom width"),
        MakeParamDesc(depth, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_depth), "depth"),
        MakeParamDesc(frequency, InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_leftSineFrequency), "left sine frequency"),
        MakeParamDesc(frequency, InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_rightSineFrequency),
                      "right sine frequency"),
        MakeParamDesc(width, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_sintraRidgeWidth),
                      "ridge width"),
        MakeParamDesc(width, InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_sintraBottomWidth), "plane bottom width"),
        MakeParamDesc(depth, InitScalarShape(), LVX_PARAM_OFFSET(CBorderParams, m_sintraDepth),
                      "depth"),
        MakeParamDesc(InitEnumType(0, 0, 1, 0), InitScalarShape(),
                      LVX_PARAM_OFFSET(CBorderParams, m_profileChanging),
                      "type of groove profile changing along aperture"),
    };
    return table;
}

// ---- life cycle

CBorderParams::CBorderParams() : CParamsBlock(kEntryCount, GetTable()) {}

// Because the default constructor has finished by the time the body runs, the destructor cleans up
// if a later step throws. The copy gets a cell table of its own, so SetCell on one border does not
// show in the other.
CBorderParams::CBorderParams(const CBorderParams& other) : CBorderParams() {
    m_fill = other.m_fill;
    if (other.m_cells) {
        m_cells = NewCellTable(m_fill);
        std::copy(other.m_cells.get(), other.m_cells.get() + kCellCount, m_cells.get());
    }
    CopyBlockThroughStream(*this, other);
}

CBorderParams::~CBorderParams() = default;

int CBorderParams::Init() {
    // This stays outside the try block: if it throws, none of the profiles has been initialised
    // yet and there is nothing to undo here.
    const int count = CParamsBlock::Init();
    try {
        m_polyProfile.Init();
        m_trigProfile.Init();
        m_splineProfile.Init();
    } catch (...) {
        // Releasing a block that was never initialised does nothing.
        m_polyProfile.Release();
        m_trigProfile.Release();
        m_splineProfile.Release();
        CParamsBlock::Release();
        throw;
    }
    // A repeated Init drops section sets made earlier. The cells and the fill value are not
    // touched, here or in Release, so they outlast both calls.
    FreeSectionProfiles();
    return count;
}

void CBorderParams::Release() {
    CParamsBlock::Release();
    m_polyProfile.Release();
    m_trigProfile.Release();
    m_splineProfile.Release();
    FreeSectionProfiles();
}

void CBorderParams::FreeSectionKind(int kind) noexcept {
    switch (kind) {
    case SECTION_POLYGONAL:
        ReleaseSectionBlocks(m_sectionPoly);
        break;
    case SECTION_TRIGONOMETRIC:
        ReleaseSectionBlocks(m_sectionTrig);
        break;
    case SECTION_CUBIC_SPLINE:
        ReleaseSectionBlocks(m_sectionSpline);
        break;
    default:
        // Leaving here keeps an unknown kind from being used as an index into m_made below.
        return;
    }
    // The flag must change together with the pointer, since IsSectionKindMade looks at the flag
    // alone.
    m_made[kind] = 0;
}

void CBorderParams::FreeSectionProfiles() noexcept {
    FreeSectionKind(SECTION_POLYGONAL);
    FreeSectionKind(SECTION_TRIGONOMETRIC);
    FreeSectionKind(SECTION_CUBIC_SPLINE);
}

void CBorderParams::UpdateSizes() {
    CParamsBlock::UpdateSizes();
    m_polyProfile.UpdateSizes();
    m_trigProfile.UpdateSizes();
    m_splineProfile.UpdateSizes();
    // Testing the pointer in the loop condition skips a set that was never made, without building
    // it just to update sizes.
    for (int n = 0; m_sectionPoly && n < kSectionProfileCount; ++n)
        m_sectionPoly[n].UpdateSizes();
    for (int n = 0; m_sectionTrig && n < kSectionProfileCount; ++n)
        m_sectionTrig[n].UpdateSizes();
    for (int n = 0; m_sectionSpline && n < kSectionProfileCount; ++n)
        m_sectionSpline[n].UpdateSizes();
}

// ---- stream form

int CBorderParams::Write(CStorage* stream) {
    // Read takes the parts in this same order: own table, three profiles, cells, then the three
    // section sets. The returned count covers the border's own table only.
    const int count = CParamsBlock::Write(stream);
    m_polyProfile.Write(stream);
    m_trigProfile.Write(stream);
    m_splineProfile.Write(stream);

    // The cells row by row (meridional), each as two little-endian int32, in one piece.
    std::unique_ptr<unsigned char[]> cells = CellBuffer();
    unsigned char* p = cells.get();
    for (int n = 0; n < kCellCount; ++n) {
        // A uniform border writes its fill value once per cell, so the cell part has the same
        // length with or without a table.
        const SSectionCell& cell = m_cells ? m_cells[n] : m_fill;
        PutLE32(p, cell.kind);
        PutLE32(p + 4, cell.index);
        p += 8;
    }
    StorageWrite(cells.get(), 1, kCellBytes, stream);

    WriteSectionBlocks(m_sectionPoly.get(), stream);
    WriteSectionBlocks(m_sectionTrig.get(), stream);
    WriteSectionBlocks(m_sectionSpline.get(), stream);
    return count;
}

int CBorderParams::Read(CStorage* stream) {
    CheckInitialized();
    // Only the border's own table part is read by this call; it goes to the base class Read, so
    // passing *this does not lead back into this function.
    ReadTablePartExactly(*this, stream);
    ReadTablePartExactly(m_polyProfile, stream);
    ReadTablePartExactly(m_trigProfile, stream);
    ReadTablePartExactly(m_splineProfile, stream);

    // The scratch buffer starts uninitialised, so the length is tested first; otherwise a short
    // stream would leave cells made of leftover memory.
    if (stream->GetRemaining() < kCellBytes)
        throw CLvxException(LVX_ILLEGAL_FORMAT);
    std::unique_ptr<unsigned char[]> cells = CellBuffer();
    StorageRead(cells.get(), 1, kCellBytes, stream);
    // A table whose cells all hold one value (every border but a section-dependent one with
    // sections of its own) is kept as that value alone.
    const unsigned char* p = cells.get();
    const SSectionCell first{GetLE32(p), GetLE32(p + 4)};
    bool uniform = true;
    // Cell n starts at byte 8·n, kind first and index 4 bytes later. The scan stops at the first
    // cell that differs from cell 0.
    for (int n = 1; n < kCellCount && uniform; ++n)
        uniform = GetLE32(p + 8 * n) == first.kind && GetLE32(p + 8 * n + 4) == first.index;
    if (uniform) {
        FillCells(first.kind, first.index);
    } else {
        // The table is filled aside and moved in when complete, so the old cells survive a failed
        // allocation. The fill value keeps its former content, which no lookup consults while a
        // table exists.
        std::unique_ptr<SSectionCell[]> table = NewCellTable(first);
        for (int n = 0; n < kCellCount; ++n, p += 8)
            table[n] = SSectionCell{GetLE32(p), GetLE32(p + 4)};
        m_cells = std::move(table);
    }

    if (ReadMadeFlag(stream)) {
        // If the set exists already this does nothing, and the blocks are overwritten in place.
        MakeSectionPolyProfiles();
        ReadSectionBlocks(m_sectionPoly.get(), stream);
    } else {
        // A set left from before the read has to go, or the border would hold profiles that the
        // stream does not contain.
        FreeSectionKind(SECTION_POLYGONAL);
    }
    if (ReadMadeFlag(stream)) {
        MakeSectionTrigProfiles();
        ReadSectionBlocks(m_sectionTrig.get(), stream);
    } else {
        FreeSectionKind(SECTION_TRIGONOMETRIC);
    }
    if (ReadMadeFlag(stream)) {
        MakeSectionSplineProfiles();
        ReadSectionBlocks(m_sectionSpline.get(), stream);
    } else {
        FreeSectionKind(SECTION_CUBIC_SPLINE);
    }
    return GetCount();
}

// ---- section cells

int CBorderParams::SectionRow(int i, int ni) {
    return SectionCell(i, ni);
}

int CBorderParams::SectionColumn(int j, int nj) {
    return SectionCell(j, nj);
}

const SSectionCell* CBorderParams::GetCell(int row, int column) const {
    if (row < 0 || row >= kSectionTableSize || column < 0 || column >= kSectionTableSize)
        return nullptr;
    // Without a table every valid position returns the address of the same fill value. Do not keep
    // the pointer across SetCell, FillCells or Read: the cell may be freed, or a new table may
    // take the place of the fill value.
    return m_cells ? &m_cells[row * kSectionTableSize + column] : &m_fill;
}

void CBorderParams::SetCell(int row, int column, int kind, int index) {
    if (row < 0 || row >= kSectionTableSize || column < 0 || column >= kSectionTableSize)
        return;
    if (!m_cells) {
        // Storing the value that the uniform table already holds costs no allocation. Once a
        // different value has forced a table, SetCell never folds it back; FillCells, or a Read of
        // uniform cells, does.
        if (kind == m_fill.kind && index == m_fill.index)
            return;
        m_cells = NewCellTable(m_fill);
    }
    m_cells[row * kSectionTableSize + column] = SSectionCell{kind, index};
}

void CBorderParams::FillCells(int kind, int index) {
    // Dropping the table matters as much as setting the value, because GetCell prefers a table
    // whenever there is one.
    m_cells.reset();
    m_fill = SSectionCell{kind, index};
}

bool CBorderParams::HasCellTable() const {
    return m_cells != nullptr;
}

const SSectionCell* CBorderParams::CellAt(int i, int j, int ni, int nj) const {
    return GetCell(SectionRow(i, ni), SectionColumn(j, nj));
}

int CBorderParams::GetSectionKind(int i, int j, int ni, int nj) const {
    const SSectionCell* cell = CellAt(i, j, ni, nj);
    // Positions outside the table count as having no section, and GetSectionIndex gives −1 for
    // them, which sends the resolvers to the border's own profile.
    return cell ? cell->kind : SECTION_NONE;
}

int CBorderParams::GetSectionIndex(int i, int j, int ni, int nj) const {
    const SSectionCell* cell = CellAt(i, j, ni, nj);
    return cell ? cell->index : -1;
}

void CBorderParams::SetSection(int i, int j, int ni, int nj, int kind, int index) {
    SetCell(SectionRow(i, ni), SectionColumn(j, nj), kind, index);
}

// ---- section profiles

void CBorderParams::MakeSectionPolyProfiles() {
    if (m_sectionPoly)
        return;
    m_sectionPoly = MakeSectionBlocks<CPolyProfile>([](CPolyProfile& p, int n) {
        // Block 0 of a new polygonal set is the plane profile and the others hold the default, so
        // indices 0 and 1 differ from the start. The trigonometric and spline sets have no such
        // special block.
        if (n == 0)
            SetAbsolutePlaneProfile(p);
        else
            SetDefaultPolyProfile(p);
    });
    // Set last, so that an exception while building leaves both pointer and flag in the unmade
    // state.
    m_made[SECTION_POLYGONAL] = 1;
}

void CBorderParams::MakeSectionTrigProfiles() {
    if (m_sectionTrig)
        return;
    m_sectionTrig =
        MakeSectionBlocks<CTrigProfile>([](CTrigProfile& p, int) { SetDefaultTrigProfile(p); });
    m_made[SECTION_TRIGONOMETRIC] = 1;
}

void CBorderParams::MakeSectionSplineProfiles() {
    if (m_sectionSpline)
        return;
    m_sectionSpline = MakeSectionBlocks<CCubicSplineProfile>(
        [](CCubicSplineProfile& p, int) { SetDefaultCubicSplineProfile(p); });
    m_made[SECTION_CUBIC_SPLINE] = 1;
}

namespace {

void CheckSectionProfileIndex(int n) {
    if (n < 0 || n >= CBorderParams::kSectionProfileCount)
        throw CLvxException(LVX_SYSTEM_ERROR);
}

} // namespace

CPolyProfile* CBorderParams::GetSectionPolyProfile(int n) {
    CheckInitialized();
    // The index is tested before the set is made, so a bad one throws without building 1090 blocks
    // first. The returned block belongs to the border and lasts until its kind is freed, which
    // Init, Release and a Read without that set all do.
    CheckSectionProfileIndex(n);
    MakeSectionPolyProfiles();
    return &m_sectionPoly[n];
}

CTrigProfile* CBorderParams::GetSectionTrigProfile(int n) {
    CheckInitialized();
    CheckSectionProfileIndex(n);
    MakeSectionTrigProfiles();
    return &m_sectionTrig[n];
}

CCubicSplineProfile* CBorderParams::GetSectionSplineProfile(int n) {
    CheckInitialized();
    CheckSectionProfileIndex(n);
    MakeSectionSplineProfiles();
    return &m_sectionSpline[n];
}

bool CBorderParams::IsSectionKindMade(int kind) const {
    return kind >= 0 && kind < 3 && m_made[kind] != 0;
}

int CBorderParams::CountSectionProfiles(int kind, const char* name) const {
    const char* wanted = name ? name : "";
    auto count = [wanted](const auto* blocks) {
        if (!blocks)
            return 0;
        // Searching from the end gives one past the highest block whose file name differs from the
        // wanted one. If only blocks 0 and 4 differ the result is 5, so matching blocks in between
        // are counted too; 0 means that all match or that the set is not made.
        for (int n = kSectionProfileCount - 1; n >= 0; --n) {
            const char* text = blocks[n].FileName().GetString();
            if (std::strcmp(text ? text : "", wanted) != 0)
                return n + 1;
        }
        return 0;
    };
    switch (kind) {
    case SECTION_POLYGONAL:
        return count(m_sectionPoly.get());
    case SECTION_TRIGONOMETRIC:
        return count(m_sectionTrig.get());
    case SECTION_CUBIC_SPLINE:
        return count(m_sectionSpline.get());
    default:
        return 0;
    }
}

void CBorderParams::ResetPolyProfile() {
    // The check comes first so that an uninitialised profile is reported before any of its values
    // are set.
    m_polyProfile.CheckInitialized();
    SetDefaultPolyProfile(m_polyProfile);
}

// Yields the border's own profile unless the shape is section-dependent and the cell has an index
// of 0 or more. The cell's kind is not compared, so the caller must pick the resolver that fits
// it. An index of 1090 or above throws.
CPolyProfile* CBorderParams::ResolveSectionPolyProfile(int i, int j, int ni, int nj, bool reset) {
    if (m_shapeType.GetValue() != BORDER_SECTION_DEPENDENT)
        return &m_polyProfile;
    const int index = GetSectionIndex(i, j, ni, nj);
    if (index >= 0)
        return GetSectionPolyProfile(index);
    // Reached only for a section-dependent border whose cell has no profile. The reset overwrites
    // the border's own polygonal profile for good, so a caller that wants to keep it passes false.
    if (reset)
        ResetPolyProfile();
    return &m_polyProfile;
}

CCubicSplineProfile* CBorderParams::ResolveSectionSplineProfile(int i, int j, int ni, int nj) {
    if (m_shapeType.GetValue() == BORDER_SECTION_DEPENDENT) {
        const int index = GetSectionIndex(i, j, ni, nj);
        // The first hit may build the whole spline set, which is why the resolvers are not const.
        if (index >= 0)
            return GetSectionSplineProfile(index);
    }
    return &m_splineProfile;
}

CTrigProfile* CBorderParams::ResolveSectionTrigProfile(int i, int j, int ni, int nj) {
    if (m_shapeType.GetValue() == BORDER_SECTION_DEPENDENT) {
        const int index = GetSectionIndex(i, j, ni, nj);
        if (index >= 0)
            return GetSectionTrigProfile(index);
    }
    // Also the way out for a negative index; unlike the polygonal resolver, this one leaves the
    // border's own profile as it is.
    return &m_trigProfile;
}
