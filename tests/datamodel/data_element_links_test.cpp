#include <gtest/gtest.h>

#include <utility>

#include "datamodel/change_element_unit.h"
#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using platform::Variant;

class DataElementLinksTest : public DataModelTest {
  protected:
    // A unit element listing kg/s and kg/h and its coupled copy, both at kg/s.
    std::pair<datamodel::DataElementRef, datamodel::DataElementRef> CoupledUnits() {
        auto source = Create("src", Variant(uint8_t{kKgPerS}), 2);
        auto copy = Create("copy", Variant(uint8_t{kKgPerS}), 2);
        for (const auto& e : {source, copy}) {
            e->SetControlType(datamodel::pctList);
            e->SetValueList("73:kg/s|75:kg/h");
        }
        source->AddCoupledParameter("copy");
        return {source, copy};
    }
};

TEST_F(DataElementLinksTest, UnitChangeConvertsAndAnnouncesDependentsInOrder) {
    auto unit = Create("unit", Variant(uint8_t{kKgPerS}), 2);
    unit->SetIsUnit(true);
    auto a = Create("A", Variant(1.0F), 8);
    auto b = Create("B", Variant(2.0F), 8);
    a->nUnit = b->nUnit = kKgPerS;
    unit->AddUnitDependedParameter("A");
    unit->AddUnitDependedParameter("missing");
    unit->AddUnitDependedParameter("B");

    unit->TransientValue = Variant(uint8_t{kKgPerH});
    unit->UpdateUnitDependedParameter(Ctx());
    EXPECT_EQ(Model->Changed, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->nUnit, kKgPerH);
    EXPECT_EQ(b->nUnit, kKgPerH);
    EXPECT_EQ(a->TransientValue.VarType(), platform::vbSingle);
    EXPECT_FLOAT_EQ(static_cast<float>(a->TransientValue.NumericValue()), 3600.0F);
    EXPECT_FLOAT_EQ(static_cast<float>(b->TransientValue.NumericValue()), 7200.0F);
}

// A dependent that does not convert (another quantity, or a value beyond a Single) keeps every
// dependent in its unit: none is left half converted.
TEST_F(DataElementLinksTest, UnitUpdateConvertsNoneWhenOneFails) {
    auto unit = Create("unit", Variant(uint8_t{kKgPerH}), 2);
    unit->SetIsUnit(true);
    auto a = Create("A", Variant(1.0F), 8);
    auto b = Create("B", Variant(2.0F), 8);
    auto c = Create("C", Variant(3.0F), 8);
    a->nUnit = c->nUnit = kKgPerS;
    b->nUnit = kDegC;  // another quantity: the table refuses
    for (const char* name : {"A", "B", "C"}) unit->AddUnitDependedParameter(name);
    unit->UpdateUnitDependedParameter(Ctx());
    EXPECT_TRUE(Model->Changed.empty());
    EXPECT_EQ(a->nUnit, kKgPerS);
    EXPECT_EQ(b->nUnit, kDegC);
    EXPECT_FLOAT_EQ(static_cast<float>(b->TransientValue.NumericValue()), 2.0F);
    EXPECT_EQ(c->nUnit, kKgPerS);

    // 3e38 kg/s is no Single in kg/h.
    b->nUnit = kKgPerS;
    b->TransientValue = Variant(3e38F);
    unit->UpdateUnitDependedParameter(Ctx());
    EXPECT_TRUE(Model->Changed.empty());
    for (const auto& e : {a, b, c}) EXPECT_EQ(e->nUnit, kKgPerS);
    EXPECT_FLOAT_EQ(static_cast<float>(a->TransientValue.NumericValue()), 1.0F);
}

