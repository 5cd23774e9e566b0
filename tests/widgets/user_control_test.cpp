/*
 * Exercises a user control as the host of other controls: siting, lookup by name and index,
 * removal, events and stacking order. Most tests build a small tree with Add, act on the host, and
 * then check both the host's lists and the pointers the controls hold back to it. Failing calls go
 * through ErrorNumber, which turns the raised error into a number to compare. Event tests collect
 * strings in a vector, so one comparison covers which events came and in what order.
 */
#include "widgets/user_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/standard_controls.h"
#include "widgets_test_util.h"

namespace widgets {
namespace {

using platform::Variant;
using testing::ErrorNumber;

// Array members are written as Name(Index), so one list of strings checks order, names and indexes
// together: Option1 with index 0 becomes "Option1(0)".
std::vector<std::string> Names(const std::vector<ControlPtr>& controls) {
    std::vector<std::string> names;
    for (const auto& c : controls) {
        names.push_back(c->IsArrayMember() ? c->Name() + "(" + std::to_string(c->Index()) + ")"
                                           : c->Name());
    }
    return names;
}

// A page with nested containers: Frame1 > (Label1, Picture1 > (Check1, Option1(0)), Label2).
class NestedFormTest : public ::testing::Test {
  protected:
    // An index of -1 puts the control outside any array, and leaving out the container sites it
    // directly on the user control. Text1 is added between controls of the frame on purpose, so
    // that form order differs from a walk through the containers.
    void SetUp() override {
        frame = host->Add<Frame>("Frame1");
        host->Add<Label>("Label1", -1, frame.get());
        picture = host->Add<PictureBox>("Picture1", -1, frame.get());
        text = host->Add<TextBox>("Text1");
        check = host->Add<CheckBox>("Check1", -1, picture.get());
        host->Add<OptionButton>("Option1", 0, picture.get());
        host->Add<Label>("Label2", -1, frame.get());
    }

