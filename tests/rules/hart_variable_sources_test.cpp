// HART variable sources on the real model: the valid element of each row (PV, SV, TV, QV) by
// communication select, terminal hardware and counter-1 selection.
#include "rules/hart_variable_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

const std::string kCommSelect = ValueMember("p43333_32_communication_select");
const std::string kHardwareA = ValueMember("p42096_32_hardware_a");
const std::string kHardwareB = ValueMember("p42097_32_hardware_b");
const std::string kHardwareD = ValueMember("p42099_32_hardware_d");
const std::string kCounter1 = ValueMember("p43330_32_zaehler_1_auswahl");

const std::string kPvA = "p42103_32_messwert_klemme_io_hart_a/";
const std::string kPvC = "p42123_32_messwert_klemme_io_hart_c_curr/";
const std::string kSvD = "p42133_32_messwert_klemme_io_hart_d_freq/";
const std::string kSvDisplay = ValueMember("p14117_32_hartvarfreesvin_display_io");
const std::string kSvIo2 = ValueMember("p14118_32_hartvarfreesvin_io2");
const std::string kTvCurr = "p42103_32_messwert_klemme_io_hart_a_curr/";
const std::string kTvFreq = "p42103_32_messwert_klemme_io_hart_a_freq/";
const std::string kTvDisplay = ValueMember("p14119_32_hartvarfreetvin_display_io");
const std::string kTvIo2 = ValueMember("p14120_32_hartvarfreetvin_io2");
const std::string kQvCurr = "p42113_32_messwert_klemme_io_hart_b_curr/";
const std::string kQvFreq = "p42113_32_messwert_klemme_io_hart_b_freq/";
const std::string kQvDisplay = ValueMember("p14121_32_hartvarfreeqvin_display_io");
const std::string kQvIo2 = ValueMember("p14122_32_hartvarfreeqvin_io2");

const std::vector<std::vector<std::string>> kRows{
    {kPvA, kPvC},
    {kSvD, kSvDisplay, kSvIo2},
    {kTvCurr, kTvFreq, kTvDisplay, kTvIo2},
    {kQvCurr, kQvFreq, kQvDisplay, kQvIo2},
};

class HartVariableSourcesTest : public RealModelTest {
  protected:
    static void Run(int comm, int hardwareA, int hardwareB, int hardwareD, int selection) {
        M().Set(kCommSelect, Variant(static_cast<uint8_t>(comm)));
        M().Set(kHardwareA, Variant(static_cast<uint8_t>(hardwareA)));
        M().Set(kHardwareB, Variant(static_cast<uint8_t>(hardwareB)));
        M().Set(kHardwareD, Variant(static_cast<uint8_t>(hardwareD)));
        M().Set(kCounter1, Variant(static_cast<uint8_t>(selection)));
        rules::SelectHartVariableSources(M().Ctx());
    }
};

