/*
 * Checks how events reach their subscribers, first on the bare Event template and then on
 * controls, where code and simulated clicks raise them. The main concern is change during
 * delivery: handlers that unsubscribe, subscribe, rewrite parameters, destroy the event or unload
 * its control. The later tests record events as "Name.Event" strings and compare the sequence, so
 * an extra event fails them just as a missing one does.
 */
#include "widgets/events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "widgets/standard_controls.h"
#include "widgets/user_control.h"
#include "widgets_test_util.h"

namespace widgets {
namespace {

using platform::Variant;
using testing::ErrorNumber;

TEST(EventTest, SubscribersRunInOrderAndMayChangeTheListDuringDelivery) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler because that handler captures it by reference; it gets
    // its real id further down, before the first Raise.
    SubscriptionId c = 0;
    bool first = true;
    event.Subscribe([&](int n) {
        calls.push_back("A" + std::to_string(n));
        if (first) {
            first = false;
            event.Unsubscribe(c);  // later in this delivery: not called any more
            event.Subscribe([&](int m) { calls.push_back("D" + std::to_string(m)); });
        }
    });
    SubscriptionId b = 0;
    b = event.Subscribe([&](int n) {
        calls.push_back("B" + std::to_string(n));
        event.Unsubscribe(b);  // removes itself
    });
    c = event.Subscribe([&](int n) { calls.push_back("C" + std::to_string(n)); });

    event.Raise(1);
    event.Raise(2);
    // Raise(1) runs A, which removes C and adds D, and then B, which removes itself. D joined
    // during that delivery and so waits for the next one. Raise(2) runs A and D, the two that
    // Count still finds.
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "A2", "D2"}));
    EXPECT_EQ(event.Count(), 2u);
    EXPECT_FALSE(event.Unsubscribe(c));
}

TEST(EventTest, DeliveryStopsWhenASubscriberDestroysTheSource) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    event->Subscribe([&] {
        calls.push_back("first");
        // Destroys the Event while its own Raise is still running, so Raise must not touch the
        // object or its list once this handler returns.
        event.reset();
    });
    event->Subscribe([&] { calls.push_back("second"); });
    event->Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(ControlEventTest, NamedAndGenericSubscribersShareOneOrder) {
    TextBox text;
    std::vector<std::string> calls;
    // Handlers get the parameters by reference, so the 0 written by the generic subscriber is what
    // the "late" one reads and what the caller finds in params afterwards.
    text.Subscribe("KeyDown",
                   [&](EventParams& p) { calls.push_back("named " + platform::CStr(p.at(0))); });
    text.SubscribeAll([&](const std::string& name, EventParams& p) {
        calls.push_back("generic " + name + " " + std::to_string(p.size()));
        // Shift+F1 is consumed, as a parameter link does.
        if (name == "KeyDown" && platform::CInt(p[0]) == 112 && platform::CInt(p[1]) == 1) {
            p[0] = Variant(static_cast<int16_t>(0));
        }
    });
    text.Subscribe("KeyDown",
                   [&](EventParams& p) { calls.push_back("late " + platform::CStr(p.at(0))); });
    // Event names are matched with case, unlike property names, so this handler stays silent.
    text.Subscribe("keydown", [&] { calls.push_back("wrong case"); });

    EventParams params{Variant(static_cast<int16_t>(112)), Variant(static_cast<int16_t>(1))};
    text.RaiseEvent("KeyDown", params);
    EXPECT_EQ(platform::CInt(params[0]), 0);
    text.RaiseEvent("Click");
    EXPECT_EQ(calls, (std::vector<std::string>{"named 112", "generic KeyDown 2", "late 0",
                                               "generic Click 0"}));
}

TEST(ControlEventTest, AHandlerMayUnloadTheControlThatRaisedTheEvent) {
    UserControl host;
    auto button = host.Add<CommandButton>("cmdClose");
    int later = 0;
    button->Subscribe("Click", [&] { host.Remove(*host.Item("cmdClose")); });
    button->Subscribe("Click", [&] { ++later; });
    // A weak pointer watches the control without keeping it alive.
    std::weak_ptr<CommandButton> watch = button;
    button.reset();  // only the user control holds it now
    // The temporary pointer from lock holds the control for the length of the Click call, although
    // the first handler takes it off the user control; it is released before the next line.
    EXPECT_TRUE(watch.lock()->Click());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(later, 1);  // the control lived until its delivery ended
}

