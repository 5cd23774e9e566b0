#pragma once
// A small DTM context for the data-model tests: a data model stand-in that offers a HART unit
// table and records every change notice, and helpers to create elements in its container.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/element_creation.h"
#include "datamodel/hart_units_source.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/parameters.h"
#include "framework/user_access.h"

namespace datamodel_test {

class RecordingModel : public framework::IPrivateDataModel, public datamodel::IHartUnitsSource {
  public:
    framework::HartUnits Units;
    std::vector<std::string> Changed;  // names of the announced elements, in order
    std::function<void(const framework::DataElementPtr&)> OnChanged;

    framework::HartUnits& HartUnits() override { return Units; }

    std::string IPrivateDataModel_DTMName() const override { return "test"; }
    std::string IPrivateDataModel_DTMVendor() const override { return ""; }
    std::string IPrivateDataModel_DTMVersion() const override { return ""; }
    double IPrivateDataModel_DTMDate() const override { return 0; }
    std::string IPrivateDataModel_DTMDescriptor() const override { return ""; }
    void IPrivateDataModel_CreateModel(framework::DTMContext&) override {}
    void IPrivateDataModel_SetLanguage(framework::DTMContext&, int32_t) override {}
    void IPrivateDataModel_DataChanged(const framework::DataElementPtr& pda,
                                       framework::DTMContext&) override {
        Changed.push_back(pda->IPrivateDataElement_Name());
        if (OnChanged) OnChanged(pda);
    }
    void IPrivateDataModel_DataSetChanged(framework::DTMContext&) override {}
    bool IPrivateDataModel_BuildTransactionRequest(framework::DTMContext&,
                                                   framework::HartTransaction&, bool,
                                                   const framework::DataElementPtr&) override {
        return false;
    }
    bool IPrivateDataModel_ReadTransactionResponse(framework::DTMContext&,
                                                   framework::HartTransaction&, bool,
                                                   const framework::DataElementPtr&) override {
        return false;
    }
};

class DataModelTest : public ::testing::Test {
  protected:
    DataModelTest() {
        Context->Init(nullptr, Model, nullptr, nullptr);
        Context->UserAccess()->SetUserLevel(framework::kUserLevelMaintenance);
    }

    framework::Parameters& Params() { return *Context->Parameters(); }
    framework::DTMContext& Ctx() { return *Context; }

    // An element as CreateDataElement makes it, with its transient value set to the initial
    // value (as a new data set does).
    datamodel::DataElementRef Create(const std::string& name, const platform::Variant& initial,
                                     datamodel::DataValueType type, int32_t length = -1) {
        auto element = datamodel::CreateDataElement(Params(), name, initial, type, length);
        element->TransientValue = element->InitialValue;
        return element;
    }

    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::shared_ptr<RecordingModel> Model = std::make_shared<RecordingModel>();
};

// HART unit codes used in the tests.
inline constexpr uint8_t kKgPerS = 73;
inline constexpr uint8_t kKgPerH = 75;
inline constexpr uint8_t kTPerH = 78;
inline constexpr uint8_t kDegC = 32;
inline constexpr uint8_t kMilliAmpere = 39;

}  // namespace datamodel_test
