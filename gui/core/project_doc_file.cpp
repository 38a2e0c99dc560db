// The project file ".grt" (layout in project_doc.h): storing the project, and reading one into
// staged objects that take the open project's place only once the whole file was read.
#include "common/archive.h"
#include "common/storage.h"
#include "gui/core/project_doc.h"
#include "gui/core/project_frame.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "model/scan_binary.h"
#include "model/units.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <vector>

namespace {

// What the tree asks of its document while a project is read into staged objects: the staged
// input and a layer map of its own. The open project is not touched until the staged one is
// taken.
class CStagingDocument : public ILBTreeDocument {
public:
    explicit CStagingDocument(CLvxInParams* in) : m_in(in) {}
    CLvxInParams& GetInParams() override { return *m_in; }
    void SetModifiedFlag(bool) override {}
    bool IsTreeBuilding() const override { return true; }
    void ResetLayerMap() override { map.Reset(m_in->BorderCount().GetValue()); }
    void SetLayerMapEntry(int index, int value) override { map.Set(index, value); }
    void ApplyLayerReorder() override { map.Apply(*m_in); }

    CLayerMap map;

private:
    CLvxInParams* m_in;
};

// The program's factors of the units shown relative to the period and the wavelength, put back
// as they were unless the project they were set for is kept.
class CUnitFactorsGuard {
public:
    CUnitFactorsGuard()
        : m_inversePeriod(CRunTimeUnitFactors::Instance().GetInversePeriod()),
          m_inverseWavelength(CRunTimeUnitFactors::Instance().GetInverseWavelength()),
          m_electronVolt(CRunTimeUnitFactors::Instance().GetElectronVolt()) {}
    ~CUnitFactorsGuard() {
        if (!m_kept)
            Restore();
    }
    CUnitFactorsGuard(const CUnitFactorsGuard&) = delete;
    CUnitFactorsGuard& operator=(const CUnitFactorsGuard&) = delete;

    bool Changed() const {
        const CRunTimeUnitFactors& now = CRunTimeUnitFactors::Instance();
        return now.GetInversePeriod() != m_inversePeriod ||
               now.GetInverseWavelength() != m_inverseWavelength ||
               now.GetElectronVolt() != m_electronVolt;
    }
    void Keep() { m_kept = true; }

private:
    void Restore() const {
        SetInversePeriodUnitFactor(m_inversePeriod);
        SetInverseWavelengthUnitFactor(m_inverseWavelength);
        SetElectronVoltUnitFactor(m_electronVolt);
    }

    double m_inversePeriod;
    double m_inverseWavelength;
    double m_electronVolt;
    bool m_kept = false;
};

// The banner of a project file: "Lumavex ", the rest of a line of printable text, and the zero
// byte that ends it within the 128 bytes.
bool IsProjectBanner(const char (&banner)[CProjectDoc::kBannerBytes]) {
    constexpr char kName[] = "Lumavex ";
    if (std::memcmp(banner, kName, sizeof kName - 1) != 0)
        return false;
    for (const char c : banner) {
        if (c == '\0')
            return true;
        if (c < ' ' || c > '~')
            return false;
    }
    return false;
}

} // namespace

struct CProjectDoc::SStagedProject {
    SStagedProject(const SLBTreeContext& live, const OrderPalette& reflectedNow,
                   const OrderPalette& transmittedNow)
        : in(std::make_unique<CLvxInParams>()), document(in.get()),
          context(std::make_unique<SLBTreeContext>(live)),
          reflected(std::make_unique<OrderPalette>(reflectedNow)),
          transmitted(std::make_unique<OrderPalette>(transmittedNow)) {
        context->document = &document;
        context->params = in.get();
        // The staged tree is built without items; the document shows it once it takes it.
        context->tree = nullptr;
    }
    ~SStagedProject() {
        // The elements go first, while the context they delete their items through exists.
        root.reset();
    }
    SStagedProject(const SStagedProject&) = delete;
    SStagedProject& operator=(const SStagedProject&) = delete;

    std::unique_ptr<CLvxInParams> in;
    CStagingDocument document;
    std::unique_ptr<SLBTreeContext> context;
    // The colours the file does not hold (orders 1 … 10000, and those after a short table)
    // keep the values they have now.
    std::unique_ptr<OrderPalette> reflected;
    std::unique_ptr<OrderPalette> transmitted;
    CScanParams plan;
    std::unique_ptr<CLBTreeGrating> root;
};

