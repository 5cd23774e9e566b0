// Status-output control sources on the real model: every status output x source terminal x
// hardware code makes exactly its selector valid, with the notices counted.
#include "rules/status_sources.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

using SelectProcedure =
    std::function<void(const datamodel::DataElementRef&, framework::Parameters&)>;

// The selector records of one status output for one source, by kind; "" where the source
// cannot carry the kind.
struct SourceCase {
    char Output;
    // The terminal whose hardware code decides which of the four kinds below becomes valid. It
    // differs from Output in each row.
    char Source;
    // The function for exactly this pair of output and source. It is called directly, not through
    // a notice.
    SelectProcedure Select;
    std::string NoFunction, Current, PulseOrFrequency, Status;
};

// One row for each ordered pair of different terminals, twelve in all. Source C has no pulse or
// frequency record and source D no current record, so those places hold "".
const std::vector<SourceCase>& Cases() {
    static const std::vector<SourceCase> cases{
        {'A', 'B', rules::SelectStatusOutputAByB, "p42900_32_stat_a_ausgang_b_keine_funktion",
         "p42564_32_status_a_strom_b_ctrl_", "p42565_32_status_a_pulsxfreq_b_ctrl_",
         "p42903_32_status_a_status_b_ctrl_"},
        {'A', 'C', rules::SelectStatusOutputAByC, "p42901_32_stat_a_ausgang_c_keine_funktion",
         "p42566_32_status_a_strom_c_ctrl_", "", "p42904_32_status_a_status_c_ctrl_"},
        {'A', 'D', rules::SelectStatusOutputAByD, "p42902_32_stat_a_ausgang_d_keine_funktion", "",
         "p42567_32_status_a_pulsxfreq_d_ctrl_", "p42905_32_status_a_status_d_ctrl_"},
        {'B', 'A', rules::SelectStatusOutputBByA, "p42578_32_stat_b_ausgang_a_keine_funktion",
         "p42568_32_status_b_strom_a_ctrl_", "p42569_32_status_b_pulsxfreq_a_ctrl_",
         "p42577_32_status_b_status_a_ctrl_"},
        {'B', 'C', rules::SelectStatusOutputBByC, "p42910_32_stat_b_ausgang_c_keine_funktion",
         "p42570_32_status_b_strom_c_ctrl_", "", "p42918_32_status_b_status_c_ctrl_"},
        {'B', 'D', rules::SelectStatusOutputBByD, "p42912_32_stat_b_ausgang_d_keine_funktion", "",
         "p42571_32_status_b_pulsxfreq_d_ctrl_", "p42920_32_status_b_status_d_ctrl_"},
        {'C', 'A', rules::SelectStatusOutputCByA, "p42906_32_stat_c_ausgang_a_keine_funktion",
         "p42572_32_status_c_strom_a_ctrl_", "p42573_32_status_c_pulsxfreq_a_ctrl_",
         "p42914_32_status_c_status_a_ctrl_"},
        {'C', 'B', rules::SelectStatusOutputCByB, "p42908_32_stat_c_ausgang_b_keine_funktion",
         "p42574_32_status_c_strom_b_ctrl_", "p42575_32_status_c_pulsxfreq_b_ctrl_",
         "p42916_32_status_c_status_b_ctrl_"},
        {'C', 'D', rules::SelectStatusOutputCByD, "p42913_32_stat_c_ausgang_d_keine_funktion", "",
         "p42576_32_status_c_pulsxfreq_d_ctrl_", "p42921_32_status_c_status_d_ctrl_"},
        {'D', 'A', rules::SelectStatusOutputDByA, "p42907_32_stat_d_ausgang_a_keine_funktion",
         "p42700_32_status_d_strom_a_ctrl_", "p42701_32_status_d_pulsxfreq_a_ctrl_",
         "p42915_32_status_d_status_a_ctrl_"},
        {'D', 'B', rules::SelectStatusOutputDByB, "p42909_32_stat_d_ausgang_b_keine_funktion",
         "p42702_32_status_d_strom_b_ctrl_", "p42703_32_status_d_pulsxfreq_b_ctrl_",
         "p42917_32_status_d_status_b_ctrl_"},
        {'D', 'C', rules::SelectStatusOutputDByC, "p42911_32_stat_d_ausgang_c_keine_funktion",
         "p42704_32_status_d_strom_c_ctrl_", "", "p42919_32_status_d_status_c_ctrl_"},
    };
    return cases;
}

