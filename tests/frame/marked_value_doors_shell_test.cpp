// A value the rules keep and mark with an input error, brought in by the converter's own
// change, keeps that mark through every door that shows, clears or sends it: a page's open (its
// rows' recompute), a page read and write, a refused `set` of the value, a download, save,
// close and open. At every step the mark is the one a reopen of the saved file gives, nothing
// is sent for the value, and the refusals name a store that frees it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "fresh_load.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "session.h"

namespace {
namespace marked_value_doors {

using demo::testing::AtConverter;
using demo::testing::Named;

constexpr const char* kPhaseShiftB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";
constexpr const char* kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";
constexpr const char* kTransducerType = "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type";
constexpr const char* kTransducerSize =
    "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union";
constexpr const char* kTransducerMaterial =
    "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union";
constexpr const char* kCurve1 = "GRAF_SELECTION_1";
constexpr const char* kCurve2 = "GRAF_SELECTION_2";
constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kHardwareD = "p42099_32_hardware_d/p42099_32_hardware_d";
constexpr const char* kTerminalA = "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a";
constexpr const char* kPulseB = "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b";
constexpr const char* kConcentration2 = "p4353_32_concentration_2/p4353_32_concentration_2";
constexpr const char* kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";

// What a download does with the marked value.
enum class DownloadIs {
    Refuses,    // it sends nothing and names the value
    LeavesOut,  // it goes through, the value's record left out and named in its message
    NeverSent,  // a setting of the DTM: it goes through, nothing to send or name
};

class MarkedValueDoorsShellTest : public demo::testing::ConverterChangeTest {
  protected:
    // Command-128 writes of the object the converter received since the requests were cleared.
    int WritesOf(uint16_t object) {
        int writes = 0;
        for (const auto& request : Device().Requests()) {
            if (request.Command == 128 && request.Data.size() > 5 &&
                (request.Data[0] << 8 | request.Data[1]) == object) {
                ++writes;
            }
        }
        return writes;
    }
    // Whether a fresh session that opens the file the save wrote marks the value.
    bool ReopenMarks(const std::string& path) {
        EXPECT_TRUE(Script("save\n")) << Trace();
        const std::string tag = session_->Tag();
        bool marked = false;
        {
            demo::testing::FreshLoad fresh(session_->Frame().InstanceFile(tag), tag, std::nullopt);
            EXPECT_TRUE(fresh.Opened()) << fresh.Output();
            if (fresh.Opened()) {
                marked = fresh.With([&] {
                    return MarkedIn(*(*fresh).Frame().Dtm(tag)->DTMContext()->Parameters(), path);
                });
            }
        }
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &session_->Host()));
        return marked;
    }
    std::string Trace() { return out_.str() + "\n--- errors:\n" + err_.str(); }
};