void CProjectDoc::Serialize(CArchive& archive) {
    if (m_frame != nullptr)
        m_frame->FocusScanningView();
    if (archive.IsStoring()) {
        StoreProject(archive);
        return;
    }

    std::istream& stream = archive.GetInputStream();
    const std::streampos start = stream.tellg();
    CUnitFactorsGuard factors;
    std::unique_ptr<SStagedProject> staged = ReadProject(archive);
    // Values shown in "1/d", "1/wavelength" or "eV" are read through the factors of those
    // units, which follow the project's period and wavelength; the tree comes before them in
    // the file. Read once more with the file's own factors when they differ from the open
    // project's.
    staged->in->ApplyRunTimeUnitFactors();
    if (factors.Changed() && start != std::streampos(-1)) {
        staged.reset();
        stream.clear();
        stream.seekg(start);
        staged = ReadProject(archive);
    }
    factors.Keep();
    TakeProject(*staged);
}

void CProjectDoc::StoreProject(CArchive& archive) {
    char banner[kBannerBytes] = {};
    std::memcpy(banner, kBanner, std::strlen(kBanner));
    archive.Write(banner, sizeof banner);

    if (!m_root || m_root->Store(archive, 0) != 1)
        throw CDocumentError("Its layers and borders cannot be written.");
    StoreOrderPaletteHalves(archive, *m_reflectedPalette, *m_transmittedPalette);

    CStorage plan(CStorage::kDefaultBlockSize);
    Scan_Write(&m_scanParams, &plan, true, 1);
    std::vector<uint8_t> bytes(static_cast<size_t>(plan.GetSize()));
    plan.CopyTo(bytes.data());
    archive.WriteInt32(static_cast<int32_t>(bytes.size()));
    archive.Write(bytes.data(), bytes.size());

    m_inParams->Serialize(archive);
}

std::unique_ptr<CProjectDoc::SStagedProject> CProjectDoc::ReadProject(CArchive& archive) {
    auto staged =
        std::make_unique<SStagedProject>(*m_context, *m_reflectedPalette, *m_transmittedPalette);
    char banner[kBannerBytes];
    archive.ReadExact(banner, sizeof banner);
    // Every build of the program wrote its name and build into the banner: a file that does
    // not begin so is no project, and its tree is not read (its values would be refused one
    // by one, each with a box of its own).
    if (!IsProjectBanner(banner))
        throw CDocumentError("Its layers and borders cannot be read.");

    // Everything but the layer that closes the list comes from the file. (Not the defaults of
    // a new project: they would set the unit factors the file is read through.)
    CLvxInParams& in = *staged->in;
    in.Init();
    staged->root = std::make_unique<CLBTreeGrating>(staged->context.get());
    staged->root->CreateDefaultTree();
    // The tree's elements made before a failure stay in it: an incomplete tree is no project.
    if (staged->root->Load(archive, 0) != 1)
        throw CDocumentError("Its layers and borders cannot be read.");
    staged->root->RenumberLayers();

    LoadOrderPaletteHalves(archive, *staged->reflected, *staged->transmitted);

    const uint32_t length = static_cast<uint32_t>(archive.ReadInt32());
    if (length > static_cast<uint64_t>(archive.GetBytesLeft()) ||
        length > static_cast<uint32_t>(std::numeric_limits<int>::max()))
        throw CArchiveException(CArchiveException::kEndOfFile, archive.GetFileName());
    std::vector<uint8_t> bytes(length);
    archive.ReadExact(bytes.data(), bytes.size());
    CStorage plan(CStorage::kDefaultBlockSize);
    plan.Load(bytes.data(), static_cast<int>(length));
    if (Scan_Read(&staged->plan, &plan) == 0 || staged->plan.errorCode != SCAN_NO_ERROR)
        throw CDocumentError("Its scanning plan cannot be read.");

    in.Serialize(archive);
    in.ResetTreeSelection();
    return staged;
}

void CProjectDoc::TakeProject(SStagedProject& staged) {
    m_inParams->ResetTreeSelection();
    ILBTreeControl* const tree = m_context->tree;
    DestroyLayerTree();

    m_inParams = std::move(staged.in);
    m_context = std::move(staged.context);
    m_context->document = this;
    m_context->params = m_inParams.get();
    m_context->tree = tree;
    m_root = std::move(staged.root);
    m_root->InsertTreeItems();
    m_layerMap = staged.document.map;
    m_treeBuilding = 0;

    // The tables stay the program's; the input's lines show them.
    *m_reflectedPalette = *staged.reflected;
    *m_transmittedPalette = *staged.transmitted;
    CLvxOrderSelection& selection = m_inParams->GetOrderSelection();
    selection.reflected.palette = m_reflectedPalette.get();
    selection.transmitted.palette = m_transmittedPalette.get();

    m_scanParams = std::move(staged.plan);
    m_loading = 1;
    m_viewsToInitialise = -1;
    if (m_frame != nullptr)
        m_frame->ClearStatusView();
}
