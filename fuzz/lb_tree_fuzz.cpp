// The readers of the layer and border tree: the tree section of a project file and the tree
// blob a task's results bring back. The first byte chooses the form (even: the project file's,
// odd: the blob), the rest is the form. Any bytes must be read or refused without harm; after
// the document's renumbering the tree must name exactly the layers of the list, and a tree
// read whole must write a form that reads back into the same tree.
#include "common/archive.h"
#include "common/message_reporter.h"
#include "common/storage.h"
#include "fuzz/fuzz_support.h"
#include "gui/input/editor_app.h"
#include "gui/input/layer_map.h"
#include "gui/input/lb_tree_elem.h"
#include "gui/input/lvx_in_params.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class SilentReporter : public IMessageReporter {
public:
    EMessageAnswer ShowMessage(const SMessageBox& box) override { return DefaultAnswerOf(box); }
};

// A tree control that keeps only the parent of each item, and stops the run on anything a real
// control could not do.
class CheckingTree : public ILBTreeControl {
public:
    LBTreeItem InsertItem(const std::string&, int, LBTreeItem parent, LBTreeItem, bool) override {
        if (parent != kLBTreeNoItem && m_parent.count(parent) == 0)
            std::abort();
        m_parent[m_next] = parent;
        return m_next++;
    }
    void DeleteItem(LBTreeItem item) override {
        if (m_parent.erase(item) == 0)
            std::abort();
        // The items below go with it.
        for (bool again = true; again;) {
            again = false;
            for (auto it = m_parent.begin(); it != m_parent.end(); ++it)
                if (it->second != kLBTreeNoItem && m_parent.count(it->second) == 0) {
                    m_parent.erase(it);
                    again = true;
                    break;
                }
        }
    }
    void SetItemText(LBTreeItem item, const std::string&) override { Check(item); }
    void SetItemData(LBTreeItem item, CLBTreeElem*) override { Check(item); }
    CLBTreeElem* GetItemData(LBTreeItem) const override { return nullptr; }
    LBTreeItem GetSelectedItem() const override { return kLBTreeNoItem; }
    size_t Count() const { return m_parent.size(); }

private:
    void Check(LBTreeItem item) const {
        if (m_parent.count(item) == 0)
            std::abort();
    }
    std::map<LBTreeItem, LBTreeItem> m_parent;
    LBTreeItem m_next = 1;
};

class Document : public ILBTreeDocument {
public:
    CLvxInParams& GetInParams() override { return in; }
    void SetModifiedFlag(bool) override {}
    bool IsTreeBuilding() const override { return true; }
    void ResetLayerMap() override { map.Reset(in.BorderCount().GetValue()); }
    void SetLayerMapEntry(int index, int value) override { map.Set(index, value); }
    void ApplyLayerReorder() override { map.Apply(in); }
    CLvxInParams in;
    CLayerMap map;
};

// A project with a root made by CreateDefaultTree on the task input.
struct Project {
    explicit Project(const CLvxInParams& task) {
        doc.in.Init();
        doc.in.CopyFrom(task);
        context.tree = &tree;
        context.document = &doc;
        context.params = &doc.in;
        root = std::make_unique<CLBTreeGrating>(&context);
        root->CreateDefaultTree();
    }
    ~Project() { root.reset(); }
    Document doc;
    CheckingTree tree;
    SLBTreeContext context;
    std::unique_ptr<CLBTreeGrating> root;
};

// The kinds of the elements in depth-first order, and whether every layer holds its border.
void Shape(const CLBTreeElem& e, int slot, std::string& out, int& layers, int& borders) {
    out += static_cast<char>('0' + e.GetType());
    if (e.GetType() == CLBTreeElem::kBorderType) {
        slot = static_cast<const CLBTreeBorder&>(e).GetBorderSlot();
        ++borders;
    }
    if (e.GetType() == CLBTreeElem::kLayerType) {
        const auto& layer = static_cast<const CLBTreeLayer&>(e);
        if (layer.GetLayerIndex() != layers++)
            std::abort();
        if (slot >= 0 && layer.GetLayerParams()->GetBorderIndex() != slot)
            std::abort();
    }
    for (const CLBTreeElem* c = e.GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        Shape(*c, slot, out, layers, borders);
    out += ')';
}

// whole: a project-file tree read whole, whose borders each made a border of their own (a blob
// may name one border twice, or the last layer's).
std::string CheckedShape(Project& p, bool whole) {
    std::string shape;
    int layers = 0, borders = 0;
    Shape(*p.root, -1, shape, layers, borders);
    if (layers != p.doc.in.BorderCount().GetValue())
        std::abort();
    if (whole && p.doc.in.GetBorderPool().GetCount() != borders + 1)
        std::abort();
    return shape;
}

int Read(Project& p, bool blob, const uint8_t* data, size_t size) {
    if (blob) {
        CStorage s;
        if (size > 0)
            s.Load(data, static_cast<int>(size));
        return p.root->ReadFromStorage(&s);
    }
    CArchive ar = CArchive::LoadFromMemory(data, size);
    return p.root->Load(ar, 0);
}

std::vector<uint8_t> Write(Project& p, bool blob) {
    if (blob) {
        CStorage s;
        if (p.root->WriteToStorage(&s) != 1)
            std::abort();
        std::vector<uint8_t> out(static_cast<size_t>(s.GetSize()));
        s.CopyTo(out.data());
        return out;
    }
    CArchive ar = CArchive::StoreToMemory();
    if (p.root->Store(ar, 0) != 1)
        std::abort();
    return ar.GetStoredBytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    // Library file names are stored against the refractive-index folder of the settings: the
    // scratch folder's, never the user's.
    static const std::string& scratch = fuzz::ScratchFolder();
    (void)scratch;
    static SilentReporter reporter;
    SetMessageReporter(&reporter);
    // The task's input: a new project with three borders in use besides the last layer's
    // (slots 0 … 3), the borders the blobs of the seeds name.
    static CLvxInParams* task = [] {
        CLvxEditorApp::Get().Reset();
        auto* in = new CLvxInParams;
        in->Init();
        in->ResetToDefaults();
        Document doc;
        doc.in.Init();
        doc.in.CopyFrom(*in);
        SLBTreeContext context;
        context.document = &doc;
        context.params = &doc.in;
        CLBTreeGrating root(&context);
        root.CreateDefaultTree();
        for (int i = 0; i < 3; ++i)
            root.AppendBorder();
        root.RenumberLayers();
        in->CopyFrom(doc.in);
        return in;
    }();

    const bool blob = (data[0] & 1) != 0;
    Project p(*task);
    const int result = Read(p, blob, data + 1, size - 1);
    p.root->RenumberLayers();
    const std::string shape = CheckedShape(p, result == 1 && !blob);
    if (result != 1)
        return 0;

    const std::vector<uint8_t> form = Write(p, blob);
    Project q(*task);
    if (Read(q, blob, form.data(), form.size()) != 1)
        std::abort();
    q.root->RenumberLayers();
    if (CheckedShape(q, !blob) != shape)
        std::abort();
    return 0;
}
