/*
 * Checks which elements of a parameter page end up in a data exchange request, and in which order
 * a page lists what it shows. A row names an element; where that element belongs to a record, the
 * record is queued in its place, and only once. The tests go from the decision about a single
 * element, through adding one to a request, to collecting a whole page for reading or writing. The
 * last ones cover the screen order key and the lists of displayed parameters and controls, nested
 * pages included.
 */
#include "datamodel/transfer_gathering.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data_exchange_request.h"
#include "framework/online_process_manager.h"
#include "param_page_support.h"
#include "widgets/standard_controls.h"

namespace param_page_test {
namespace {

using framework::DataExchangeRequest;

class TransferGatheringTest : public PageTest {
  protected:
    TransferGatheringTest() { Request.Init(M.Context); }

    // A page showing two members of one record, a two-member record, a standalone transfer
    // unit, a read-only record, a command button and an element without HART addressing.
    void BuildPage() {
        // Eight rows lead to at most four requests: the first and fourth share p100_32_rec_a/, the
        // second and third share s200_32_struct_b/, and Solo and TC_view/ stand for themselves.
        // Run and Flow are not queued. One test finds its rows by position, so the order matters.
        for (const char* tag :
             {"p100_32_rec_a/p100_32_rec_a", "s200_32_struct_b/x", "s200_32_struct_b/y",
              "p100_32_rec_a/header", "Solo", "Run", "TC_view/TC_view", "Flow"}) {
            Page->AddRow(tag);
        }
        Page->Bind();
    }
    void Collect(bool bWrite) {
        datamodel::CollectTransferParameters(Request, bWrite, Page->Controls(), Ctx(), *Page->Site);
    }
    // Whether the request holds the element already (a second request for it is ignored).
    // Adds the element when it was not there: check the count first.
    bool Queued(const std::string& name) {
        // An unchanged count is the only sign that the element was there already. Because a miss
        // adds it, the tests ask for the names they expect to be absent last.
        const size_t before = Request.RequestCount();
        Request.AddRequest(Params().Item(name), false);
        return Request.RequestCount() == before;
    }
    std::vector<std::string> Names(const platform::Collection<framework::DataElementPtr>& c) {
        std::vector<std::string> names;
        for (const auto& e : c) names.push_back(e->IPrivateDataElement_Name());
        return names;
    }

