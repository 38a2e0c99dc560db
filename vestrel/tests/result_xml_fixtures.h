// Helpers of the result-file tests: a task input, step records filled with known results, the
// writer's state for a reply, and a reader of the written file that goes straight to libxml2
// (not through the suite's own document classes), so that the tests see what a user's script
// sees.
#pragma once

#include "common/task_records.h"
#include "model/in_params.h"
#include "model/layer_params.h"
#include "model/scan_params.h"
#include "model/step_out_params.h"
#include "model/units.h"
#include "vestrel/out_params_xml_saver.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// An initialised task input: `media` lossless media of index 1 (custom indices), wavelength
// 500 nm, period 1000 nm, normal incidence in the general mounting, N = 100, L = 50.
class TaskInput {
public:
    explicit TaskInput(int media = 2) {
        in.Init();
        while (in.GetLayerList().GetCount() < media)
            in.GetLayerList().InsertLayer(1);
        for (int k = 0; k < in.GetLayerList().GetCount(); ++k) {
            CLayerParams& l = *in.GetLayerList().GetLayer(k);
            l.UseCustomRI() = 1;
            l.RefractiveIndexRe() = 1.0;
            l.RefractiveIndexIm() = 0.0;
            l.PermeabilityRe() = 1.0;
            l.PermeabilityIm() = 0.0;
        }
        in.Wavelength().SetValueIn(500.0, LENGTH_UNIT_NM);
        in.Period().SetValueIn(1000.0, LENGTH_UNIT_NM);
        in.Frequency() = 1000.0;
        in.PolarAngle() = 0.0;
        in.AzimuthAngle() = 0.0;
        in.MountingType() = 0;
        in.CollocationPoints() = 100;
        in.GreenTerms() = 50;
        in.CalculationMode() = 1;
    }
    ~TaskInput() { in.Release(); }
    TaskInput(const TaskInput&) = delete;
    TaskInput& operator=(const TaskInput&) = delete;

    CInParams in;
};

// A reply of a solved task: record kind 1, the output in the output mapping, both outcomes ok.
inline CTaskReply SolvedReply() {
    CTaskReply r;
    r.kind = 1;
    r.transferFlags = TRANSFER_MAPPING;
    r.elapsedSeconds = 3725;
    return r;
}

// Fills a step record with a TE result for the reflected orders -1 … 1 whose order-0
// efficiency is `marker` (so that a test can tell the records apart), and sets its angles.
inline void FillTE(CStepOutParams& rec, double marker) {
    rec.status.ok = 1;
    if (!rec.outParams) {
        rec.outParams = std::make_unique<COutParams>();
        rec.outParams->Init();
    }
    COutParams& o = *rec.outParams;
    o.SetReflectedOrders(-1, 1, false);
    o.PolarizationType() = OUT_POLARIZATION_TE;
    for (int n = -1; n <= 1; ++n) {
        o.EfficiencyTE().GetAt(n).SetValue(n == 0 ? marker : 0.125);
        o.DiffractionAngle().GetAt(n).SetValue(30.0 * n);
        o.Phase().GetAt(n).SetValue(10.0 * n);
        o.Amplitude().GetAt(n).SetValue(0.5);
        o.OrderFlag().GetAt(n).SetValue(ORDER_FLAG_PROPAGATING);
    }
    o.EnergyBalanceTE() = 1.0;
}

inline double Marker(int column, int index) {
    return (column * 10000.0 + index) / 1e6;
}

// Every record of every column filled by FillTE with the marker (column × 10000 + index) / 1e6.
inline void FillAllRecords(CScanParams& plan) {
    for (int c = 0; c < kScanColumns; ++c)
        for (int i = 0; i < plan.stepCounts[c]; ++i)
            FillTE(plan.stepOuts[c][i], Marker(c, i));
}

// The written file, read back with libxml2.
class ResultFile {
public:
    ResultFile() = default;
    ~ResultFile() {
        if (m_doc)
            xmlFreeDoc(m_doc);
    }
    ResultFile(const ResultFile&) = delete;
    ResultFile& operator=(const ResultFile&) = delete;

    bool Load(const std::string& path) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        return m_doc != nullptr;
    }
    xmlNode* Root() const { return xmlDocGetRootElement(m_doc); }
    std::string Encoding() const {
        return m_doc && m_doc->encoding ? reinterpret_cast<const char*>(m_doc->encoding) : "";
    }

    // Child elements, in order, all or those of one name.
    static std::vector<xmlNode*> Children(xmlNode* node, const char* name = nullptr) {
        std::vector<xmlNode*> out;
        for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE &&
                (name == nullptr || xmlStrcmp(c->name, BAD_CAST name) == 0))
                out.push_back(c);
        return out;
    }
    static std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }
    static std::optional<std::string> Attr(xmlNode* node, const char* name) {
        xmlChar* v = xmlGetProp(node, BAD_CAST name);
        if (!v)
            return std::nullopt;
        std::string s = reinterpret_cast<const char*>(v);
        xmlFree(v);
        return s;
    }
    static std::string AttrOr(xmlNode* node, const char* name) {
        return Attr(node, name).value_or("<absent>");
    }
    // The attribute names in document order.
    static std::vector<std::string> AttrNames(xmlNode* node) {
        std::vector<std::string> out;
        for (xmlAttr* a = node->properties; a; a = a->next)
            out.push_back(reinterpret_cast<const char*>(a->name));
        return out;
    }
    static std::string Text(xmlNode* node) {
        xmlChar* t = xmlNodeGetContent(node);
        std::string s = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
        return s;
    }
    // A number attribute read in the "C" form.
    static double Number(xmlNode* node, const char* name) {
        const std::string s = AttrOr(node, name);
        double v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        EXPECT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << name << "=" << s;
        return v;
    }

    // The Steps element of the document.
    std::vector<xmlNode*> Steps() const {
        auto containers = Children(Root(), "Steps");
        return containers.empty() ? std::vector<xmlNode*>() : Children(containers[0], "Step");
    }

private:
    xmlDoc* m_doc = nullptr;
};

// A private folder for the written files.
class ResultXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lvx-result-xml-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    SVestrelResultState State(CInParams* in, const CTaskReply* reply,
                              uint32_t kind = OUTPUTREADY_NOTIFICATION) {
        SVestrelResultState s;
        s.inParams = in;
        s.lastReply = reply;
        s.lastMessageKind = kind;
        return s;
    }

    // Writes the file and reads it back; fails the test when either does not work.
    void Write(CScanParams* plan, const SVestrelResultState* state, ResultFile& file) {
        const std::string path = folder + "/result.xml";
        COutParamsXMLSaver::SaveToFile(path.c_str(), plan, state);
        ASSERT_TRUE(file.Load(path));
    }

    std::string folder;
};