TEST_F(HartVariableSourcesTest, RowsByCommunicationSelectHardwareAndCounter1Selection) {
    // The valid element of each row; "" keeps the row as it was (all valid, as built).
    struct Case {
        int Comm, HardwareA, HardwareB, HardwareD, Selection;
        std::string Pv, Sv, Tv, Qv;
    };
    std::vector<Case> cases{
        // HART on current output A: TV and QV always their display forms.
        {1, 1, 2, 2, 1, kPvA, kSvD, kTvDisplay, kQvDisplay},
        {1, 4, 4, 6, 2, kPvA, "", kTvDisplay, kQvDisplay},
        {1, 1, 1, 1, 0, kPvA, "", kTvDisplay, kQvDisplay},
        // HART on current output C.
        {2, 1, 2, 2, 0, kPvC, kSvD, kTvCurr, kQvFreq},
        {2, 2, 1, 2, 0, kPvC, kSvD, kTvFreq, kQvCurr},
        {2, 4, 5, 7, 1, kPvC, kSvIo2, kTvIo2, kQvIo2},
        {2, 4, 5, 7, 2, kPvC, kSvDisplay, kTvDisplay, kQvDisplay},
        {2, 7, 3, 3, 3, kPvC, kSvDisplay, kTvDisplay, kQvDisplay},
        // Control input counts as no HART output for A and B; for D (not produced) it decides
        // nothing, nor does counter-1 selection 0 for a free element.
        {2, 6, 6, 6, 1, kPvC, "", kTvIo2, kQvIo2},
        {2, 4, 4, 4, 0, kPvC, "", "", ""},
        {2, 0, 8, 1, 2, kPvC, "", "", ""},
    };
    for (const int hardwareD : {3, 4, 5, 7}) {
        cases.push_back({1, 1, 1, hardwareD, 1, kPvA, kSvDisplay, kTvDisplay, kQvDisplay});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("comm " + std::to_string(c.Comm) + " hardware A/B/D " +
                     std::to_string(c.HardwareA) + "/" + std::to_string(c.HardwareB) + "/" +
                     std::to_string(c.HardwareD) + " selection " + std::to_string(c.Selection));
        M().Reset();
        Run(c.Comm, c.HardwareA, c.HardwareB, c.HardwareD, c.Selection);
        const std::vector<std::string> chosen{c.Pv, c.Sv, c.Tv, c.Qv};
        for (size_t row = 0; row < kRows.size(); ++row) {
            for (const std::string& path : kRows[row]) {
                EXPECT_EQ(M().Valid(path), chosen[row].empty() || path == chosen[row]) << path;
            }
        }
        M().ClearNotices();
        rules::SelectHartVariableSources(M().Ctx());
        EXPECT_TRUE(M().Recorder->Notices.empty());
    }
}

TEST_F(HartVariableSourcesTest, OtherInterfacesChangeNoValidity) {
    for (const int comm : {0, 3, 4, 5, 6}) {
        M().Reset();
        for (const auto& row : kRows) M().SetValid(row.front(), false);
        Run(comm, 1, 2, 2, 1);
        EXPECT_TRUE(M().Recorder->Notices.empty()) << comm;
        for (const auto& row : kRows) EXPECT_FALSE(M().Valid(row.front())) << comm;
    }
}

TEST_F(HartVariableSourcesTest, RowsSwitchInTheirOwnOrder) {
    // Everything starts on the other side so that every step is a change.
    for (const auto& row : kRows) {
        for (const std::string& path : row) M().SetValid(path, true);
    }
    M().SetValid(kPvC, false);
    M().SetValid(kTvCurr, false);
    M().SetValid(kQvCurr, false);
    M().SetValid(kSvD, false);
    Run(2, 1, 1, 2, 1);
    // PV under HART on C: the terminal-A mirror off before the C mirror on.
    EXPECT_EQ(M().Order({kPvA, kPvC}), (std::vector<std::string>{kPvA, kPvC}));
    // SV: the D mirror, then the io2 and display forms.
    EXPECT_EQ(M().Order({kSvD, kSvIo2, kSvDisplay}),
              (std::vector<std::string>{kSvD, kSvIo2, kSvDisplay}));
    // TV switches the other mirror off before the free forms, QV after them.
    EXPECT_EQ(M().Order({kTvCurr, kTvFreq, kTvIo2, kTvDisplay}),
              (std::vector<std::string>{kTvCurr, kTvFreq, kTvIo2, kTvDisplay}));
    EXPECT_EQ(M().Order({kQvCurr, kQvFreq, kQvIo2, kQvDisplay}),
              (std::vector<std::string>{kQvCurr, kQvIo2, kQvDisplay, kQvFreq}));
    // Rows in the order PV, SV, TV, QV.
    EXPECT_EQ(M().Order({kPvC, kSvD, kTvCurr, kQvCurr}),
              (std::vector<std::string>{kPvC, kSvD, kTvCurr, kQvCurr}));
}

}  // namespace
}  // namespace rules_test
