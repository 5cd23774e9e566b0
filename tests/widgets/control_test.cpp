/*
 * Checks the property and method rules that different kinds of control share, whether a member is
 * reached by name or through a typed accessor. Each test makes controls, alone or on a user
 * control, and compares the error number or the converted value that comes back. The error numbers
 * are part of the contract: they tell a missing property from a read-only one, a bad value and a
 * bad type.
 */
#include "widgets/control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/common_controls.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"
#include "widgets_test_util.h"

namespace widgets {
namespace {

using platform::Variant;
using testing::ErrorNumber;

TEST(ControlIndexTest, ReadingIndexOfANonArrayControlRaises343) {
    UserControl host;
    auto label = host.Add<Label>("Label1");
    // Passing an index makes the control an array member, even when the index is 0; the label
    // above was added without one.
    auto shape = host.Add<Shape>("Shape", 0);

    EXPECT_FALSE(label->IsArrayMember());
    EXPECT_EQ(ErrorNumber([&] { label->Index(); }), 343);
    EXPECT_EQ(ErrorNumber([&] { label->GetProperty("Index"); }), 343);
    // The property exists; it is the read that fails.
    EXPECT_EQ(ErrorNumber([&] { label->FindProperty("Index"); }), 343);

    EXPECT_TRUE(shape->IsArrayMember());
    EXPECT_EQ(shape->Index(), 0);
    EXPECT_EQ(platform::CInt(shape->GetProperty("index")), 0);
}

TEST(ControlPropertyTest, PropertiesTheKindLacksRaise438ByNameAndTyped) {
    struct Case {
        ControlFactory make;
        const char* property;
    };
    // Pairs a factory with a property its kind doesn't have, so a new kind or property can be
    // covered by adding one entry.
    const Case cases[] = {
        {New<Shape>, "Caption"},     {New<Shape>, "Enabled"},       {New<Shape>, "TabStop"},
        {New<Line>, "Left"},         {New<Line>, "Width"},          {New<Timer>, "Width"},
        {New<Timer>, "Visible"},     {New<Label>, "TabStop"},       {New<Label>, "Text"},
        {New<Label>, "hWnd"},        {New<TextBox>, "Caption"},     {New<Menu>, "Left"},
        {New<Image>, "BackColor"},   {New<CommonDialog>, "Height"}, {New<Frame>, "Locked"},
        {New<CheckBox>, "Nonsense"}, {New<UserControl>, "Caption"},
    };
    for (const Case& c : cases) {
        const ControlPtr control = c.make();
        SCOPED_TRACE(control->TypeName() + "." + c.property);
        EXPECT_EQ(ErrorNumber([&] { control->SetProperty(c.property, Variant(1)); }), 438);
        EXPECT_EQ(ErrorNumber([&] { control->GetProperty(c.property); }), 438);
        // FindProperty reports a missing property as an empty result, not an error. That differs
        // from Index on a control outside an array, where the property is known and reading it
        // raises 343.
        EXPECT_FALSE(control->FindProperty(c.property).has_value());
    }

    // The typed accessors of the base follow the same rule.
    Shape shape;
    Line line;
    EXPECT_EQ(ErrorNumber([&] { shape.SetCaption("x"); }), 438);
    EXPECT_EQ(ErrorNumber([&] { shape.Enabled(); }), 438);
    EXPECT_EQ(ErrorNumber([&] { line.SetLeft(5); }), 438);
}

TEST(ControlPropertyTest, NamesIgnoreCaseAndValuesAreConverted) {
    Label label;
    label.SetProperty("CAPTION", Variant(5));
    EXPECT_EQ(label.Caption(), "5");
    // Strings are converted as numbers, including the hexadecimal form: "&HFF" becomes 255. Below,
    // 120.4 is rounded to the Long 120.
    label.SetProperty("backcolor", Variant("&HFF"));
    EXPECT_EQ(label.BackColor(), 255);
    label.SetProperty("Left", Variant(120.4));
    EXPECT_EQ(label.Left(), 120);
    EXPECT_EQ(label.GetProperty("LEFT").VarType(), platform::vbLong);
    label.SetProperty("FontName", Variant("Arial"));
    label.SetProperty("fontsize", Variant(9));
    label.SetProperty("FontBold", Variant(true));
    EXPECT_EQ(label.Font().Name, "Arial");
    EXPECT_DOUBLE_EQ(label.Font().Size, 9.0);
    EXPECT_TRUE(label.Font().Bold);

    // Look-only properties are kept with their type and range.
    label.SetProperty("alignment", Variant("2"));
    EXPECT_EQ(label.GetProperty("Alignment").VarType(), platform::vbInteger);
    EXPECT_EQ(platform::CInt(label.GetProperty("Alignment")), 2);
    EXPECT_EQ(ErrorNumber([&] { label.SetProperty("Alignment", Variant(3)); }), 380);
    EXPECT_EQ(ErrorNumber([&] { label.SetProperty("AutoSize", Variant("maybe")); }), 13);
    // Neither the out-of-range 3 nor the failed AutoSize conversion disturbed the stored 2.
    EXPECT_EQ(platform::CInt(label.GetProperty("Alignment")), 2);
}

TEST(ControlPropertyTest, ReadOnlyAndDesignOnlyPropertiesRefuseSet) {
    UserControl host;
    auto text = host.Add<TextBox>("Text1");
    auto list = host.Add<ListBox>("List1");
    // Refusals come with two numbers: 382 for Name and Index, 383 for hWnd, Parent, ListCount and
    // the Text of a list box. A writable property given a bad value, such as a width of -1, raises
    // 380.
    EXPECT_EQ(ErrorNumber([&] { text->SetProperty("Name", Variant("x")); }), 382);
    EXPECT_EQ(ErrorNumber([&] { text->SetProperty("Index", Variant(1)); }), 382);
    EXPECT_EQ(ErrorNumber([&] { text->SetProperty("hWnd", Variant(1)); }), 383);
    EXPECT_EQ(ErrorNumber([&] { text->SetProperty("Parent", Variant::Nothing()); }), 383);
    EXPECT_EQ(ErrorNumber([&] { list->SetProperty("ListCount", Variant(1)); }), 383);
    EXPECT_EQ(ErrorNumber([&] { list->SetProperty("Text", Variant("a")); }), 383);
    EXPECT_EQ(ErrorNumber([&] { text->SetWidth(-1); }), 380);
    EXPECT_EQ(text->Name(), "Text1");
    EXPECT_NE(text->hWnd(), 0);
    EXPECT_NE(text->hWnd(), list->hWnd());
}

TEST(ControlPropertyTest, MethodsByName) {
    UserControl host;
    auto combo = host.Add<ComboBox>("Combo1");
    combo->CallMethod("AddItem", {Variant("b")});
    // The second argument is the insert position: 0 puts "a" ahead of "b", and NewIndex then
    // reports 0.
    combo->CallMethod("additem", {Variant("a"), Variant(0)});
    // Trailing arguments may be left out; here the height is not given.
    combo->CallMethod("Move", {Variant(10), Variant(20), Variant(300)});
    EXPECT_EQ(combo->ListCount(), 2);
    EXPECT_EQ(combo->List(0), "a");
    EXPECT_EQ(combo->NewIndex(), 0);
    EXPECT_EQ(combo->Left(), 10);
    EXPECT_EQ(combo->Top(), 20);
    EXPECT_EQ(combo->Width(), 300);
    combo->CallMethod("Clear");
    EXPECT_EQ(combo->ListCount(), 0);
    EXPECT_EQ(ErrorNumber([&] { combo->CallMethod("ShowOpen"); }), 438);
    // The method exists but the list was just cleared, so index 0 is invalid and raises 5, while a
    // method the kind lacks raises 438.
    EXPECT_EQ(ErrorNumber([&] { combo->CallMethod("RemoveItem", {Variant(0)}); }), 5);
}

}  // namespace
}  // namespace widgets
