// Constants that the instances of a process share (initial values, catalogue ranges,
// dictionary texts): what one instance changes stays its own. Another instance's element and
// a model built afterwards still read the catalogue's constants.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "datamodel/data_model.h"
#include "platform/variant.h"
#include "real_model.h"
#include "rules/device_rules.h"

namespace rules_test {
namespace {

using platform::Variant;

const std::string kHardwareC = ValueMember("p42098_32_hardware_c");
const std::string kDetectedC = ValueMember("p42080_32_hardware_detekt_c");
const std::string kDensity = "TC_density/TC_density";

// A second instance's model: the suite's catalogue and rules.
std::unique_ptr<datamodel_test::ModelContext> OtherInstance() {
    auto other = std::make_unique<datamodel_test::ModelContext>(datamodel::CatalogueBuilders{
        catalogue::BuildParameterCatalog1, catalogue::BuildParameterCatalog2});
    other->Model->SetDeviceRules(std::make_shared<rules::DeviceRules>());
    other->Model->IPrivateDataModel_CreateModel(*other->Context);
    other->Params().InitNew();
    return other;
}

struct ElementState {
    Variant Initial;
    Variant RangeMin;
    Variant RangeMax;
    std::string Label;
};

ElementState StateOf(const datamodel::clsDataElement& hardware,
                     const datamodel::clsDataElement& density) {
    ElementState state{hardware.InitialValue, {}, {}, density.Label()};
    density.GetRange(0, state.RangeMin, state.RangeMax);
    return state;
}

using SharedConstantsTest = RealModelTest;

TEST_F(SharedConstantsTest, WhatOneInstanceChangesStaysItsOwn) {
    const auto before = OtherInstance();
    const datamodel::DataElementRef hardware = M().Element(kHardwareC);
    const datamodel::DataElementRef density = M().Element(kDensity);
    before->Element(kDensity)->ShareLabel("Density");
    density->ShareLabel("Density");
    const ElementState row = StateOf(*hardware, *density);
    ASSERT_TRUE(platform::StrictEquals(row.RangeMin, Variant(0.05)));

    // A rule gives slot C the default function of its module, a method sets a range of its
    // own, a page a label.
    // Module 1 gives default 1, module 5 default 7: take the one that changes the default.
    const bool rowIsOne = platform::StrictEquals(row.Initial, Variant(int16_t{1}));
    M().Set(kDetectedC, Variant(int16_t{rowIsOne ? int16_t{5} : int16_t{1}}));
    M().Params().DataChanged(M().Element(kDetectedC), "");
    ASSERT_FALSE(platform::StrictEquals(hardware->InitialValue, row.Initial));
    density->SetRange(0, Variant(-10.0), Variant(10.0));
    density->SetLabel("changed");

    const auto after = OtherInstance();
    after->Element(kDensity)->ShareLabel("Density");
    for (const auto* other : {before.get(), after.get()}) {
        const ElementState state = StateOf(*other->Element(kHardwareC), *other->Element(kDensity));
        EXPECT_TRUE(platform::StrictEquals(state.Initial, row.Initial));
        EXPECT_TRUE(platform::StrictEquals(state.RangeMin, row.RangeMin));
        EXPECT_TRUE(platform::StrictEquals(state.RangeMax, row.RangeMax));
        EXPECT_EQ(state.Label, row.Label);
    }

    datamodel::ChangeInitialValue(M().Ctx(), hardware, row.Initial);
    density->SetRange(0, row.RangeMin, row.RangeMax);
    density->SetLabel({});
}

// An element whose default changes after the data set's reference was taken still compares
// its change notices with the value it had then.
TEST_F(SharedConstantsTest, ChangedDefaultKeepsTheReferenceOfChangeNotices) {
    const auto model = std::dynamic_pointer_cast<datamodel::clsDataModel>(M().Ctx().DataModel());
    ASSERT_TRUE(model);
    const datamodel::DataElementRef hardware = M().Element(kHardwareC);
    ASSERT_NE(hardware->ElementMode & datamodel::emMarksDataSetChanged, 0);
    ASSERT_TRUE(platform::StrictEquals(hardware->TransientValue, hardware->InitialValue));
    const Variant initial = hardware->InitialValue;
    const datamodel::DataElementRef status = M().Element("DataStatus");
    const Variant statusBefore = status->TransientValue;
    M().Params().SetTrackChanges(true);
    model->TakeUnchangedReference(M().Params());
    status->TransientValue = Variant(int16_t{1});

    const Variant otherDefault(static_cast<int16_t>(platform::CInt(initial) == 4 ? 1 : 4));
    datamodel::ChangeInitialValue(M().Ctx(), hardware, otherDefault);
    M().Params().DataChanged(hardware, "");
    EXPECT_TRUE(platform::StrictEquals(status->TransientValue, Variant(int16_t{1})));

    // Taking the new default as its value is a change.
    hardware->TransientValue = otherDefault;
    M().Params().DataChanged(hardware, "");
    EXPECT_TRUE(platform::StrictEquals(status->TransientValue, Variant(int16_t{2})));

    datamodel::ChangeInitialValue(M().Ctx(), hardware, initial);
    status->TransientValue = statusBefore;
    model->TakeUnchangedReference(M().Params());
}

// Element paths are kept once per process: two instances' elements hold the same text, and a
// name still compares by its text with names and strings built elsewhere.
TEST_F(SharedConstantsTest, InstancesShareTheElementPaths) {
    const auto other = OtherInstance();
    const datamodel::DataElementRef mine = M().Element(kDensity);
    const datamodel::DataElementRef theirs = other->Element(kDensity);
    EXPECT_EQ(&mine->Name.str(), &theirs->Name.str());
    EXPECT_EQ(mine->Name, theirs->Name);
    EXPECT_EQ(mine->Name, std::string("TC_density/") + "TC_density");
    EXPECT_NE(mine->Name, M().Element(kHardwareC)->Name);
    const datamodel::ElementName record(mine->Name.substr(0, mine->Name.find('/') + 1));
    EXPECT_EQ(record + "TC_density", mine->Name.str());
    EXPECT_LT(record, mine->Name);
}

}  // namespace
}  // namespace rules_test