// Builds the path from the letter: 'A' gives p42096_32_hardware_a and 'D' gives
// p42099_32_hardware_d. The casts back to char are needed because the arithmetic yields an int,
// which cannot be appended to a string.
std::string HardwareOf(char terminal) {
    return ValueMember(std::string("p4209") + static_cast<char>('6' + (terminal - 'A')) +
                       "_32_hardware_" + static_cast<char>(terminal - 'A' + 'a'));
}

// Every selector of one status output: those of its three sources.
std::vector<std::string> SelectorsOf(char output) {
    std::vector<std::string> paths;
    for (const SourceCase& c : Cases()) {
        if (c.Output != output) continue;
        for (const std::string* record :
             {&c.NoFunction, &c.Current, &c.PulseOrFrequency, &c.Status}) {
            // Kinds that a source cannot carry are left out, so the number of paths depends on the
            // output.
            if (!record->empty()) paths.push_back(ValueMember(*record));
        }
    }
    return paths;
}

// The record the hardware code selects, or "".
std::string Expected(const SourceCase& c, int code) {
    // Code 6 counts as "no function" on sources A and B only; on C and D it falls through to the
    // end and selects nothing.
    const bool sourceTakesControlInput = c.Source == 'A' || c.Source == 'B';
    if (code == 5 || code == 7 || (code == 6 && sourceTakesControlInput)) return c.NoFunction;
    // May itself be "": code 1 on source D, like codes 2 and 3 on source C, has no record and
    // therefore expects no selector.
    if (code == 1) return c.Current;
    if (code == 2 || code == 3) return c.PulseOrFrequency;
    if (code == 4) return c.Status;
    // Reached by codes 0 and 8, and by 6 on sources C and D.
    return "";
}

class StatusSourcesTest : public RealModelTest {};

TEST_F(StatusSourcesTest, EverySourceAndHardwareCodeSelectsExactlyItsSelector) {
    for (const SourceCase& c : Cases()) {
        const std::vector<std::string> selectors = SelectorsOf(c.Output);
        // Source A or B brings 4 records, C or D only 3. Output A has 4 + 3 + 3 = 10, while output
        // C has 4 + 4 + 3 = 11.
        ASSERT_EQ(selectors.size(), c.Output <= 'B' ? 10u : 11u);
        for (int code = 0; code <= 8; ++code) {
            SCOPED_TRACE(std::string("status output ") + c.Output + " by " + c.Source +
                         ", hardware " + std::to_string(code));
            // Has to come before the hardware is set, since it takes the model back to the built
            // state. Without it the selectors would start from the previous code's result and the
            // notices could not be foretold.
            M().Reset();
            M().Set(HardwareOf(c.Source), Variant(static_cast<uint8_t>(code)));
            // From the built state every selector is valid: each is switched off once, the
            // chosen one on again.
            c.Select(M().Element(HardwareOf(c.Source)), M().Params());
            const std::string chosen = Expected(c, code);
            for (const std::string& path : selectors) {
                // Without a chosen record no path may match, so the empty case is settled before
                // ValueMember is asked.
                const bool isChosen = !chosen.empty() && path == ValueMember(chosen);
                EXPECT_EQ(M().Valid(path), isChosen) << path;
                // "01" is one notice switching the selector off and one switching it on; "0" is
                // the switch-off alone.
                EXPECT_EQ(M().Validities(path), isChosen ? "01" : "0") << path;
            }
            // Unchanged hardware again: only the chosen selector is announced, off and on.
            M().ClearNotices();
            c.Select(M().Element(HardwareOf(c.Source)), M().Params());
            for (const std::string& path : selectors) {
                const bool isChosen = !chosen.empty() && path == ValueMember(chosen);
                // The others are off already and must stay silent. The chosen one still goes
                // through off and on, because the rule clears the output's selectors before it
                // chooses.
                EXPECT_EQ(M().Validities(path), isChosen ? "01" : "") << path;
            }
        }
    }
}

