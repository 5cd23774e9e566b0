// Order-code fit check before a download, on the real model with a scripted user: the
// compatibility classes, the refusal of codes of other length, and the Yes/No warning.
#include "rules/cnumber_fit_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/language_dictionary.h"
#include "platform/component_info.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"
#include "real_model.h"
#include "rules/io_config_tables.h"

namespace rules_test {
namespace {

using platform::Variant;

// Each pair is asked in both directions, so the classes must be symmetric: which code comes from
// the device makes no difference to a position's result. Positions 8 and 9 have separate classes.
// "2" with "3" fits at position 8 and not at 9, while "D" with "E" is the other way round.
TEST(CNumberPositionFitTest, CompatibilityClasses) {
    struct Pair {
        const char* Device;
        const char* DataSet;
        bool Pos8;
        bool Pos9;
    };
    // The last rows fix the edges. Equal characters fit at both positions ("0" with "0", "D" with
    // "D"), letters of different case do not ("a" with "A"), and an empty string does not fit "2".
    const std::vector<Pair> pairs{
        {"2", "3", true, false},  {"4", "C", true, false},  {"9", "A", true, false},
        {"3", "4", false, false}, {"D", "E", false, true},  {"D", "D", true, true},
        {"1", "2", false, true},  {"A", "B", true, true},   {"C", "F", false, true},
        {"G", "L", false, true},  {"0", "1", false, false}, {"8", "C", true, false},
        {"B", "C", true, false},  {"L", "M", false, false}, {"a", "A", false, false},
        {"0", "0", true, true},   {"", "2", false, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.Device) + " / " + p.DataSet);
        EXPECT_EQ(rules::CNumberPos8Fits(p.Device, p.DataSet), p.Pos8);
        EXPECT_EQ(rules::CNumberPos8Fits(p.DataSet, p.Device), p.Pos8);
        EXPECT_EQ(rules::CNumberPos9Fits(p.Device, p.DataSet), p.Pos9);
        EXPECT_EQ(rules::CNumberPos9Fits(p.DataSet, p.Device), p.Pos9);
    }
}

// vbDefaultButton2 puts the focus on the second button, which is No in a Yes/No box, so confirming
// the box without reading it refuses the download.
constexpr int kWarningButtons =
    platform::vbYesNo | platform::vbExclamation | platform::vbDefaultButton2;

// GoogleTest builds a new fixture for each test, so each test starts with a new scripted host that
// has no recorded boxes and no queued answers.
class CNumberFitCheckTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        platform::SetHost(Host);
    }
    // Detaches this test's host, so that a later test does not put its questions to a host with
    // another test's answers.
    void TearDown() override { platform::SetHost(nullptr); }

    // The two codes live in different places: the device's code in the DeviceValue of one element,
    // the data set's code as the value of another. The rule reads both from the model, so they
    // must be stored before the call.
    static bool Check(const Variant& device, const Variant& dataSet) {
        M().Element(rules::kDeviceOrderCodePath)->DeviceValue = device;
        M().Set(rules::kOrderCodePath, dataSet);
        return rules::CheckCNumbersFit(M().Ctx());
    }
    // Takes ready-made Entry elements and wraps them in a dictionary with one language and one
    // section. An empty argument gives a valid dictionary without texts.
    static void LoadDictionary(const std::string& keysSection) {
        // The stream is a temporary that is destroyed at the end of this statement. That closes
        // and flushes the file before Load reads it.
        std::ofstream(platform::ComponentPath("\\XMLData\\DTMDictionary.xml"))
            << R"(<DTMDictionary><Language id="9" name="English"><Section name="keys">)"
            << keysSection << "</Section></Language></DTMDictionary>";
        ASSERT_TRUE(M().Ctx().Dictionary()->Load(M().Ctx(), "DTMDictionary"));
    }

    std::shared_ptr<platform::ScriptedHost> Host = std::make_shared<platform::ScriptedHost>();
};

// Positions 1 to 7 fixed; positions 8 to 10 as given.
std::string Code(const std::string& tail) {
    // A tail of three characters gives a code of the full ten: Code("2AG") is "QH520112AG".
    return "QH52011" + tail;
}