    DataExchangeRequest Request;
};

TEST_F(TransferGatheringTest, CheckDecidesBySelectionAndAddress) {
    struct Case {
        const char* name;
        bool write;
        bool member;
        datamodel::StatusFlagValue flags;
        bool selected;
        bool addressable;
    };
    // A name that ends in a slash is a record. With member false, an element inside a record is
    // addressable but not selected, as the record stands in for it; with member true it is judged
    // by itself.
    const Case cases[] = {
        {"p100_32_rec_a/", false, false, 0, true, true},
        {"p100_32_rec_a/p100_32_rec_a", false, false, 0, false, true},  // its record goes
        {"p100_32_rec_a/p100_32_rec_a", false, true, 0, true, true},
        {"p100_32_rec_a/header", true, true, 0, true, true},
        {"Flow", false, false, 0, false, false},  // neither chosen nor addressed
        {"Flow", false, true, 0, true, false},
        // An input error keeps nothing out: the write request's builder refuses it.
        {"p100_32_rec_a/p100_32_rec_a", true, true, 0x4000, true, true},
        {"p100_32_rec_a/p100_32_rec_a", false, true, 0x4008, true, true},
        {"TC_view/", false, false, 0, true, true},
        {"TC_view/", true, false, 0, false, false},  // read-only: never written
        {"Solo", true, false, 0, true, true},
        {"Solo", true, false, 0x4000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << (c.write ? " write" : " read")
                                          << (c.member ? " member" : "") << " flags " << c.flags);
        auto element = Element(c.name);
        element->SetStatusFlags(c.flags);
        // Both results start as the opposite of what is expected, so one that the function fails
        // to set shows up as a failure.
        bool selected = !c.selected;
        bool addressable = !c.addressable;
        datamodel::CheckTransferParameter(*element, c.write, c.member, Ctx(), selected,
                                          addressable);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(addressable, c.addressable);
        // Several rows use the same element, so its flags must not carry over to the next row.
        element->SetStatusFlags(0);
    }
}

TEST_F(TransferGatheringTest, RecordsAreAddedOnceInTheOrderOfFirstReference) {
    datamodel::TransferNames added;
    const auto add = [&](const char* name) {
        // The result is true only when a transfer unit is newly queued, and "added" keeps the
        // names of those units. Adding x queues s200_32_struct_b/, so y from the same record finds
        // it there and returns false.
        return datamodel::AddTransferParameter(Element(name), Request, false, Ctx(), added);
    };
    EXPECT_TRUE(add("s200_32_struct_b/x"));
    EXPECT_TRUE(add("p100_32_rec_a/p100_32_rec_a"));
    EXPECT_FALSE(add("s200_32_struct_b/y"));  // its record is queued already
    EXPECT_TRUE(add("Solo"));
    EXPECT_FALSE(add("Flow"));
    std::vector<std::string> names(added.begin(), added.end());
    EXPECT_EQ(names, (std::vector<std::string>{"s200_32_struct_b/", "p100_32_rec_a/", "Solo"}));
    EXPECT_EQ(Request.RequestCount(), 3u);

    // An addressed element outside any record that is no transfer unit itself goes nowhere.
    auto lone = datamodel::CreateDataElement(Params(), "Lone", Variant(int16_t{0}),
                                             datamodel::dvtInt16, -1);
    lone->HARTParamReadCommand = 3;
    lone->ReadResponsePosition = 0;
    EXPECT_FALSE(add("Lone"));
}

TEST_F(TransferGatheringTest, ReadQueuesWholeRecordsAndSkipsCommandButtons) {
    BuildPage();
    Collect(false);
    EXPECT_EQ(Request.RequestCount(), 4u);
    EXPECT_TRUE(Queued("p100_32_rec_a/"));
    EXPECT_TRUE(Queued("s200_32_struct_b/"));
    EXPECT_TRUE(Queued("Solo"));
    EXPECT_TRUE(Queued("TC_view/"));
    EXPECT_FALSE(Queued("Run"));
    EXPECT_FALSE(Queued("s200_32_struct_b/x"));
}

// A record whose member holds no valid value is queued all the same: the write request's
// builder refuses it, so that the page's write sends nothing rather than the other records.
TEST_F(TransferGatheringTest, WriteQueuesRecordsWithInputErrorsAndLeavesOutReadOnlyRecords) {
    BuildPage();
    // The error sits on a member, while it is the member's record that gets queued.
    Element("s200_32_struct_b/y")->SetStatusFlag(datamodel::sfInputOutOfRange);
    Collect(true);
    EXPECT_EQ(Request.RequestCount(), 3u);
    EXPECT_TRUE(Queued("p100_32_rec_a/"));
    EXPECT_TRUE(Queued("Solo"));
    EXPECT_TRUE(Queued("s200_32_struct_b/"));
    EXPECT_FALSE(Queued("TC_view/"));
    Element("s200_32_struct_b/y")->SetStatusFlags(0);
}

TEST_F(TransferGatheringTest, WriteCommitsPendingEditsButNeverStartsCommands) {
    BuildPage();
    auto member = Element("s200_32_struct_b/x");
    // Index 1 is the second row of the page. The tag is asserted so that a changed page layout
    // fails here and not further down.
    auto row = std::dynamic_pointer_cast<framework::ctlParameter>(Page->Find("ctlParameter", 1));
    ASSERT_EQ(row->ParameterTag(), "s200_32_struct_b/x");
    row->StartEdit();
    row->Type(Variant("4.25"));  // typed, not confirmed
    Collect(true);
    // The typed text "4.25" has arrived in the element as the float 4.25, although the edit was
    // never confirmed.
    EXPECT_TRUE(platform::VariantsEqual(member->TransientValue, Variant(4.25F)));
    EXPECT_TRUE(Queued("s200_32_struct_b/"));
    EXPECT_TRUE(Host->MsgBoxes().empty());
    EXPECT_EQ(Ctx().OnlineProcessManager()->RunningCommands(), 0u);
    // Index 5 is the command button Run. Its empty invoke id shows that collecting the page for a
    // write did not start it.
    EXPECT_EQ(Page->LinkOf(*std::dynamic_pointer_cast<framework::ctlParameter>(
                               Page->Find("ctlParameter", 5)))
                  ->CmdInvokeId(),
              "");

    // A read commits nothing.
    row->Type(Variant("5.5"));
    // The first request already holds the record, so the read gets a fresh one. The typed 5.5
    // stays in the row and the element keeps 4.25.
    DataExchangeRequest read;
    read.Init(M.Context);
    datamodel::CollectTransferParameters(read, false, Page->Controls(), Ctx(), *Page->Site);
    EXPECT_TRUE(platform::VariantsEqual(member->TransientValue, Variant(4.25F)));
}

TEST_F(TransferGatheringTest, ScreenOrderKeyAddsTheContainersPositions) {
    auto outer = Page->Add<widgets::Frame>("Outer");
    outer->Move(1, 2, 5000, 5000);
    auto inner = Page->Add<widgets::Frame>("Inner", -1, outer.get());
    inner->Move(10, 20, 2000, 2000);
    auto inFrame = Page->AddRow("Flow", 30, 4, 0, outer.get());
    auto nested = Page->AddRow("Flow", 30, 4, 0, inner.get());
    auto onPage = Page->AddRow("Flow", 30, 4);
    // A row counts Top + 5 * Left, here 30 + 5 * 4 = 50. A container adds 50 * Top + 250 * Left:
    // the outer frame at left 1 and top 2 adds 100 + 250, which makes 400.
    EXPECT_FLOAT_EQ(datamodel::ScreenOrderKey(*inFrame), 400.0f);
    // The containers add up over the levels: the inner frame brings another 1000 + 2500, so the
    // key is 3900.
    EXPECT_FLOAT_EQ(datamodel::ScreenOrderKey(*nested), 400.0f + 50 * 20 + 250 * 10);
    EXPECT_FLOAT_EQ(datamodel::ScreenOrderKey(*onPage), 50.0f);
}

TEST_F(TransferGatheringTest, DisplayedParametersComeInScreenOrderBehindEarlierOnes) {
    Page->AddRow("Flow", 100, 0);     // key 100
    Page->AddRow("Tag", 50, 0);       // key 50
    Page->AddRow("Enable", 10, 100);  // key 510: further right, smaller Top, later
    Page->AddRow("Bits", 50, 0);      // key 50 again: after "Tag"
    Page->AddRow("Mode", 0, 0);       // already listed: keeps its first place
    // No element has this name, so the row adds nothing to the list.
    Page->AddRow("NoSuchElement", 0, 0);
    Page->Bind();
    auto nested = TestPage::Create(M.Context, "nested");
    Page->Add(nested, "Nested");
    nested->Move(0, 0, 1000, 1000);
    nested->AddRow("Solo", 0, 0);  // key 0, yet after the page's own
    nested->Bind();

    platform::Collection<framework::DataElementPtr> collPars;
    collPars.Add(Params().Item("Mode"), "Mode");
    Page->IPrivateGUIExtenstions_GetDisplayedParameters(collPars);
    // Equal keys keep the order in which the rows were added, so Tag stays ahead of Bits. Enable
    // gets 10 + 5 * 100 = 510 and is the last of the page's own rows; the nested page's parameters
    // follow as a block.
    EXPECT_EQ(Names(collPars),
              (std::vector<std::string>{"Mode", "Tag", "Bits", "Flow", "Enable", "Solo"}));
    nested->Site->Release();
}

TEST_F(TransferGatheringTest, PageControlsListNestedPagesFirst) {
    auto own1 = Page->AddRow("Flow");
    auto nested = TestPage::Create(M.Context, "nested");
    Page->Add(nested, "Nested");
    auto nestedRow = nested->AddRow("Tag");
    auto own2 = Page->AddRow("Mode");
    auto failing = TestPage::Create(M.Context, "failing");
    // Listing this page fails. Its row has to be missing from the result, while the rows of the
    // other pages still arrive.
    failing->FailPrint = true;
    Page->Add(failing, "Failing");
    failing->AddRow("Enable");

    const auto controls = Page->IPrivatePrint_GetParameters("");
    std::vector<platform::ObjectPtr> items(controls.begin(), controls.end());
    // The row of the nested page comes first although own1 was added before it. Pointers are
    // compared, so the list must hold these very control objects.
    EXPECT_EQ(items, (std::vector<platform::ObjectPtr>{nestedRow, own1, own2}));
}

}  // namespace
}  // namespace param_page_test
