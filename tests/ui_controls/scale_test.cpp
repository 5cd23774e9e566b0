/*
 * Checks how the scale control draws its ticks, range texts and value line, and how it limits and
 * stores its properties. The fixture initializes a scale, gives it the values of a newly placed
 * control, starts recording announcements and then sizes it, which causes the first drawing. Tests
 * change properties and read the resulting line controls back as TickLook records, computing
 * expected positions from the measured text sizes so that they do not depend on a font. The last
 * test looks at the picture made from a sample scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/property_bag.h"
#include "platform/vb_error.h"
#include "ui/controls/control_samples.h"
#include "ui/controls/ctl_vm_scale.h"
#include "widgets/dump.h"
#include "widgets/standard_controls.h"

namespace {

using ui::ctlVmScale;
using widgets::RGB;

constexpr widgets::OleColor kRed = RGB(255, 0, 0);

// End points, colour and width are compared together by the defaulted operator, so one EXPECT_EQ
// covers a line's place and its look.
struct TickLook {
    int x1, y1, x2, y2;
    widgets::OleColor color;
    int width;
    bool operator==(const TickLook&) const = default;
};

// A newly placed scale, sized (which draws it for the first time).
class Scale : public ::testing::Test {
  protected:
    // InitProperties supplies the newly placed values, so it must precede the first drawing. The
    // subscription comes before Move, which lets a test prove that drawing announces nothing.
    Scale() {
        S->Initialize();
        S->InitProperties();
        S->Subscribe("PropertyChanged", [this](widgets::EventParams& p) {
            Announced.push_back(platform::CStr(p[0]));
        });
        S->Move(0, 0, 1800, 3000);
    }

    // The default index of -1 fetches a single control such as ValueLine; from 0 on it picks an
    // element of a control array.
    std::shared_ptr<widgets::Line> Line(const std::string& name, int index = -1) const {
        return index < 0 ? S->Get<widgets::Line>(name) : S->Get<widgets::Line>(name, index);
    }
    static TickLook Look(const widgets::Line& l) {
        return {platform::CLng(l.GetProperty("X1")),
                platform::CLng(l.GetProperty("Y1")),
                platform::CLng(l.GetProperty("X2")),
                platform::CLng(l.GetProperty("Y2")),
                platform::CLng(l.GetProperty("BorderColor")),
                platform::CInt(l.GetProperty("BorderWidth"))};
    }
    TickLook Tick(int i) const { return Look(*Line("TickLines", i)); }
    TickLook Value() const { return Look(*Line("ValueLine")); }
    std::string Caption(const char* label) const { return S->Item(label)->Caption(); }
    // Counts the elements that exist, including a hidden one that is not drawn.
    int TickCount() const { return static_cast<int>(S->ArrayMembers("TickLines").size()); }

    std::shared_ptr<ctlVmScale> S = std::make_shared<ctlVmScale>();
    std::vector<std::string> Announced;
};

TEST_F(Scale, NewlyPlacedScale) {
    // Seven ticks of length 0 (elements 0 to 7 exist, 0 to 6 drawn), equally spaced from the
    // bottom of the upper range text down.
    EXPECT_EQ(S->HighestTickElement(), 7);
    EXPECT_EQ(TickCount(), 8);
    const int top = S->Item("lblURV")->Height();
    // Seven ticks make six intervals. Integer division can leave a few twips over, so the lower
    // end is top + 6 * step and not the exact edge of the remaining space.
    const int step = (3000 - S->Item("lblLRV")->Height() - top) / 6;
    const TickLook expected[] = {
        {0, top, 0, top, kRed, 2},
        {0, top + step, 0, top + step, widgets::vbBlack, 2},
        {0, top + 2 * step, 0, top + 2 * step, widgets::vbBlack, 1},
        {0, top + 3 * step, 0, top + 3 * step, widgets::vbBlack, 1},
        {0, top + 4 * step, 0, top + 4 * step, widgets::vbBlack, 1},
        {0, top + 5 * step, 0, top + 5 * step, widgets::vbBlack, 2},
        {0, top + 6 * step, 0, top + 6 * step, kRed, 2},
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Tick(i), expected[i]) << i;
    EXPECT_FALSE(Line("TickLines", 7)->Visible());

    EXPECT_EQ(Caption("lblURV"), "100 ");
    EXPECT_EQ(Caption("lblLRV"), "0 ");
    EXPECT_EQ(Caption("lblValue"), " 0 ");
    EXPECT_EQ(S->Item("lblLRV")->Top(), top + 6 * step + 30);
    // The value sits on the lower end, in black, its text centred on the line at its right.
    EXPECT_EQ(Value(), (TickLook{0, top + 6 * step, 225, top + 6 * step, widgets::vbBlack, 2}));
    const auto value = S->Item("lblValue");
    EXPECT_EQ(value->Left(), 225);
    EXPECT_EQ(value->Top(), top + 6 * step - value->Height() / 2);
    EXPECT_EQ(value->ForeColor(), widgets::vbBlack);
    EXPECT_TRUE(Announced.empty());
}

TEST_F(Scale, ValueIsClampedToTheEndTicksInRed) {
    const struct {
        int16_t orientation;
        float low, high, value;
        int tick;  // the tick the value line meets, -1 for a point between
        bool red;
    } cases[] = {
        {0, 0, 100, 0, 6, false},    {0, 0, 100, 100, 0, false},    {0, 0, 100, 150, 0, true},
        {0, 0, 100, -5, 6, true},    {0, 100, 0, 100, 6, false},    {0, 100, 0, 0, 0, false},
        {0, 100, 0, -1, 0, true},    {1, 0, 100, 0, 0, false},      {1, 0, 100, 100, 6, false},
        {1, 0, 100, 1e30f, 6, true}, {1, -50, 50, -1e30f, 0, true}, {1, 0, 100, 50, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.orientation << " " << c.low << ".." << c.high << " " << c.value);
        S->SetOrientation(c.orientation);
        // One scale serves all rows, so both ends can be equal for a moment: going from 0..100 to
        // 100..0 passes through 100..100. That is harmless because range setters swallow the zero
        // width; the value is set last, once the range is valid.
        S->SetLowRange(c.low);
        S->SetHighRange(c.high);
        S->SetActualValue(c.value);
        const TickLook tick = Tick(c.tick);
        const TickLook line = Value();
        if (c.orientation == 0) {
            EXPECT_EQ(line.y1, tick.y1);
        } else {
            EXPECT_EQ(line.x1, tick.x1);
        }
        EXPECT_EQ(line.color, c.red ? kRed : widgets::vbBlack);
        EXPECT_EQ(S->Item("lblValue")->ForeColor(), c.red ? kRed : widgets::vbBlack);
    }
}

TEST_F(Scale, HorizontalLayoutCentresTheValueTextBelowTheLine) {
    S->SetTickLength(10);
    S->SetOrientation(1);
    S->Move(0, 0, 4800, 900);
    S->SetActualValue(25);
    const auto lrv = S->Item("lblLRV");
    const auto urv = S->Item("lblURV");
    // Each range text is centred on its end tick, so half of the lower text lies left of the first
    // tick and half of the upper one right of the last. Only the width between them is divided.
    const int x0 = lrv->Width() / 2;
    const int step = (4800 - (lrv->Width() + urv->Width()) / 2) / 6;
    for (int i = 0; i <= 6; ++i) {
        const TickLook t = Tick(i);
        EXPECT_EQ(t.x1, x0 + i * step) << i;
        EXPECT_EQ(t.y1, lrv->Height());
        EXPECT_EQ(t.y2, lrv->Height() + 150);  // 10 pixels down
    }
    EXPECT_EQ(urv->Left(), x0 + 6 * step - urv->Width() / 2);
    // 25 in a range of 0 to 100 is a quarter of the six intervals.
    const int x = x0 + (6 * step) / 4;
    EXPECT_EQ(Value(),
              (TickLook{x, lrv->Height(), x, lrv->Height() + 150 + 225, widgets::vbBlack, 2}));
    const auto value = S->Item("lblValue");
    EXPECT_EQ(value->Left(), x - value->Width() / 2);
    // The text starts at the lower end of the value line: 150 for the ticks plus 225 for the
    // overhang.
    EXPECT_EQ(value->Top(), lrv->Height() + 375);
    EXPECT_EQ(Caption("lblValue"), " 25 ");
}

TEST_F(Scale, ZeroWidthRangeKeepsTheValueLineAndRaisesFromActualValue) {
    S->SetActualValue(40);
    const TickLook before = Value();
    S->SetHighRange(0);  // the redraw ends silently
    EXPECT_EQ(Caption("lblURV"), "0 ");
    try {
        // The value is stored and its text written before the division by the range width fails.
        // The text and the property therefore show 10 while the line stays where 40 put it.
        S->SetActualValue(10);
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrDivisionByZero);
    }
    EXPECT_EQ(Caption("lblValue"), " 10 ");
    EXPECT_EQ(Value(), before);
    EXPECT_EQ(S->ActualValue(), 10);
}

TEST_F(Scale, TickCountFollowsTickNumberWithinItsBounds) {
    S->SetTickNumber(10);
    // The ticks drawn are TickNumber plus 4, and growing creates one hidden element beyond them.
    // Shrinking removes that one too, so 3 leaves 7 elements here although a new scale has 8.
    EXPECT_EQ(TickCount(), 15);  // elements 0 to 14, ticks 0 to 13 drawn
    S->SetTickNumber(3);
    EXPECT_EQ(TickCount(), 7);  // elements 0 to 6
    EXPECT_EQ(S->Find("TickLines", 7), nullptr);
    S->SetTickNumber(10);
    EXPECT_EQ(TickCount(), 15);
    EXPECT_TRUE(Line("TickLines", 13)->Visible());

    // The four ticks that remain are the two red ends and the two thick black ones next to them;
    // TickNumber counts just the thin ticks in between.
    S->SetTickNumber(0);
    const std::pair<widgets::OleColor, int> looks[] = {
        {kRed, 2}, {widgets::vbBlack, 2}, {widgets::vbBlack, 2}, {kRed, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tick(i).color, looks[i].first) << i;
        EXPECT_EQ(Tick(i).width, looks[i].second) << i;
    }

    // Below -2 there is no interval left; the count stops at one interval.
    S->SetTickNumber(-7);
    EXPECT_EQ(S->TickNumber(), ctlVmScale::kMinTickNumber);
    // At the lower limit two ticks are left, so tick 1 is the lower end, and the range can still
    // be divided by one interval.
    EXPECT_EQ(Value().y1, Tick(1).y1);  // value 0 at the lower end tick
    // A huge count is limited, and so is the control tree.
    S->SetTickNumber(32767);
    EXPECT_EQ(S->TickNumber(), ctlVmScale::kMaxTickNumber);
    EXPECT_EQ(TickCount(), ctlVmScale::kMaxTickNumber + 5);
    S->SetTickLength(30000);
    EXPECT_EQ(S->TickLength(), ctlVmScale::kMaxTickLength);
    // The length is set in pixels and drawn in twips, hence the factor 15.
    EXPECT_EQ(Tick(0).x2, ctlVmScale::kMaxTickLength * 15);
    // There is one entry for each of the six tick count changes, limited or not, and none for the
    // tick length.
    EXPECT_EQ(Announced, (std::vector<std::string>{"TickNumber", "TickNumber", "TickNumber",
                                                   "TickNumber", "TickNumber", "TickNumber"}));
}

TEST_F(Scale, UnitShowsFromTheNextDrawing) {
    S->SetUnit("kg/h");
    EXPECT_EQ(Caption("lblURV"), "100 ");
    // SetUnit does not redraw, so resizing brings the unit into the texts. SetLowRange below draws
    // by itself.
    S->Move(0, 0, 1800, 2400);
    EXPECT_EQ(Caption("lblURV"), "100 kg/h");
    EXPECT_EQ(Caption("lblLRV"), "0 kg/h");
    EXPECT_EQ(Caption("lblValue"), " 0 kg/h");
    S->SetLowRange(-12.5f);
    EXPECT_EQ(Caption("lblLRV"), "-12.5 kg/h");
}

TEST_F(Scale, PropertiesPersistWithoutDefaults) {
    platform::PropertyBag bag;
    S->WriteProperties(bag);
    // Newly placed values that differ from the read defaults are written.
    EXPECT_EQ(platform::CInt(bag.ReadProperty("TickNumber", int16_t{10})), 3);
    EXPECT_EQ(platform::CInt(bag.ReadProperty("TickLength", int16_t{15})), 0);
    EXPECT_FALSE(bag.Contains("HighRange"));

    auto loaded = std::make_shared<ctlVmScale>();
    loaded->Initialize();
    loaded->PropertyBag() = bag;
    // Replaces the stored count with one below the limit, to show that loading limits values just
    // as the setter does. It differs from the default given last, so it is written.
    loaded->PropertyBag().WriteProperty("TickNumber", int16_t{-300}, int16_t{10});
    loaded->ReadProperties();
    EXPECT_EQ(loaded->TickNumber(), ctlVmScale::kMinTickNumber);
    EXPECT_EQ(loaded->TickLength(), 0);
    EXPECT_EQ(loaded->HighRange(), 100);
    EXPECT_EQ(loaded->Unit(), "");
}

TEST(ScaleSample, PictureShowsTicksTextsAndValue) {
    // Argument 1 gives the wide picture and 0 the tall one. The value text is searched with its
    // leading space, which tells it from the range texts.
    const std::string svg = ui::ScaleSvg(1);
    EXPECT_NE(svg.find("viewBox=\"0 0 4800 900\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">100 kg/h</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("> 62.5 kg/h</text>"), std::string::npos) << svg;
    EXPECT_NE(ui::ScaleSvg(0).find("viewBox=\"0 0 1800 3600\""), std::string::npos);
}

}  // namespace
