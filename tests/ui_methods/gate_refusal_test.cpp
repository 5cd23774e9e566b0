// A repeated write the data model refuses to build (a value the project holds no valid value
// for) is a refusal, not a lost answer: one message, the writes end, the step says that
// nothing was sent, and Next writes again.

#include <string>

#include "datamodel/data_element.h"
#include "framework/ctl_parameter.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

constexpr const char* kTestCurrent =
    "p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware";

class GateRefusalTest : public MethodTest {
  protected:
    void SetUp() override { ConnectedInstance(); }
    int Writes() const { return ObjectRequests(5140, 17, true); }
};

TEST_F(GateRefusalTest, ARepeatedWriteTheGateRefusesEndsWithOneMessage) {
    const auto method = OpenMethod("Trim_Curr_Out_A", "nav.gate$");
    ASSERT_NE(method, nullptr);
    // The test current is the method's own value: only a range its 4 mA does not fit keeps an
    // input error on it, which the gate refuses.
    const auto element = datamodel::AsDataElement(Params().Item(kTestCurrent));
    platform::Variant low;
    platform::Variant high;
    const bool ranged = element->GetRange(0, low, high);
    element->SetRange(0, platform::Variant(1.0), platform::Variant(2.0));
    element->SetStatusFlags(element->StatusFlags() | datamodel::sfInputOutOfRange);

    const size_t boxes = host->MsgBoxes().size();
    ASSERT_TRUE(NextUntilStep(*method, 1));
    loop.AdvanceTime(5000);
    EXPECT_EQ(Writes(), 0);
    const auto shown = MessagesSince(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(std::string(": set ") + kTestCurrent), std::string::npos) << shown[0];
    EXPECT_EQ(method->Find("lblcalibrate4mA")->Caption(), Text("repeat_not_sent"));
    EXPECT_FALSE(method->Get<framework::ctlParameter>("ctlParameter", 16)->Enabled());
    EXPECT_TRUE(method->RepeatRefused());

    // The value fits again: Next writes it, the step drives 4 mA, no further message.
    if (ranged) {
        element->SetRange(0, low, high);
    } else {
        element->SetRange(0, platform::Variant(), platform::Variant());
    }
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return Writes() >= 2; }));
    ASSERT_TRUE(RunUntil(
        [&] { return method->StepDrive() == ui::methods::MethodTemplate::Drive::Driving; }));
    EXPECT_EQ(method->ShownStep(), 1);
    EXPECT_EQ(method->Find("lblcalibrate4mA")->Caption().rfind("The output drives 4 mA", 0), 0u);
    EXPECT_EQ(MessagesSince(boxes).size(), 1u);
}

}  // namespace
}  // namespace ui_methods_test