TEST_F(StatusSourcesTest, SelectorsOfOtherOutputsAreLeftAlone) {
    // Code 4 gives output A a selector to choose, so the function does its full work while the
    // others are watched.
    M().Set(HardwareOf('B'), Variant(uint8_t{4}));
    rules::SelectStatusOutputAByB(M().Element(HardwareOf('B')), M().Params());
    for (const char other : {'B', 'C', 'D'}) {
        for (const std::string& path : SelectorsOf(other)) {
            EXPECT_TRUE(M().Valid(path)) << path;
            // Valid alone would not be enough: a selector switched off and on again would be valid
            // too, but would have sent notices.
            EXPECT_EQ(M().Count(path), 0) << path;
        }
    }
}

TEST_F(StatusSourcesTest, ResetSwitchesOffInItsOrderAndIsQuietWhenAllAreOff) {
    rules::ResetStatusOutputBSelectors(M().Params());
    // Only says which elements to look at. Order() lists them as they were announced, which is not
    // this sequence: the current selector of C and the pulse selector of D come before the
    // remaining ones without function.
    const std::vector<std::string> selectors = SelectorsOf('B');
    const std::vector<std::string> expectedOrder{
        ValueMember("p42578_32_stat_b_ausgang_a_keine_funktion"),
        ValueMember("p42568_32_status_b_strom_a_ctrl_"),
        ValueMember("p42569_32_status_b_pulsxfreq_a_ctrl_"),
        ValueMember("p42577_32_status_b_status_a_ctrl_"),
        ValueMember("p42570_32_status_b_strom_c_ctrl_"),
        ValueMember("p42571_32_status_b_pulsxfreq_d_ctrl_"),
        ValueMember("p42910_32_stat_b_ausgang_c_keine_funktion"),
        ValueMember("p42918_32_status_b_status_c_ctrl_"),
        ValueMember("p42912_32_stat_b_ausgang_d_keine_funktion"),
        ValueMember("p42920_32_status_b_status_d_ctrl_"),
    };
    EXPECT_EQ(M().Order(selectors), expectedOrder);

    M().ClearNotices();
    rules::ResetStatusOutputBSelectors(M().Params());
    // All selectors are off by now, so a second reset must not send a single notice.
    EXPECT_TRUE(M().Order(selectors).empty());
}

TEST_F(StatusSourcesTest, HardwareGivenAsTextCountsAsItsNumber) {
    M().Set(HardwareOf('D'), Variant("2"));
    // The text "2" has to act like the number 2 and choose the pulse or frequency selector.
    rules::SelectStatusOutputCByD(M().Element(HardwareOf('D')), M().Params());
    EXPECT_TRUE(M().Valid(ValueMember("p42576_32_status_c_pulsxfreq_d_ctrl_")));
}

TEST_F(StatusSourcesTest, LettersThatNameNoSourceRaise) {
    // Caught by hand and not with EXPECT_THROW, because the error number is checked as well.
    try {
        // An output cannot be its own source, so the pair A and A is refused although both letters
        // are valid by themselves.
        rules::SelectStatusOutputSource('A', 'A', M().Element(HardwareOf('A')), M().Params());
        FAIL() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrInvalidCall);
    }
    EXPECT_THROW(rules::ResetStatusOutputSelectors('E', M().Params()), platform::VbError);
}

}  // namespace
}  // namespace rules_test