// Holds a user control and one event log shared by the controls a test watches, so the order
// across controls can be checked too.
class StateEventTest : public ::testing::Test {
  protected:
    // Records the events of a control as "Name.Event".
    template <class T>
    std::shared_ptr<T> Watch(std::shared_ptr<T> control) {
        // The name is copied into the handler when watching starts, and array members share one
        // name in the log.
        control->SubscribeAll([this, name = control->Name()](const std::string& e, EventParams&) {
            events.push_back(name + "." + e);
        });
        return control;
    }
    // Empties the log as it returns it, so a later check sees just the events raised since.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    UserControl host;
    std::vector<std::string> events;
};

TEST_F(StateEventTest, CheckBoxValueInCodeRaisesClickOnChange) {
    auto check = Watch(host.Add<CheckBox>("Check1"));
    check->SetValue(vbChecked);
    // Setting the value it already has raises nothing, and the refused 3 raises nothing either, so
    // four attempts give two Clicks.
    check->SetValue(vbChecked);
    check->SetProperty("Value", Variant(2));
    EXPECT_EQ(ErrorNumber([&] { check->SetValue(3); }), 380);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Check1.Click", "Check1.Click"}));

    EXPECT_TRUE(check->Click());  // a user's click: grayed becomes checked
    EXPECT_EQ(check->Value(), vbChecked);
    EXPECT_TRUE(check->Click());
    EXPECT_EQ(check->Value(), vbUnchecked);
    check->SetEnabled(false);
    // A disabled box refuses the click: no new value and no event, which is why the log below
    // holds two entries.
    EXPECT_FALSE(check->Click());
    EXPECT_EQ(check->Value(), vbUnchecked);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(StateEventTest, OptionButtonsClearTheOthersOfTheirContainer) {
    auto frame = host.Add<Frame>("Frame1");
    // Both Option1 buttons sit in the frame and Option2 directly on the user control, so they form
    // two separate groups.
    auto a = Watch(host.Add<OptionButton>("Option1", 0, frame.get()));
    auto b = Watch(host.Add<OptionButton>("Option1", 1, frame.get()));
    auto outside = Watch(host.Add<OptionButton>("Option2"));
    outside->SetValue(true);
    a->SetProperty("Value", Variant(true));
    EXPECT_TRUE(b->Click());
    EXPECT_FALSE(a->Value());
    EXPECT_TRUE(b->Value());
    EXPECT_TRUE(outside->Value());
    b->SetValue(true);   // already set: nothing
    b->SetValue(false);  // clearing raises nothing
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Option2.Click", "Option1.Click", "Option1.Click"}));
}

TEST_F(StateEventTest, TextAndListChangesRaiseChangeAndClick) {
    auto text = Watch(host.Add<TextBox>("Text1"));
    text->SetText("12");
    text->SetProperty("Text", Variant(12));  // same text
    auto button = Watch(host.Add<CommandButton>("cmdGo"));
    // Setting Value to True acts as a click and doesn't stick: it reads False right after.
    button->SetProperty("Value", Variant(true));
    EXPECT_FALSE(platform::CBool(button->GetProperty("Value")));

    auto combo = Watch(host.Add<ComboBox>("Combo1"));
    combo->AddItem("off");
    combo->AddItem("on");
    combo->SetListIndex(1);
    EXPECT_EQ(combo->Text(), "on");  // no Change for a selection
    combo->SetText("typed");
    combo->SetProperty("Style", Variant(2));
    // The match ignores case, so "OFF" selects "off" and raises Click, not Change. Text that
    // matches no item is refused with 383.
    combo->SetProperty("Text", Variant("OFF"));  // a drop-down list selects the item
    EXPECT_EQ(combo->ListIndex(), 0);
    EXPECT_EQ(ErrorNumber([&] { combo->SetProperty("Text", Variant("other")); }), 383);
    EXPECT_EQ(ErrorNumber([&] { combo->SetListIndex(2); }), 380);
    combo->AddItem("first", 0);  // the selection follows its item
    EXPECT_EQ(combo->ListIndex(), 1);
    // Removing the selected item leaves nothing selected, without an event.
    combo->RemoveItem(1);
    EXPECT_EQ(combo->ListIndex(), -1);

    EXPECT_EQ(Take(), (std::vector<std::string>{"Text1.Change", "cmdGo.Click", "Combo1.Click",
                                                "Combo1.Change", "Combo1.Click"}));
}

}  // namespace
}  // namespace widgets
