// Order-code detection, backup and hardware-platform rules on the real model.
#include "rules/cnumber_detection_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <pugixml.hpp>
#include <regex>
#include <string>
#include <vector>

#include "real_model.h"
#include "rules/io_config_tables.h"

namespace rules_test {
namespace {

using platform::Variant;

constexpr int16_t kNone = rules::kNoOrderCodeCharIndex;

// Digits give 0 to 9 and letters 10 to 35 without regard to case: G is the seventh letter, so 10 +
// 6 = 16. Only the first character of the text counts, as "AB" gives 10. Anything else, the empty
// text included, gives kNone.
TEST(CNumberCharToIndexTest, DigitsAndLettersInAnyCaseOthersNoIndex) {
    const std::vector<std::pair<std::string, int16_t>> cases{
        {"0", 0},
        {"9", 9},
        {"A", 10},
        {"F", 15},
        {"f", 15},
        {"G", 16},
        {"g", 16},
        {"K", 20},
        {"Z", 35},
        {"z", 35},
        {"AB", 10},
        // Beyond the end of a short code, and characters that are no order-code characters:
        // ":" to "@" would read as 3 to 9 and "[" as 36 if the character code were counted on.
        {"", kNone},
        {" ", kNone},
        {"-", kNone},
        {":", kNone},
        {"@", kNone},
        {"[", kNone},
        {"\xC3\xA4", kNone},  // UTF-8 "ä"
        {std::string(1, '\0'), kNone},
    };
    for (const auto& [text, index] : cases) {
        EXPECT_EQ(rules::CNumberCharToIndex(text), index) << '"' << text << '"';
    }
}

// In the order of the code: entry i belongs to character 5 + i of the order code, and the expected
// indices in the tests are listed the same way.
const std::array<std::string, 6> kPositions{"cbCNumberDetectPos5", "cbCNumberDetectPos6",
                                            "cbCNumberDetectPos7", "cbCNumberDetectPos8",
                                            "cbCNumberDetectPos9", "cbCNumberDetectPos10"};
// Elements whose current value list follows the product family. Positions 9 and 10 are also in
// kPositions, so a detection both switches their list and writes their index.
const std::array<std::string, 3> kFamilyLists{"device_detect_cb_Question7", "cbCNumberDetectPos9",
                                              "cbCNumberDetectPos10"};

class CNumberDetectionTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        PrepareLists();
    }
    // Lists per product family, and list 0 current, to see which one the rule selects.
    static void PrepareLists() {
        for (const std::string& path : kFamilyLists) {
            const datamodel::DataElementRef e = M().Element(path);
            e->SetCurValueListIndex(-1);
            // Three lists, numbered 0 to 2, with one entry each. The list number equals the family
            // index the tests expect, 1 for QH50 and 2 for QH52, and the entry's text shows which
            // list was selected.
            e->SetValueLists(M().Ctx(), "0:{0:none}1:{0:QH50}2:{0:QH52}");
            e->SelectValueList(0, M().Ctx());
        }
    }

    // The code has to be stored before the change is reported, because DataChanged is given the
    // element and not the new code.
    static void Detect(const Variant& code) {
        M().Set(rules::kOrderCodePath, code);
        M().Params().DataChanged(M().Element(rules::kOrderCodePath), "");
    }
};