    // Shared ownership lets a test destroy the host early and compare it with the object that the
    // Parent property returns.
    std::shared_ptr<UserControl> host = std::make_shared<UserControl>("page");
    std::shared_ptr<Frame> frame;
    std::shared_ptr<PictureBox> picture;
    std::shared_ptr<TextBox> text;
    std::shared_ptr<CheckBox> check;
};

TEST_F(NestedFormTest, ControlsAreInFormOrderIncludingThoseInsideContainers) {
    EXPECT_EQ(Names(host->Controls()),
              (std::vector<std::string>{"Frame1", "Label1", "Picture1", "Text1", "Check1",
                                        "Option1(0)", "Label2"}));
    // Only direct children are listed: Check1 shows up under Picture1, not under Frame1 or the
    // host.
    EXPECT_EQ(Names(host->ChildrenOf(*host)), (std::vector<std::string>{"Frame1", "Text1"}));
    EXPECT_EQ(Names(host->ChildrenOf(*frame)),
              (std::vector<std::string>{"Label1", "Picture1", "Label2"}));
    EXPECT_EQ(Names(host->ChildrenOf(*picture)),
              (std::vector<std::string>{"Check1", "Option1(0)"}));

    // Container chain up to the user control; every control's Parent is the user control.
    EXPECT_EQ(check->Container(), picture.get());
    EXPECT_EQ(picture->Container(), frame.get());
    EXPECT_EQ(frame->Container(), host.get());
    for (const auto& c : host->Controls()) EXPECT_EQ(c->Parent(), host.get());

    // Extender properties by name hand out the very objects.
    EXPECT_EQ(check->GetProperty("Container").ObjectRef(), platform::ObjectPtr(picture));
    EXPECT_EQ(check->GetProperty("Parent").ObjectRef(), platform::ObjectPtr(host));
    EXPECT_EQ(check->GetProperty("Object").ObjectRef(), platform::ObjectPtr(check));
    EXPECT_EQ(check->Object(), check);
}

TEST_F(NestedFormTest, RemovingAContainerTakesItsContentsAndClearsTheirBackPointers) {
    // Held across the removal, so the label outlives its place on the form and its cleared pointer
    // can be read.
    const auto label1 = host->Item("label1");
    host->Remove(*frame);
    // The removal reaches two levels down: Check1 and Option1(0) go with Picture1, which goes with
    // Frame1. Text1 stays because it sits on the host itself.
    EXPECT_EQ(Names(host->Controls()), (std::vector<std::string>{"Text1"}));
    EXPECT_EQ(check->Parent(), nullptr);
    EXPECT_EQ(check->Container(), nullptr);
    EXPECT_EQ(label1->Container(), nullptr);
    // The value is still of object type but refers to nothing, so callers must test the reference
    // and not just the type.
    EXPECT_TRUE(check->GetProperty("Parent").IsObject());
    EXPECT_FALSE(check->GetProperty("Parent").ObjectRef());
    EXPECT_EQ(ErrorNumber([&] { host->Remove(*frame); }), 5);

    // A removed control can be sited again.
    host->Add(check, "Check1");
    // No container was passed, so the control lands on the host and not back in Picture1.
    EXPECT_EQ(check->Container(), host.get());
}

TEST_F(NestedFormTest, DestroyingTheUserControlClearsTheBackPointersOfControlsStillHeld) {
    // This drops the last owner of the host, while the fixture still holds check. Pointers left
    // set would now lead to a destroyed object.
    host.reset();
    EXPECT_EQ(check->Parent(), nullptr);
    EXPECT_EQ(check->Container(), nullptr);
    check->ZOrder();  // no user control: nothing to reorder
}

TEST(UserControlArrayTest, ControlArraysWithGapsAndTheirLookupErrors) {
    UserControl host;
    host.Add<Shape>("Shape", 3);
    host.Add<Shape>("Shape", 0);
    host.Add<Label>("Label1");
    host.Add<Shape>("Shape", 1);

    // The members were added as 3, 0, 1 but come back sorted by index, with the gap at 2 simply
    // skipped.
    const auto members = host.ArrayMembers("shape");
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0]->Index(), 0);
    EXPECT_EQ(members[1]->Index(), 1);
    EXPECT_EQ(members[2]->Index(), 3);
    EXPECT_EQ(host.Item("SHAPE", 3), members[2]);
    // Find answers null where Item raises an error, both for a missing member and for an array
    // name given without an index.
    EXPECT_EQ(host.Find("Shape", 2), nullptr);
    EXPECT_EQ(host.Find("Shape"), nullptr);
    EXPECT_TRUE(host.ArrayMembers("Label1").empty());

    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The numbers tell lookup failures apart: 340 for a gap in an existing array, 343 for an index
    // on a single control, 730 when the name alone finds no control. Add raises 360 for a name or
    // index already taken, also when an array and a single control would share a name, and 5 for
    // unusable arguments.
    const Case cases[] = {
        {"missing member", [&] { host.Item("Shape", 2); }, 340},
        {"index of a non-array", [&] { host.Item("Label1", 0); }, 343},
        {"unknown name", [&] { host.Item("Nothing1"); }, 730},
        {"unknown array", [&] { host.Item("Nothing1", 0); }, 730},
        {"array without index", [&] { host.Item("Shape"); }, 730},
        {"wrong kind", [&] { host.Get<Label>("Shape", 0); }, 13},
        {"member loaded twice", [&] { host.Add<Shape>("Shape", 3); }, 360},
        {"array name as single", [&] { host.Add<Shape>("shape"); }, 360},
        {"single name as array", [&] { host.Add<Label>("Label1", 0); }, 360},
        {"empty name", [&] { host.Add<Label>(""); }, 5},
        {"index too large", [&] { host.Add<Label>("Label9", 32768); }, 5},
        {"label as container", [&] { host.Add<Label>("Label9", -1, host.Find("Label1").get()); },
         5},
        {"sited twice", [&] { host.Add(host.Item("Label1"), "Label9"); }, 5},
    };
    for (const Case& c : cases) {
        // All cases share one assertion, so the label is needed to show which one failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorNumber(c.call), c.error);
    }
    // The refused Add calls left nothing behind: three shapes and one label remain.
    EXPECT_EQ(host.Controls().size(), 4u);
    EXPECT_EQ(host.Get<Label>("label1")->TypeName(), "Label");
}

TEST(UserControlAmbientTest, LocaleChangeReachesTheControlAndThenItsNestedControls) {
    auto host = std::make_shared<UserControl>("page");
    auto nested = host->Add<UserControl>("ctlDiagram");
    std::vector<std::string> seen;
    // The handler reads the locale back during the event, so the new value must be stored before
    // the event is raised.
    host->Subscribe("AmbientChanged", [&](EventParams& p) {
        seen.push_back("page " + platform::CStr(p.at(0)) + " " +
                       std::to_string(host->Ambient().LocaleID));
    });
    nested->Subscribe("AmbientChanged", [&](EventParams& p) {
        seen.push_back("diagram " + platform::CStr(p.at(0)) + " " +
                       std::to_string(nested->Ambient().LocaleID));
    });

    host->SetAmbientLocaleID(1031);
    host->SetAmbientLocaleID(1031);  // unchanged: no event
    EXPECT_EQ(seen, (std::vector<std::string>{"page LocaleID 1031", "diagram LocaleID 1031"}));

    // A user control sited later starts with its host's locale.
    auto late = host->Add<UserControl>("ctlLate");
    EXPECT_EQ(late->Ambient().LocaleID, 1031);
}

