// The project document and the loaded result: the questions about the result's unsaved data
// before it is closed, and the restoring of the result's input into the project.
#include "common/message_reporter.h"
#include "common/storage.h"
#include "gui/core/project_doc.h"
#include "gui/core/project_frame.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"
#include "gui/input/report_exception.h"
#include "model/scan_binary.h"

#include <string>

namespace {

enum class EAsked { Save, Skip, Cancel };

EAsked AskToSave(const std::string& taskName, const char* what) {
    SMessageBox box;
    box.text = "Trying to close results named \"" + taskName + "\".\n\n" + what +
               " have been modified. Save?";
    box.caption = "Lumavex";
    box.icon = EMessageIcon::Question;
    box.buttons = EMessageButtons::YesNoCancel;
    box.defaultButton = EMessageAnswer::Yes;
    switch (ReportMessage(box)) {
    case EMessageAnswer::Yes:
        return EAsked::Save;
    case EMessageAnswer::No:
        return EAsked::Skip;
    default:
        return EAsked::Cancel;
    }
}

void ReportSaveFailure(const char* text) {
    ReportMessage(text, "Lumavex", EMessageIcon::Warning);
}

} // namespace

bool CProjectDoc::SaveModifiedResults() {
    CLvxTaskParams& results = m_taskParams;
    const std::string name = results.GetTaskName();
    if (results.AreGraphsModified() != 0) {
        switch (AskToSave(name, "Graphs")) {
        case EAsked::Cancel:
            return false;
        case EAsked::Save:
            if (results.SaveGraphs(name) != 1) {
                ReportSaveFailure("Can't save graphs!");
                return false;
            }
            if (results.SaveGraphs3D(name) != 1) {
                ReportSaveFailure("Can't save graphs3D!");
                return false;
            }
            break;
        case EAsked::Skip:
            break;
        }
    }
    if (results.AreTablesModified() != 0) {
        switch (AskToSave(name, "Tables")) {
        case EAsked::Cancel:
            return false;
        case EAsked::Save:
            if (results.SaveTables(name) != 1) {
                ReportSaveFailure("Can't save tables!");
                return false;
            }
            break;
        case EAsked::Skip:
            break;
        }
    }
    if (results.IsOrderSettingsModified() != 0) {
        switch (AskToSave(name, "Order report settings")) {
        case EAsked::Cancel:
            return false;
        case EAsked::Save:
            if (results.SaveOrders(name) != 1) {
                ReportSaveFailure("Can't save order report settings!");
                return false;
            }
            break;
        case EAsked::Skip:
            break;
        }
    }
    return true;
}

void CProjectDoc::RestoreTaskInput() {
    CLvxTaskParams& result = m_taskParams;
    DestroyLayerTree();
    // The tree is built without items and shown in one pass at the end; the control comes
    // back whatever leaves this function.
    struct SDetachedTree {
        SLBTreeContext& context;
        ILBTreeControl* const tree;
        ~SDetachedTree() { context.tree = tree; }
    } detached{*m_context, m_context->tree};
    m_context->tree = nullptr;
    const bool restored = RunReported([&] {
        // The result's values shown relative to its period and wavelength keep what they show.
        result.GetInParams().ApplyRunTimeUnitFactors();
        m_inParams->CopyFrom(result.GetInParams());
        m_root = std::make_unique<CLBTreeGrating>(m_context.get());
        bool built = false;
        if (result.HasBlob()) {
            const std::vector<uint8_t>& blob = result.GetBlob();
            CStorage stream(CStorage::kDefaultBlockSize);
            stream.Load(blob.data(), static_cast<int>(blob.size()));
            m_root->CreateDefaultTree();
            stream.Rewind();
            if (m_root->ReadFromStorage(&stream) == 1) {
                m_root->RenumberLayers();
                built = true;
            } else {
                // Renumbering a tree that stopped half-way would drop every layer it lacks:
                // the partial tree goes, and the tree is built from the result's layers.
                DestroyLayerTree();
                m_inParams->CopyFrom(result.GetInParams());
                m_root = std::make_unique<CLBTreeGrating>(m_context.get());
            }
        }
        if (!built)
            m_root->BuildFromParams();
    });
    if (!m_root) {
        m_root = std::make_unique<CLBTreeGrating>(m_context.get());
        m_root->BuildFromParams();
    }
    m_context->tree = detached.tree;
    m_root->InsertTreeItems();
    m_treeBuilding = 0;
    m_inParams->ResetTreeSelection();
    if (!restored)
        return;

    Scan_CopyPlan(result.GetScanParams(), &m_scanParams);
    if (m_frame != nullptr) {
        m_frame->UpdateAllViews();
        m_frame->RefreshScanningView();
    }
    Scan_SetDefaultL(&m_scanParams, m_inParams->GreenTerms().GetValue());
    Scan_SetDefaultN(&m_scanParams, m_inParams->CollocationPoints().GetValue());
}

bool CProjectDoc::RestoreResultInput(const std::function<bool()>& makeNewProject) {
    const bool wasModified = IsModified();
    m_restoring = 1;
    SetModifiedFlag(true);
    // The frame's New may run and still make no project (its save question cancelled): the
    // mark of a new project made for the restore is what tells.
    const bool made = makeNewProject() && m_newDocumentForRestore != 0;
    // A cancelled question must not leave the request for the next File New, which would
    // then keep the loaded result instead of listing the results again.
    m_restoring = 0;
    if (!made) {
        SetModifiedFlag(wasModified);
        m_newDocumentForRestore = 0;
        return false;
    }
    RestoreTaskInput();
    m_newDocumentForRestore = 0;
    if (m_frame != nullptr)
        m_frame->ClearStatusView();
    SetModifiedFlag(true);
    return true;
}