TEST_F(DataElementLinksTest, UnitDependentListExistsWhileIsUnit) {
    auto e = Create("unit", Variant(uint8_t{0}), 2);
    e->AddUnitDependedParameter("A");
    EXPECT_FALSE(e->IsUnit());
    EXPECT_TRUE(e->UnitDependedParameters().empty());
    e->SetIsUnit(true);
    e->AddUnitDependedParameter("A");
    e->AddUnitDependedParameter("a");  // the same key
    e->AddUnitDependedParameter("B");
    EXPECT_EQ(e->UnitDependedParameters(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(e->IsInUnitDependendCollection("A"));
    EXPECT_FALSE(e->IsInUnitDependendCollection("a"));  // exact comparison
    e->RemoveUnitDependedParameter("nothing");
    e->RemoveUnitDependedParameter("b");
    EXPECT_EQ(e->UnitDependedParameters(), (std::vector<std::string>{"A"}));
    e->SetIsUnit(false);
    e->SetIsUnit(true);
    EXPECT_TRUE(e->UnitDependedParameters().empty());
}

TEST_F(DataElementLinksTest, CoupledCopiesTakeValuesAndFlagsButNotTheProtectedBits) {
    auto source = Create("src", Variant(uint8_t{1}), 2);
    auto copy = Create("copy", Variant(uint8_t{0}), 2);
    auto other = Create("other", Variant(uint8_t{0}), 2);
    copy->SetParamOptional(true);
    copy->SetInUse(false);
    copy->SetValidity(false);
    source->AddCoupledParameter("copy");
    source->AddCoupledParameter("gone");
    source->AddCoupledParameter("other");
    source->TransientValue = Variant(uint8_t{7});
    source->DeviceValue = Variant(uint8_t{6});
    source->PersistentValue = Variant(uint8_t{5});
    source->SetStatusFlag(datamodel::sfChanged | 0x30000);
    // The copy's own file entry holds the number as an Integer.
    copy->PersistentValue = Variant(int16_t{7});

    source->UpdateCoupledParameter(Ctx());
    EXPECT_EQ(Model->Changed, (std::vector<std::string>{"copy", "other"}));
    for (const auto& e : {copy, other}) {
        EXPECT_EQ(e->TransientValue.NumericValue(), 7);
        EXPECT_EQ(e->DeviceValue.NumericValue(), 6);
        EXPECT_EQ(e->StatusFlags(), datamodel::sfChanged | 0x30000);
    }
    // Each copy keeps what its own file entry holds, and a number equal to it keeps its
    // subtype: a save leaves the copy's entry as it is.
    EXPECT_EQ(copy->PersistentValue.VarType(), platform::vbInteger);
    EXPECT_EQ(copy->TransientValue.VarType(), platform::vbInteger);
    EXPECT_TRUE(other->PersistentValue.IsEmpty());
    EXPECT_TRUE(copy->ParamOptional());
    EXPECT_FALSE(copy->InUse());
    EXPECT_FALSE(copy->Validity());

    source->RemoveCoupledParameter("copy");
    source->RemoveCoupledParameter("gone");
    source->RemoveCoupledParameter("other");
    EXPECT_TRUE(source->IsCoupled());
    EXPECT_TRUE(source->CoupledParameters().empty());
}

// A coupled copy ends only what the project file keeps of the state "no valid value": its own
// refused entry, or a needed mark its source does not hold. A copy of a source holding a code
// its list lacks (any code 0-255 the converter may put there) is that source's copy again at
// every update, which ends nothing: an untracked update (a cut-off read's give-back, a cut-off
// upload's whole-set notice) has nothing to mark.
TEST_F(DataElementLinksTest, ACoupledCopyEndsOnlyTheStateTheFileKeeps) {
    const auto [source, copy] = CoupledUnits();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const bool listed = code == kKgPerS || code == kKgPerH;
        source->StoreValue(nullptr, Variant(static_cast<uint8_t>(code)));
        source->UpdateCoupledParameter(Ctx());
        copy->TakeEndedNoValidValue();
        ASSERT_EQ(copy->HoldsNoValidValue(), !listed);
        source->UpdateCoupledParameter(Ctx());
        EXPECT_FALSE(copy->TakeEndedNoValidValue());
        EXPECT_EQ(copy->HoldsNoValidValue(), !listed);
        EXPECT_EQ(copy->ValueToSet(), listed ? "copy" : "src");
    }

    struct Row {
        const char* Name;
        bool CopyRefused;
        bool CopyNeeded;
        bool SourceNeeded;
        bool Ends;
    };
    const Row rows[] = {
        {"its own refused entry", true, false, false, true},
        {"its own refused entry, the source needed", true, false, true, true},
        {"its own needed mark", false, true, false, true},
        {"a needed mark the source holds too", false, true, true, false},
        {"a copy of a needed source", false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        source->StoreValue(nullptr, Variant(uint8_t{kKgPerS}));
        source->SetStatusFlags(row.SourceNeeded ? datamodel::sfNeeded : 0);
        copy->SetStatusFlags(0);
        copy->SetNoValidState(std::nullopt);
        if (row.SourceNeeded) {
            // The copy holds the needed source's state from an earlier update.
            source->UpdateCoupledParameter(Ctx());
        }
        if (row.CopyRefused) copy->RefuseStoredValue(Variant(uint8_t{99}), Variant(), nullptr);
        if (row.CopyNeeded) copy->SetStatusFlag(datamodel::sfNeeded);
        copy->TakeEndedNoValidValue();
        source->UpdateCoupledParameter(Ctx());
        EXPECT_EQ(copy->TakeEndedNoValidValue(), row.Ends);
        EXPECT_FALSE(copy->StandsInForRefusedValue());
        EXPECT_EQ(copy->HoldsNoValidValue(), row.SourceNeeded);
    }
}

// A coupled copy takes its source's mark of a change not yet sent with its value and the
// converter's value, whatever code the source holds: a source that holds the converter's value
// again (an upload after a change) leaves no copy waiting for a download.
TEST_F(DataElementLinksTest, ACoupledCopyTakesItsSourcesMarkOfAChangeNotYetSent) {
    const auto [source, copy] = CoupledUnits();
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        for (const bool unsent : {true, false}) {
            source->StoreValue(nullptr, Variant(static_cast<uint8_t>(code)));
            source->DeviceValue = Variant(static_cast<uint8_t>(unsent ? kKgPerS : code));
            source->SetUnsentChange(unsent);
            copy->SetUnsentChange(!unsent);
            source->UpdateCoupledParameter(Ctx());
            EXPECT_EQ(copy->UnsentChange(), unsent);
            EXPECT_EQ(copy->HoldsConvertersValue(), source->HoldsConvertersValue());
        }
    }
}

TEST_F(DataElementLinksTest, OptionalDependentsFollowTheInUseState) {
    auto master = Create("m", Variant(), 2);
    auto dep = Create("d", Variant(), 2);
    master->UpdateOptionalDependedParameter(Params());  // no list yet: nothing
    master->AddOptionalDependedParameter("d");
    master->AddOptionalDependedParameter("missing");
    master->SetParamOptional(true);
    master->SetInUse(false);
    master->UpdateOptionalDependedParameter(Params(), true);
    EXPECT_TRUE(dep->ParamOptional());
    EXPECT_FALSE(dep->InUse());
    EXPECT_TRUE(Model->Changed.empty());
    master->SetInUse(true);
    master->UpdateOptionalDependedParameter(Params());
    EXPECT_TRUE(dep->InUse());
    EXPECT_EQ(Model->Changed, (std::vector<std::string>{"d"}));
}

TEST_F(DataElementLinksTest, ParentRecordAndItsMembers) {
    auto record = Create("p14004_32_hart_tag/", Variant(), 0);
    auto header = Create("p14004_32_hart_tag/header", Variant(), 1, 5);
    auto member = Create("p14004_32_hart_tag/p14004_32_hart_tag", Variant(""), 14);
    auto tag = Create("~/Tag", Variant(""), 14);
    auto plain = Create("DataStatus", Variant(), 2);

    EXPECT_EQ(member->GetParentParameter(Params()), record);
    EXPECT_EQ(record->GetParentParameter(Params()), nullptr);
    EXPECT_EQ(tag->GetParentParameter(Params()), nullptr);  // "~/" is no element
    EXPECT_EQ(plain->GetParentParameter(Params()), nullptr);

    const std::vector<framework::DataElementPtr> members = {header, member};
    EXPECT_EQ(member->GetParentParameterCollection(Params(), *record), members);
    EXPECT_EQ(member->GetParentParameterCollection(Params(), *member), members);
    EXPECT_FALSE(plain->GetParentParameterCollection(Params(), *plain).has_value());
}

TEST_F(DataElementLinksTest, RemovedElementStaysUsableWhileHeld) {
    auto unit = Create("unit", Variant(uint8_t{kKgPerS}), 2);
    unit->SetIsUnit(true);
    auto a = Create("A", Variant(1.0F), 8);
    auto b = Create("B", Variant(1.0F), 8);
    a->nUnit = b->nUnit = kKgPerS;
    unit->AddUnitDependedParameter("A");
    unit->AddUnitDependedParameter("B");
    // The change handling of A removes the unit element and B from the container.
    Model->OnChanged = [this](const framework::DataElementPtr& e) {
        if (e->IPrivateDataElement_Name() == "A") {
            Params().Remove("unit");
            Params().Remove("B");
        }
    };
    unit->TransientValue = Variant(uint8_t{kKgPerH});
    unit->UpdateUnitDependedParameter(Ctx());
    EXPECT_EQ(Model->Changed, (std::vector<std::string>{"A"}));
    EXPECT_EQ(b->nUnit, kKgPerS);
    EXPECT_EQ(Params().Find("unit"), nullptr);
    EXPECT_EQ(unit->UnitDependedParameters(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace datamodel_test