TEST_F(CNumberFitCheckTest, FittingCodesPassWithoutAskingAndMisfitsAsk) {
    // Answer counts only where Asks is true; in the other rows its 0 is a filler that is not
    // queued.
    struct Case {
        const char* Why;
        Variant Device;
        Variant DataSet;
        bool Asks;
        int Answer;
        bool Result;
    };
    // The rows separate three outcomes. Codes of ten characters that fit return true without a
    // box, a misfit at position 8, 9 or 10 returns what the user answers, and a code of another
    // length returns false without a box. In the fitting row, 2/3, A/B and G/L are compared
    // position by position.
    const std::vector<Case> cases{
        {"only positions 1 to 7 differ", Variant("QH52011100"), Variant("QH50011100"), false, 0,
         true},
        {"each position in its class", Variant(Code("2AG")), Variant(Code("3BL")), false, 0, true},
        {"position 8 misfit, Yes", Variant(Code("3AG")), Variant(Code("4AG")), true,
         platform::vbYes, true},
        {"position 8 misfit, No", Variant(Code("3AG")), Variant(Code("4AG")), true, platform::vbNo,
         false},
        {"position 9 misfit", Variant(Code("48C")), Variant(Code("4CC")), true, platform::vbNo,
         false},
        {"position 10 misfit", Variant(Code("4AB")), Variant(Code("4AC")), true, platform::vbNo,
         false},
        {"lower case misfits", Variant(Code("4Aa")), Variant(Code("4AA")), true, platform::vbYes,
         true},
        {"device code of nine characters", Variant("QH5201110"), Variant("QH52011100"), false, 0,
         false},
        {"empty device code", Variant(""), Variant("QH52011100"), false, 0, false},
        {"device code missing", Variant(), Variant("QH52011100"), false, 0, false},
        // "\xC3\x84" is one character of two bytes: positions count characters.
        {"a character of two bytes counts once",
         Variant("QH5\xC3\x84"
                 "011100"),
         Variant("QH52011100"), false, 0, true},
        {"nine characters in ten bytes",
         Variant("QH5\xC3\x84"
                 "01110"),
         Variant("QH52011100"), false, 0, false},
        {"data-set code of eleven characters", Variant("QH52011100"), Variant("QH520111000"), false,
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        M().Reset();
        // The host keeps its list of boxes across the cases, so each case compares the growth of
        // the list and not its total.
        const size_t boxes = Host->MsgBoxes().size();
        if (c.Asks) Host->QueueMsgBoxAnswer(c.Answer);
        EXPECT_EQ(Check(c.Device, c.DataSet), c.Result);
        // This has to stop the test on a mismatch, because back() below must not be called on an
        // empty list.
        ASSERT_EQ(Host->MsgBoxes().size(), boxes + (c.Asks ? 1 : 0));
        if (c.Asks) {
            EXPECT_EQ(Host->MsgBoxes().back().buttons, kWarningButtons);
        }
        EXPECT_TRUE(M().Recorder->Notices.empty());  // the check changes nothing
    }
    // An answer still queued here would belong to a case whose box was not shown.
    EXPECT_EQ(Host->PendingMsgBoxAnswers(), 0u);
}

TEST_F(CNumberFitCheckTest, WarningCarriesBothCodesUnderTheDeviceTag) {
    // The capitals DATASET and DEVICE are placeholders. Part 2 holds DATASET twice and also the
    // word in lower case, which shows that both capital forms are replaced and the lower-case word
    // stays.
    const std::vector<std::string> parts{"The data set does not fit.",
                                         "Data set: DATASET (DATASET, dataset)",
                                         "Device: DEVICE",
                                         "Line four",
                                         "Line five",
                                         "Download anyway?"};
    std::string entries;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The keys count from 1 while the index counts from 0, so parts[0] becomes the text of
        // part1 and parts[5] that of part6.
        entries += "<Entry key=\"error_cnumbers_does_not_fit_part" + std::to_string(i + 1) +
                   "\" text=\"" + parts[i] + "\"/>";
    }
    LoadDictionary(entries);
    M().Set("~/Tag", Variant("FT-101"));
    Host->QueueMsgBoxAnswer(platform::vbNo);
    // The codes differ at position 8 alone, "A" against "1", which is enough to raise the warning.
    EXPECT_FALSE(Check(Variant("QH52011A00"), Variant("QH52011100")));
    ASSERT_EQ(Host->MsgBoxes().size(), 1u);
    const platform::ScriptedHost::MsgBoxCall& box = Host->MsgBoxes().front();
    EXPECT_EQ(box.title, "FT-101");
    EXPECT_EQ(box.buttons, kWarningButtons);
    // The line breaks belong to the rule and not to the texts: two follow parts 1, 3 and 5, one
    // follows parts 2 and 4, and none follows part 6.
    EXPECT_EQ(box.prompt,
              "The data set does not fit.\r\n\r\n"
              "Data set: QH52011100 (QH52011100, dataset)\r\n"
              "Device: QH52011A00\r\n\r\n"
              "Line four\r\nLine five\r\n\r\n"
              "Download anyway?");

    // Without the texts the lines stay empty.
    LoadDictionary("");
    Host->QueueMsgBoxAnswer(platform::vbYes);
    EXPECT_TRUE(Check(Variant("QH52011A00"), Variant("QH52011100")));
    // The eight line breaks are the fixed ones between the six parts (2 + 1 + 2 + 1 + 2). Without
    // part texts there are no placeholders either, so neither code appears.
    EXPECT_EQ(Host->MsgBoxes().back().prompt, "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// Goes through the recorder's CheckCNumbersFit instead of the free function and expects the same
// box and the same use of the answer.
TEST_F(CNumberFitCheckTest, TheDeviceRulesAnswerTheDownloadWithThisCheck) {
    M().Element(rules::kDeviceOrderCodePath)->DeviceValue = Variant(Code("D10"));
    M().Set(rules::kOrderCodePath, Variant(Code("100")));
    Host->QueueMsgBoxAnswer(platform::vbNo);
    EXPECT_FALSE(M().Recorder->CheckCNumbersFit(M().Ctx()));
    Host->QueueMsgBoxAnswer(platform::vbYes);
    EXPECT_TRUE(M().Recorder->CheckCNumbersFit(M().Ctx()));
    // The codes differ at positions 8 and 9, "D1" against "10", yet each call shows a single box.
    EXPECT_EQ(Host->MsgBoxes().size(), 2u);
}

}  // namespace
}  // namespace rules_test