// Every value a rule keeps and marks (each one the value-reset table names, and the measured
// quantities the concentration set-up judges), each door in turn on one session.
TEST_F(MarkedValueDoorsShellTest, AKeptValueKeepsItsMarkAtEveryDoorUntilAStoreFreesIt) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Before;  // the project's own steps before the converter changes
        std::vector<AtConverter> Changed;
        const char* Path;
        uint16_t Object;  // 0: a setting of the DTM, never sent
        int32_t Held;
        std::vector<const char*> Pages;  // the pages that hold the row, or its neighbour's
        bool PageHoldsIt;                // false: no page holds the row, Pages name a neighbour
        bool PageTransfers;              // the first page reads and writes
        DownloadIs Download;
        std::string WayOut;     // what the refusals name to free the value
        std::string FreeingIt;  // the store that does it
    };
    const std::string service = "set ServicePassword 5190\n";
    const auto store = [](const char* path, const char* label) {
        return "store " + Named(path, label);
    };
    const auto offered = [](const char* path) {
        return std::string("set ") + path + " to a value the configuration offers";
    };
    const auto set = [](const char* path, int value) {
        return std::string("set ") + path + " " + std::to_string(value) + "\n";
    };
    const Row rows[] = {
        // Slot B of this code is a control input: the tree has no page of pulse output B, so
        // no page holds the phase shift's row; pulse output D's page is its neighbour. With no
        // row to choose another value, the download leaves the record out and names it.
        {"pulse output B's phase shift where slot B cannot pulse",
         "QH520114GG",
         "",
         {{38823, 1}},
         kPhaseShiftB,
         38823,
         1,
         {"Pulse output D"},
         false,
         true,
         DownloadIs::LeavesOut,
         store(kHardwareB, "Function of terminal B"),
         set(kHardwareB, 6)},
        {"pulse output D's synchronisation where slot B cannot pulse",
         "QH520114GG",
         "",
         {{38829, 1}},
         kSynchronisationD,
         38829,
         1,
         {"Pulse output D"},
         true,
         true,
         DownloadIs::LeavesOut,
         offered(kSynchronisationD),
         set(kSynchronisationD, 0)},
        {"transducer size no type offers",
         "",
         service,
         {{53843, 20}},
         kTransducerSize,
         53843,
         20,
         {"Factory calibration"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kTransducerSize),
         set(kTransducerSize, 3)},
        {"transducer material no type offers",
         "",
         service,
         {{53844, 5}},
         kTransducerMaterial,
         53844,
         5,
         {"Factory calibration"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kTransducerMaterial),
         set(kTransducerMaterial, 1)},
        // The curves are the trend's: its page has no read or write, and nothing is sent.
        {"trend curve 1 on current output A, slot A switched off at the converter",
         "",
         std::string("set ") + kCurve1 + " 5\n",
         {{42096, 7}},
         kCurve1,
         0,
         5,
         {"Trend"},
         true,
         false,
         DownloadIs::NeverSent,
         store(kHardwareA, "Function of terminal A"),
         set(kHardwareA, 1)},
        {"trend curve 2 on current output A, slot A switched off at the converter",
         "",
         std::string("set ") + kCurve2 + " 5\n",
         {{42096, 7}},
         kCurve2,
         0,
         5,
         {"Trend"},
         true,
         false,
         DownloadIs::NeverSent,
         store(kHardwareA, "Function of terminal A"),
         set(kHardwareA, 1)},
        // The detected modules are read-only in the project: only the function's own set
        // frees it.
        {"terminal A's current output on a status output module",
         "",
         "",
         {{42070, 2}},
         kHardwareA,
         42096,
         1,
         {"Hardware"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kHardwareA),
         set(kHardwareA, 4)},
        {"terminal B's status output on a current output module",
         "",
         "",
         {{42060, 1}},
         kHardwareB,
         42097,
         4,
         {"Hardware"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kHardwareB),
         set(kHardwareB, 1)},
        {"terminal C's status output on a current output module",
         "",
         "",
         {{42080, 1}},
         kHardwareC,
         42098,
         4,
         {"Hardware"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kHardwareC),
         set(kHardwareC, 1)},
        {"terminal D's pulse output on a current output module",
         "",
         "",
         {{42050, 1}},
         kHardwareD,
         42099,
         3,
         {"Hardware"},
         true,
         true,
         DownloadIs::Refuses,
         offered(kHardwareD),
         set(kHardwareD, 1)},
        // The concentration switch is read-only in the project: the kind of concentration 2
        // is the setting a store of which frees the measured value.
        {"terminal A's flow of concentration 1 with the concentration switch Off",
         "",
         "",
         {{42103, 27}},
         kTerminalA,
         42103,
         27,
         {"Current output A"},
         true,
         true,
         DownloadIs::Refuses,
         // The switch decides 27 and only the converter changes it: the upload is named (this
         // converter contradicts its own switch); Kind of concentration 2 decides no code 27.
         "or upload to take the converter's " +
             Named(kConcentrationEnable, "Concentration measurement"),
         set(kTerminalA, 22)},
        {"pulse output B's flow of concentration 2 while concentration 2 is unused",
         "QH520114CC",
         "",
         {{4354, 1}, {42397, 28}},
         kPulseB,
         42397,
         28,
         {"Pulse output B"},
         true,
         true,
         DownloadIs::Refuses,
         store(kConcentration2, "Kind of concentration 2"),
         set(kConcentration2, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_.OrderCode = row.OrderCode;
        Start(row.Name);
        ASSERT_TRUE(Script("new\n" + row.Before)) << Trace();
        Change(row.Changed);
        ASSERT_TRUE(Script("upload\n")) << Trace();
        const datamodel::DataElementRef value = Element(row.Path);
        const std::string named = Named(row.Path, value->Label());
        const std::string wayOut = "free it: ";

        // The value stays the converter's, marked as a reopen marks it, and nothing went out.
        const auto expectKeptAndMarked = [&](const std::string& door, bool reopen = true) {
            SCOPED_TRACE(door);
            EXPECT_EQ(Holds(row.Path), row.Held) << Trace();
            EXPECT_TRUE(Marked(row.Path)) << Trace();
            if (row.Object != 0) {
                EXPECT_EQ(ConverterHolds(row.Object), row.Held);
                EXPECT_EQ(WritesOf(row.Object), 0) << Trace();
            }
            if (reopen) {
                EXPECT_EQ(ReopenMarks(row.Path), Marked(row.Path));
            }
            Device().ClearRequests();
        };
        // A message names the value with what it holds and what frees it.
        const auto expectNamed = [&] {
            EXPECT_NE(out_.str().find(named + " holds "), std::string::npos) << Trace();
            EXPECT_NE(out_.str().find(wayOut), std::string::npos) << Trace();
            EXPECT_NE(out_.str().find(row.WayOut), std::string::npos) << Trace();
        };
        Device().ClearRequests();
        expectKeptAndMarked("upload");

        for (const char* page : row.Pages) {
            ASSERT_TRUE(Script(service + "nav\nnode \"" + page + "\"\nnav close\n")) << Trace();
            // Where the page shows the row, it shows the mark.
            const size_t shown = out_.str().find("\n  " + value->Label() + " ");
            if (shown != std::string::npos) {
                const std::string line =
                    out_.str().substr(shown + 1, out_.str().find('\n', shown + 1) - shown - 1);
                EXPECT_TRUE(line.ends_with("input error")) << line;
            }
            expectKeptAndMarked(std::string("open of the page ") + page);
        }
        if (row.PageTransfers) {
            const std::string page = std::string("nav\nnode \"") + row.Pages.front() + "\"\n";
            ASSERT_TRUE(Script(service + page + "read\nnav close\n")) << Trace();
            expectKeptAndMarked("page read");
            // The page's write sends its other rows, or, where the download refuses the
            // value, nothing, naming the value as the download does.
            const bool refuses = row.PageHoldsIt && row.Download == DownloadIs::Refuses;
            EXPECT_EQ(Script(service + page + "write\nnav close\n"), !refuses) << Trace();
            if (refuses) expectNamed();
            expectKeptAndMarked("page write");
        }

        // The held value typed again is refused with why and what frees it.
        EXPECT_FALSE(
            Script(std::string("set ") + row.Path + " " + std::to_string(row.Held) + "\n"));
        EXPECT_NE(err_.str().find(wayOut), std::string::npos) << Trace();
        EXPECT_NE(err_.str().find(row.WayOut), std::string::npos) << Trace();
        expectKeptAndMarked("refused set");

        const bool downloaded = Script("download\n");
        switch (row.Download) {
            case DownloadIs::Refuses:
                EXPECT_FALSE(downloaded) << Trace();
                expectNamed();
                break;
            case DownloadIs::LeavesOut:
                EXPECT_TRUE(downloaded) << Trace();
                EXPECT_NE(out_.str().find("The download left out values"), std::string::npos)
                    << Trace();
                expectNamed();
                break;
            case DownloadIs::NeverSent:
                EXPECT_TRUE(downloaded) << Trace();
                break;
        }
        expectKeptAndMarked("download");

        // The download's check saved the set: this open is the reopen.
        ASSERT_TRUE(Script("close\nopen\n")) << Trace();
        expectKeptAndMarked("close and open", false);

        // The store the refusals named frees the value, and a reopen agrees.
        EXPECT_TRUE(Script(service + row.FreeingIt)) << Trace();
        EXPECT_FALSE(Marked(row.Path)) << Trace();
        EXPECT_FALSE(ReopenMarks(row.Path));
    }
}

}  // namespace marked_value_doors
}  // namespace
