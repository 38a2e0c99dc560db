// Fakes of the three sides of the data exchange: a parameter edit field that keeps what it is
// told in members, an exchange over a table of such fields that records where the focus went,
// and a project document around an input with a title, a loading state and the modified calls.
#pragma once

#include "gui/input/data_exchange.h"
#include "gui/input/lvx_in_params.h"

#include <map>
#include <string>
#include <vector>

namespace lvxtest {

class FakeParamEdit : public IParamEditField {
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    std::string GetUnitText() const override { return unitCaption; }
    void SetUnitCaption(const char* name) override {
        if (name == nullptr) {
            unitCaption.clear();
            return;
        }
        // The shell's field shows "1/wavelength" as "1/l".
        std::string shown = name;
        unitCaption = shown == "1/wavelength" ? "1/l" : shown;
    }
    void UpdateUnitChecks() override {
        ++unitCheckCalls;
        checkedUnit = unitCaption;
    }
    void SetSpinPos(int position) override {
        spinPos = position;
        ++spinCalls;
    }
    void SetEditable(bool e) override { editable = e; }

    std::string text;
    std::string unitCaption;
    std::string checkedUnit;
    int unitCheckCalls = 0;
    int spinPos = -1;
    int spinCalls = 0;
    bool editable = true;
};

// An exchange over the fields of a fake view, created on first use by id.
class FakeDataExchange : public CDataExchange {
public:
    explicit FakeDataExchange(bool save) : CDataExchange(save) {}

    // The field of an id, made when missing.
    FakeParamEdit& Field(int id) { return fields[id]; }
    // Removes a field, so the view has none of that id.
    void Remove(int id) { fields.erase(id); }

    std::map<int, FakeParamEdit> fields;
    std::vector<int> focused; // the controls OnFail gave the focus, in order

protected:
    IParamEditField* FindParamEdit(int id) override {
        auto it = fields.find(id);
        return it == fields.end() ? nullptr : &it->second;
    }
    void OnFail(int id) override { focused.push_back(id); }
};

// A project document around its own input.
class FakeExchangeDocument : public IParamExchangeDocument {
public:
    CLvxInParams& GetInParams() override { return in; }
    void SetModifiedFlag(bool modified) override { modifiedCalls.push_back(modified); }
    std::string GetTitle() const override { return title; }
    bool IsLoading() const override { return loading; }

    CLvxInParams in;
    std::string title = "Untitled";
    bool loading = false;
    std::vector<bool> modifiedCalls;
};

} // namespace lvxtest