TEST_F(CNumberDetectionTest, FamilyListsAndPositionIndices) {
    struct Case {
        const char* Why;
        Variant Code;
        int Family;
        std::array<int, 6> Positions;
    };
    // The first four characters decide the family and the next six give the positions. For
    // "QH50D1AK8C" that is family 1, then D = 13, 1 = 1, A = 10, K = 20, 8 = 8 and C = 12. An
    // unknown family, as in "QH51011100", does not stop the positions from being filled.
    const std::vector<Case> cases{
        {"initial code", Variant("QH52011100"), 2, {0, 1, 1, 1, 0, 0}},
        {"family 1", Variant("QH50D1AK8C"), 1, {13, 1, 10, 20, 8, 12}},
        {"family in lower case", Variant("qh52a1g1zZ"), 2, {10, 1, 16, 1, 35, 35}},
        {"unknown family", Variant("QH51011100"), 0, {0, 1, 1, 1, 0, 0}},
        {"short code: positions beyond the end",
         Variant("QH520G"),
         2,
         {0, 16, kNone, kNone, kNone, kNone}},
        {"no order-code characters",
         Variant("QH52:@ .#!"),
         2,
         {kNone, kNone, kNone, kNone, kNone, kNone}},
        // "\xC3\x84" is one character of two bytes: the positions after it stay in place.
        {"a character of two bytes counts once",
         Variant("QH52\xC3\x84"
                 "11100"),
         2,
         {kNone, 1, 1, 1, 0, 0}},
        {"no code at all", Variant::Null(), 0, {kNone, kNone, kNone, kNone, kNone, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Each case starts from a reset model with list 0 selected again, so a list chosen for an
        // earlier case cannot pass for the result of this one.
        M().Reset();
        PrepareLists();
        // 99 lies outside the character indices 0 to 35, so a position that the rule failed to
        // write does not pass for a detected character.
        for (const std::string& path : kPositions) M().Set(path, Variant(uint8_t{99}));
        Detect(c.Code);
        const Variant& family = M().Element("cbCNumberDetectPos1")->TransientValue;
        // The type is checked apart from the number, since NumericValue() alone would not show
        // whether an integer was stored.
        EXPECT_EQ(family.VarType(), platform::vbInteger);
        EXPECT_EQ(family.NumericValue(), c.Family);
        for (const std::string& path : kFamilyLists) {
            const datamodel::DataElementRef e = M().Element(path);
            const int list = c.Family == 0 ? 0 : c.Family;  // unknown family: lists kept
            EXPECT_EQ(e->CurValueListIndex(), list) << path;
            EXPECT_EQ(e->ValueList(), list == 0 ? "0:none" : list == 1 ? "0:QH50" : "0:QH52");
        }
        for (size_t i = 0; i < kPositions.size(); ++i) {
            const Variant& value = M().Element(kPositions[i])->TransientValue;
            EXPECT_EQ(value.VarType(), platform::vbInteger) << kPositions[i];
            EXPECT_EQ(value.NumericValue(), c.Positions[i]) << kPositions[i];
        }
    }
}

// A position without an order-code character holds an index that its one-byte element takes
// as it is and that no value list of the shipped texts names, so the page shows no meaning.
TEST_F(CNumberDetectionTest, PositionWithoutACharacterShowsNoMeaning) {
    ASSERT_GE(kNone, 0);
    ASSERT_LE(kNone, 255);
    pugi::xml_document dictionary;
    ASSERT_TRUE(dictionary.load_file(DTM_DEFAULT_COMPONENT_DIR "/XMLData/DTMDictionary.xml"));
    // The index has to stand at the start of the text or right after "|" or "{", and be followed
    // by a colon. A longer number that merely ends in the same digits is therefore no match.
    const std::regex namesTheIndex("(^|[|{])" + std::to_string(kNone) + ":");
    for (const std::string& path : kPositions) {
        SCOPED_TRACE(path);
        // No error flags means that the element accepts the index as a valid value.
        EXPECT_EQ(M().Element(path)->CalcParamErrorFlags(M().Ctx(), Variant(kNone)), 0);
        const pugi::xml_node entry =
            dictionary
                .select_node(("//Section[@name='parameters']/Entry[@key='" + path + "']").c_str())
                .node();
        // Both the single list and the set of lists are searched, as either could give the index a
        // meaning. An attribute that is absent reads as an empty string and matches nothing.
        for (const char* attribute : {"valueList", "valueLists"}) {
            const std::string lists = entry.attribute(attribute).as_string();
            EXPECT_FALSE(std::regex_search(lists, namesTheIndex)) << attribute << ": " << lists;
        }
    }
}

TEST_F(CNumberDetectionTest, AnnouncesFamilyAndListsThenEachPositionEveryTime) {
    std::vector<std::string> watched{"cbCNumberDetectPos1", "device_detect_cb_Question7"};
    watched.insert(watched.end(), kPositions.begin(), kPositions.end());
    // Positions 9 and 10 appear twice: first together with the family, when their value list is
    // switched, and again in the run from 5 to 10, when their index is written.
    const std::vector<std::string> once{"cbCNumberDetectPos1", "device_detect_cb_Question7",
                                        "cbCNumberDetectPos9", "cbCNumberDetectPos10",
                                        "cbCNumberDetectPos5", "cbCNumberDetectPos6",
                                        "cbCNumberDetectPos7", "cbCNumberDetectPos8",
                                        "cbCNumberDetectPos9", "cbCNumberDetectPos10"};
    Detect(Variant("QH52011100"));
    EXPECT_EQ(M().Order(watched), once);
    // Without clearing, the second comparison would see the notices of both runs.
    M().ClearNotices();
    Detect(Variant("QH52011100"));  // nothing differs: written and announced all the same
    EXPECT_EQ(M().Order(watched), once);
}

TEST_F(CNumberDetectionTest, BackupSelectionIsCopiedIntoTheCopyCommandOnEveryChange) {
    const std::string selection = "backup_function";
    const std::string command = ValueMember("p32767_28_kopiere_parameterblock");
    M().Set(selection, Variant(int16_t{1}));
    // The selection keeps the value 1 in both runs, so the count rising from 1 to 2 shows that the
    // copy is made and announced on each reported change, even when nothing differs.
    for (int run = 1; run <= 2; ++run) {
        M().Params().DataChanged(M().Element(selection), "");
        EXPECT_EQ(M().Element(command)->TransientValue.NumericValue(), 1);
        EXPECT_EQ(M().Count(command), run);
    }
}

TEST_F(CNumberDetectionTest, HardwarePlatformChangeRunsAnEmptyRule) {
    const std::string platformPath = ValueMember("p39100_32_hardware_platform");
    // A rule that does nothing leaves no trace when it runs, so its entry in the dependency table
    // is checked directly.
    EXPECT_TRUE(rules::DeviceRules().Tables().Dependencies().Contains(platformPath));
    M().Set(platformPath, Variant("5"));
    M().Params().DataChanged(M().Element(platformPath), "");
    // Besides the platform itself only the data-set state follows the change.
    std::vector<std::string> names;
    for (const Notice& n : M().Recorder->Notices) {
        if (n.Name != "DataStatus") names.push_back(n.Name);
    }
    // Comparing the whole list, and not just looking for the platform's name, also catches a
    // notice for an element that should have stayed untouched.
    EXPECT_EQ(names, std::vector<std::string>{platformPath});
}

}  // namespace
}  // namespace rules_test