TEST(UserControlLifeCycleTest, LifeCycleEventsAndResize) {
    auto host = std::make_shared<UserControl>("page");
    auto nested = host->Add<UserControl>("ctlNested");
    std::vector<std::string> seen;
    for (const char* name :
         {"Initialize", "Resize", "Show", "Hide", "EnterFocus", "ExitFocus", "Terminate"}) {
        // The name is captured by value because the loop variable is gone when the handler runs;
        // the literal it points to stays valid.
        host->Subscribe(name, [&seen, name] { seen.push_back(name); });
    }
    nested->Subscribe("Terminate", [&] { seen.push_back("nested Terminate"); });

    host->Initialize();
    // Repeating Initialize, like repeating Terminate below, adds no second event to the list.
    host->Initialize();
    host->Move(0, 0, 9855, 9645);
    host->SetWidth(9855);  // same size: no Resize
    host->SetLeft(15);     // moving is no resize
    // Setting the height by name takes the same path to Resize: 9645 becomes 100, which gives the
    // second Resize after the one from Move.
    host->SetProperty("Height", Variant(100));
    host->Show();
    EXPECT_TRUE(host->WindowVisible());
    host->EnterFocus();
    host->ExitFocus();
    host->Hide();
    EXPECT_FALSE(host->WindowVisible());
    host->Terminate();
    host->Terminate();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Initialize", "Resize", "Resize", "Show", "EnterFocus",
                                        "ExitFocus", "Hide", "Terminate", "nested Terminate"}));
    EXPECT_TRUE(nested->Terminated());

    // Properties can still be set after Terminate, by name as well as through the setter, which
    // refuses 16 with error 380.
    host->SetProperty("MousePointer", Variant(11));
    EXPECT_EQ(host->MousePointer(), 11);
    EXPECT_EQ(ErrorNumber([&] { host->SetMousePointer(16); }), 380);
}

TEST(UserControlLifeCycleTest, DesignPropertiesTheModelDoesNotKnowGoToThePropertyBag) {
    UserControl help("ctlParamHelp");
    // Stored in lower case and read back below as AutoPosition, so bag names ignore case.
    help.ApplyDesignProperty("autoposition", Variant(15));
    help.ApplyDesignProperty("Visible", Variant(false));
    EXPECT_EQ(platform::CInt(help.PropertyBag().ReadProperty("AutoPosition")), 15);
    EXPECT_FALSE(help.Visible());
    EXPECT_FALSE(help.PropertyBag().Contains("Visible"));
    // At run time an unknown name is an error, not a bag entry.
    EXPECT_EQ(ErrorNumber([&] { help.SetProperty("autoposition", Variant(1)); }), 438);
}

TEST(UserControlZOrderTest, ZOrderMovesAControlInFrontOfOrBehindItsSiblings) {
    UserControl host;
    auto a = host.Add<Shape>("Shape", 0);
    auto b = host.Add<Shape>("Shape", 1);
    auto help = host.Add<UserControl>("ctlParamHelp");
    EXPECT_LT(a->ZIndex(), b->ZIndex());  // later on the form is further in front
    EXPECT_LT(b->ZIndex(), help->ZIndex());

    // Without an argument the control goes to the front, as with 0, while 1 sends it to the back.
    // From back to front the order runs a, b, help; then b, help, a; then b, a, help; and finally
    // help, b, a.
    a->ZOrder();
    EXPECT_GT(a->ZIndex(), help->ZIndex());
    help->CallMethod("ZOrder", {Variant(0)});
    EXPECT_GT(help->ZIndex(), a->ZIndex());
    help->ZOrder(1);
    EXPECT_LT(help->ZIndex(), a->ZIndex());
    EXPECT_LT(help->ZIndex(), b->ZIndex());
    EXPECT_EQ(ErrorNumber([&] { a->ZOrder(2); }), 5);
}

}  // namespace
}  // namespace widgets
