#pragma once
// Support for the change-handling tests: device rules that record every call (and can change
// elements to start cascades), and a built model with a small catalogue of unit, dependent,
// coupled, command and display elements on top of the standard elements.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/device_rules.h"
#include "datamodel/element_creation.h"
#include "framework/parameters.h"
#include "model_test_support.h"
#include "platform/variant.h"

namespace datamodel_test {

// Device rules that record "name@depth" of every call and run an optional hook.
class RecordingRules : public datamodel::IDeviceRules {
  public:
    using Hook =
        std::function<void(const datamodel::DataElementRef&, framework::DTMContext&, int32_t)>;

    void EvaluateParamDependencies(const datamodel::DataElementRef& Element,
                                   framework::DTMContext& DTMContext, int32_t Depth) override {
        Evaluated.push_back(Element->Name + "@" + std::to_string(Depth));
        if (OnEvaluate) OnEvaluate(Element, DTMContext, Depth);
    }
    void SyncTwinParameters(const datamodel::DataElementRef& Element, framework::DTMContext&,
                            int32_t Depth) override {
        Synced.push_back(Element->Name + "@" + std::to_string(Depth));
    }
    void SelectHardwareValueLists(framework::DTMContext&) override {}
    bool CheckCNumbersFit(framework::DTMContext&) override { return true; }

    // The calls for one element, as "name@depth".
    std::vector<std::string> CallsOf(const std::string& name) const {
        std::vector<std::string> calls;
        for (const std::string& call : Evaluated) {
            if (call.rfind(name + "@", 0) == 0) calls.push_back(call);
        }
        return calls;
    }

    std::vector<std::string> Evaluated;
    std::vector<std::string> Synced;
    Hook OnEvaluate;
};

// HART unit codes of the small catalogue.
inline constexpr uint8_t kUnitKgPerS = 73;
inline constexpr uint8_t kUnitKgPerH = 75;

// The small catalogue: a unit element "MassUnit" with its dependent "Flow"; "Damping" and
// "DampingCopy" coupled both ways; the plain elements "A", "B", "C", "Ping" and "Pong"; the
// display element "LocalView" (no mode bit &H10); the device command "Reset".
inline datamodel::CatalogueBuilders SmallChangeCatalogue() {
    using datamodel::CreateDataElement;
    using platform::Variant;
    return {[](framework::DTMContext& c) {
                framework::Parameters& p = *c.Parameters();
                auto unit = CreateDataElement(p, "MassUnit", Variant(kUnitKgPerS), 2, -1);
                unit->SetIsUnit(true);
                unit->AddUnitDependedParameter("Flow");
                auto flow = CreateDataElement(p, "Flow", Variant(3.6F), 8, -1);
                flow->nInitUnit = kUnitKgPerS;
                flow->nUnit = kUnitKgPerS;
                CreateDataElement(p, "Damping", Variant(1.0F), 8, -1)
                    ->AddCoupledParameter("DampingCopy");
                CreateDataElement(p, "DampingCopy", Variant(1.0F), 8, -1)
                    ->AddCoupledParameter("Damping");
                for (const char* name : {"A", "B", "C", "Ping", "Pong"}) {
                    CreateDataElement(p, name, Variant(int16_t{0}), 2, -1);
                }
                CreateDataElement(p, "LocalView", Variant(int16_t{0}), 2, -1)->ElementMode = 0x80;
                CreateDataElement(p, "Reset", Variant(int16_t{0}), 2, -1)->ElementMode = 0x4;
            },
            {}};
}

// A built model of the small catalogue with recording rules, as a new data set.
class ChangeModel {
  public:
    explicit ChangeModel(bool trace = false) {
        Folder.WriteIni(trace ? "[TimeCritical]\nTrace=ExternalFile\n"
                              : "[TimeCritical]\nTrace=Off\n");
        Folder.WriteDictionary(
            R"(<DTMDictionary><Language id="9" name="English"/></DTMDictionary>)");
        M.Model->SetDeviceRules(Rules);
        M.Model->IPrivateDataModel_CreateModel(*M.Context);
        Params().InitNew();
        Rules->Evaluated.clear();
        Rules->Synced.clear();
    }

    framework::Parameters& Params() const { return M.Params(); }
    datamodel::DataElementRef Element(const std::string& name) const { return M.Element(name); }
    framework::DTMContext& Ctx() const { return *M.Context; }

    // Sets the transient value and announces the element, as a page edit does.
    void Edit(const std::string& name, const platform::Variant& value) const {
        Element(name)->TransientValue = value;
        Announce(name);
    }
    void Announce(const std::string& name) const { Params().DataChanged(Params().Item(name), ""); }
    int32_t DataStatus() const { return platform::CLng(Element("DataStatus")->TransientValue); }
    void SetDataStatus(int16_t status) const { Edit("DataStatus", platform::Variant(status)); }
    // As the DTM object marks a loaded, saved, uploaded or downloaded data set: the present
    // values become the model's reference, then "DataStatus" takes the status.
    void MarkUnchanged(int16_t status) const {
        M.Model->TakeUnchangedReference(Params());
        SetDataStatus(status);
    }

    TempComponentFolder Folder;
    std::shared_ptr<RecordingRules> Rules = std::make_shared<RecordingRules>();
    ModelContext M{SmallChangeCatalogue()};
};

}  // namespace datamodel_test
