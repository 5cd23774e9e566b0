// "CommStatus": its mirror of the connection state and where a change is announced.

#include "dtm/comm_status.h"

#include <gtest/gtest.h>

#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/fakes.h"
#include "framework/gui_manager.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"

namespace {

using framework::testing::CallLog;
using framework::testing::FakeElement;
using framework::testing::FakeGUI;
using framework::testing::FakeModel;
using platform::Variant;

// Each test calls SetCommStatus on a real DTMContext whose model, page and element are fakes, then
// reads back the element's value or the call log. Model and page write to the same log, so the
// order of its entries shows who was told first.
class CommStatusTest : public ::testing::Test {
  protected:
    CommStatusTest() {
        context->Init(nullptr, model, nullptr, nullptr);
        context->Parameters()->Add(element);
        context->GUIManager()->AddGUI("PAGE", std::make_shared<FakeGUI>("page", log), true);
        element->IPrivateDataElement_SetTransientValue(Variant(false));  // as the model creates it
    }

    int32_t Value() const { return platform::CLng(element->IPrivateDataElement_TransientValue()); }

    // Must stay declared before model, whose initialiser uses it: members are built in declaration
    // order. The constructor hands the same log to the page.
    framework::testing::CallLogPtr log = framework::testing::NewLog();
    std::shared_ptr<framework::DTMContext> context = framework::DTMContext::Create();
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>(log);
    std::shared_ptr<FakeElement> element = std::make_shared<FakeElement>("CommStatus");
};

TEST_F(CommStatusTest, ZeroMirrorsTheConnectionState) {
    struct Case {
        int32_t state;
        int32_t status;
    };
    // States 1 to 5 map to themselves, while state 0 becomes 6 and state 7 becomes 0.
    for (const Case& c :
         {Case{0, 6}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{7, 0}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(dtm::CommStatusOfConnectionState(c.state), c.status);
        // 99 is none of the expected results, so a call that wrote nothing would show, even for
        // state 7, whose expected 0 equals the False the fixture starts with.
        element->IPrivateDataElement_SetTransientValue(Variant(99));
        context->CommunicationManager()->SetConnectionState(c.state);
        dtm::SetCommStatus(context.get(), 0);
        EXPECT_EQ(Value(), c.status);
    }
}

TEST_F(CommStatusTest, AChangeGoesThroughTheContainerAndAnEqualValueIsNotAnnounced) {
    dtm::SetCommStatus(context.get(), 3);
    EXPECT_EQ(Value(), 3);
    // The element started as a Boolean, so this shows that the write also changes the type to
    // Long.
    EXPECT_EQ(element->IPrivateDataElement_TransientValue().VarType(), platform::vbLong);
    EXPECT_EQ(*log, (CallLog{"model:CommStatus", "model:CommStatus:end", "page:CommStatus"}));

    log->clear();
    context->CommunicationManager()->SetConnectionState(framework::csValidConnected);
    // Status 0 is resolved through the connection state before the comparison. It gives 3 here,
    // which the element already holds, just like the explicit 3 on the next line.
    dtm::SetCommStatus(context.get(), 0);
    dtm::SetCommStatus(context.get(), 3);
    EXPECT_TRUE(log->empty());

    // The Boolean the element starts with counts as 0.
    element->IPrivateDataElement_SetTransientValue(Variant(false));
    context->CommunicationManager()->SetConnectionState(7);
    dtm::SetCommStatus(context.get(), 0);
    EXPECT_TRUE(log->empty());
}

TEST_F(CommStatusTest, DuringATransferOnlyThePagesAreTold) {
    for (int32_t process : {framework::apUpload, framework::apDownload}) {
        SCOPED_TRACE(process);
        log->clear();
        // Back to 1, so that 3 is a change in both passes; otherwise the second pass would find an
        // equal value and log nothing.
        element->IPrivateDataElement_SetTransientValue(Variant(1));
        context->OnlineProcessManager()->SetActiveProcess(process);
        dtm::SetCommStatus(context.get(), 3);
        EXPECT_EQ(*log, CallLog{"page:CommStatus"});
    }
    // Both bits at once is no single transfer: the container hears of it.
    log->clear();
    context->OnlineProcessManager()->SetActiveProcess(3);
    // The loop left 3 in the element, so 5 is a real change.
    dtm::SetCommStatus(context.get(), 5);
    EXPECT_EQ(log->front(), "model:CommStatus");
}

TEST_F(CommStatusTest, WithoutContextOrElementNothingHappens) {
    dtm::SetCommStatus(nullptr, 3);
    context->Parameters()->Remove("CommStatus");
    dtm::SetCommStatus(context.get(), 3);
    EXPECT_TRUE(log->empty());
}

}  // namespace
