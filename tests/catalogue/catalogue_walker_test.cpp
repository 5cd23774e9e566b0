// The walker turns rows into creations with their settings, in order.
#include "catalogue/catalogue_walker.h"

#include <gtest/gtest.h>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "platform/vb_error.h"

namespace catalogue {
namespace {

using datamodel::AsDataElement;

// The order of the rows matters: DependsOnUnit and CoupledTo name no owner, so they attach to the
// unit element made by the Current_Unit row before them. The rows also mix plain, write-only and
// read-only records, so that each kind's command defaults can be told apart.
constexpr CatalogueRow kRows[] = {
    Local("GRAF_SELECTION_1", 2, Int(1)).Mode(0x90).Ctl(3).Level(1),
    WriteRecord("p32767_28_kopiere_parameterblock/", 32767, 29),
    Member("p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock", 3, Int(0))
        .W5()
        .Ctl(5),
    ReadOnlyRecord("TC_C_Number_Detected/", 32521, 29),
    Member("TC_C_Number_Detected/C_NUMBER_DETECTED", 14, Str("QH52011100"))
        .Len(10)
        .R5()
        .Flags(1)
        .Packed(false),
    Record("s14404_32_skalierung_y/", 14404, 33),
    Member("s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert", 8, Int(0))
        .At(5)
        .Level(2)
        .Unit(57)
        .Range(Int(-100), Int(100)),
    Local("ServicePassword", 14, Str("")).Len(4).Ctl(1).Level(2).ModeDelta(-0x10),
    Local("Current_Unit", 2, Int(39)).UnitElement(39),
    DependsOnUnit("simulation_current_a"),
    CoupledTo("s1/p2"),
    SystemCommand("WARMSTART/", 3),
};

TEST(CatalogueWalkerTest, RowsBecomeElementsInOrderWithTheirSettings) {
    auto ctx = framework::DTMContext::Create();
    auto& params = *ctx->Parameters();
    ApplyCatalogueRows(params, kRows);

    std::vector<std::string> names;
    for (const auto& e : params) names.push_back(e->IPrivateDataElement_Name());
    // Twelve rows give fourteen elements: each of the four record rows also creates a "header"
    // directly after itself, and the two link rows create nothing. The comparison covers order as
    // well as presence.
    const std::vector<std::string> expected = {
        "GRAF_SELECTION_1",
        "p32767_28_kopiere_parameterblock/",
        "p32767_28_kopiere_parameterblock/header",
        "p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock",
        "TC_C_Number_Detected/",
        "TC_C_Number_Detected/header",
        "TC_C_Number_Detected/C_NUMBER_DETECTED",
        "s14404_32_skalierung_y/",
        "s14404_32_skalierung_y/header",
        "s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert",
        "ServicePassword",
        "Current_Unit",
        "WARMSTART/",
        "WARMSTART/header",
    };
    EXPECT_EQ(names, expected);

    auto graf = AsDataElement(params.Item("GRAF_SELECTION_1"));
    EXPECT_EQ(graf->ControlType(), 3);
    // Int has to yield a 16-bit Integer variant; a wider type would hold the same number and still
    // fail here.
    EXPECT_EQ(graf->InitialValue.VarType(), platform::vbInteger);

    EXPECT_EQ(AsDataElement(params.Item("p32767_28_kopiere_parameterblock/"))->ElementMode, 0x14);
    auto copy = AsDataElement(
        params.Item("p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock"));
    // W5 sets only the write side, command 128 with request position 5, and the read command stays
    // at -1, meaning none.
    EXPECT_EQ(copy->HARTParamWriteCommand, 128);
    EXPECT_EQ(copy->WriteRequestPosition, 5);
    EXPECT_EQ(copy->HARTParamReadCommand, -1);

    auto cnr = AsDataElement(params.Item("TC_C_Number_Detected/C_NUMBER_DETECTED"));
    // R5 is the mirror case: the read command is 128 and the write command stays at -1.
    EXPECT_EQ(cnr->HARTParamReadCommand, 128);
    EXPECT_EQ(cnr->HARTParamWriteCommand, -1);
    EXPECT_EQ(cnr->StatusFlags() & 1, 1);
    EXPECT_FALSE(cnr->bPackedCoding);
    EXPECT_EQ(cnr->ValueTypeLength, 10);

    auto y =
        AsDataElement(params.Item("s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert"));
    // In a plain record, At(5) leaves the member with a read command and a write position
    // together.
    EXPECT_EQ(y->HARTParamReadCommand, 128);
    EXPECT_EQ(y->WriteRequestPosition, 5);
    EXPECT_EQ(y->nInitUnit, 57);
    platform::Variant lo, hi;
    ASSERT_TRUE(y->GetRange(0, lo, hi));
    // The strict comparison also checks the type, so the bound must still be a 16-bit Integer and
    // not just equal -100.
    EXPECT_TRUE(platform::StrictEquals(lo, platform::Variant(int16_t{-100})));

    // ModeDelta is relative: -0x10 ends at 0x80, so the mode it was applied to was 0x90.
    EXPECT_EQ(AsDataElement(params.Item("ServicePassword"))->ElementMode, 0x80);

    auto unit = AsDataElement(params.Item("Current_Unit"));
    EXPECT_TRUE(unit->IsUnit());
    EXPECT_EQ(unit->nBaseUnit, 39);
    // Both link rows end up on this element, each in its own list: the dependents of the unit are
    // kept apart from the coupled copies.
    EXPECT_EQ(unit->UnitDependedParameters(), std::vector<std::string>{"simulation_current_a"});
    EXPECT_EQ(unit->CoupledParameters(), std::vector<std::string>{"s1/p2"});
}

TEST(CatalogueWalkerTest, LinkWithoutUnitElementAndDuplicatePathsFail) {
    auto ctx = framework::DTMContext::Create();
    // The row before the link creates a record, not a unit element, so the link has nothing to
    // attach to and the walk must raise an error.
    constexpr CatalogueRow orphan[] = {Record("p1_32_x/", 1, 33), DependsOnUnit("a")};
    EXPECT_THROW(ApplyCatalogueRows(*ctx->Parameters(), orphan), platform::VbError);
    // "a" and "A" count as the same path, because names are compared without regard to case; the
    // second creation fails.
    constexpr CatalogueRow twice[] = {Local("a", 2, Int(0)), Local("A", 2, Int(0))};
    EXPECT_THROW(ApplyCatalogueRows(*ctx->Parameters(), twice), platform::VbError);
}

}  // namespace
}  // namespace catalogue
