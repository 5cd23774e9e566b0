// A transfer or a page's read or write that fails on a request says which request and why: the
// converter refused it with a response code, or fell silent.
#include <gtest/gtest.h>

#include <string>

#include "converter_change_fixture.h"
#include "device/simulated_device.h"

namespace failure_reason_test {

class FailureReasonShellTest : public demo::testing::ConverterChangeTest {};

constexpr const char* kTimeConstant =
    "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante";

TEST_F(FailureReasonShellTest, AFailedExchangeNamesTheRequestAndWhy) {
    struct Row {
        const char* Name;
        const char* Prepare;  // with the converter answering
        bool Silent;          // else the time constant's record is refused with code 7
        const char* Door;
        const char* Said;
    };
    const std::string refused =
        std::string(kTimeConstant) + ": the converter answered with response code 7";
    const std::string page = "nav\nnode \"Pulse output D\"\n";
    const Row rows[] = {
        {"a download refused by the converter", "new\nupload\n", false, "download\n",
         "The download did not go through: "},
        {"a page's write refused by the converter", "new\nupload\nnav\nnode \"Pulse output D\"\n",
         false, "write\n", "error: the page's write failed (0x300000): "},
        {"a download from a silent converter: its order code is read first", "new\nupload\n", true,
         "download\n",
         "The download was not started: the converter's order code could not be read: "},
        {"an upload to a silent converter", "new\nupload\n", true, "upload\n",
         "The upload did not go through: "},
        {"a page's read from a silent converter", "new\nupload\nnav\nnode \"Pulse output D\"\n",
         true, "read\n", "error: the page's read failed (0x10000): "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Start(row.Name);
        ASSERT_TRUE(Script(std::string(row.Prepare) + "set " + kTimeConstant + " 9\n"))
            << err_.str();
        if (row.Silent) {
            Device().SetSilent(true);
        } else {
            Device().SetResponseCode(device::Target::Object(38779, 33), 7);
        }
        EXPECT_FALSE(Script(row.Door));
        const std::string said = out_.str() + err_.str();
        EXPECT_NE(said.find(row.Said), std::string::npos) << said;
        if (row.Silent) {
            EXPECT_NE(said.find(": no answer"), std::string::npos) << said;
        } else {
            EXPECT_NE(said.find(refused), std::string::npos) << said;
        }
    }
}

// The path after the failure's opening text, up to the reason (": ").
std::string NamedPath(const std::string& said, const std::string& opening) {
    const size_t start = said.find(opening);
    if (start == std::string::npos) return {};
    const size_t from = start + opening.size();
    return said.substr(from, said.find(": ", from) - from);
}

// A request for a whole record is named by a member `show` takes, also where the record has no
// member of its own name.
TEST_F(FailureReasonShellTest, ARecordsRequestIsNamedByAPathShowTakes) {
    struct Row {
        const char* Name;
        const char* Prepare;
        device::Target Failing;
        bool Silent;  // else refused with code 7
        const char* Door;
        const char* Said;
        const char* Record;  // the request's record
    };
    const Row rows[] = {
        {"a page's read refused on a range record", "new\nupload\nnav\nnode \"Current output A\"\n",
         device::Target::Object(4432, 33), false, "read\n",
         "error: the page's read failed (0x300000): ", "s4432_32_range_a_diag_1/"},
        {"a download whose order-code read falls silent", "new\nupload\n",
         device::Target::Object(32521, 29), true, "download\n",
         "The download was not started: the converter's order code could not be read: ",
         "TC_C_Number_Detected_For_Downl_Req/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Start(row.Name);
        ASSERT_TRUE(Script(row.Prepare)) << err_.str();
        if (row.Silent) {
            Device().SetSilent(row.Failing, true);
        } else {
            Device().SetResponseCode(row.Failing, 7);
        }
        EXPECT_FALSE(Script(row.Door));
        const std::string said = out_.str() + err_.str();
        const std::string path = NamedPath(said, row.Said);
        ASSERT_FALSE(path.empty()) << said;
        EXPECT_TRUE(path.starts_with(row.Record)) << said;
        EXPECT_TRUE(Script("show " + path + "\n")) << path << ": " << err_.str();
    }
}

// An answer whose data end before a value they should carry is no response code of the
// converter's: the failure says which value could not be read and why.
TEST_F(FailureReasonShellTest, AnAnswerThatCannotBeReadSaysWhichValueAndWhy) {
    struct Row {
        const char* Name;
        const char* Prepare;
        uint16_t Object;
        uint8_t Sub;
        const char* Door;
        const char* Said;
        const char* Value;   // the value that could not be read
        bool Empty = false;  // the answer carries no data at all (its header fails first)
    };
    const Row rows[] = {
        {"a page's read", "new\nnav\nnode \"Current output A\"\n", 38004, 33, "read\n",
         "error: the page's read failed (0x500000): ",
         "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante"},
        {"an upload", "new\n", 1662, 13, "upload\n",
         "The upload did not go through: ", "TC_mass_flow/observe_mass_flow"},
        {"an upload answered without data", "new\n", 14004, 33, "upload\n",
         "The upload did not go through: ", "p14004_32_hart_tag/p14004_32_hart_tag", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_.OrderCode = "QH520114CC";
        Start(row.Name);
        ASSERT_TRUE(Script(row.Prepare)) << err_.str();
        Device().RewriteAnswers(
            device::Target::Object(row.Object, row.Sub),
            [&row](device::SimulatedDevice::Answer& answer) {
                if (row.Empty) {
                    answer.Data.clear();
                } else {
                    answer.Data.pop_back();
                }
            },
            100);
        EXPECT_FALSE(Script(row.Door));
        const std::string said = out_.str() + err_.str();
        EXPECT_EQ(said.find("response code"), std::string::npos) << said;
        const std::string reason = std::string(row.Value) + ": the answer could not be read: ";
        EXPECT_NE(said.find(row.Said + reason), std::string::npos) << said;
        // A record's header is no value `show` takes: it is named as the header.
        EXPECT_EQ(said.find("/header"), std::string::npos) << said;
        const std::string path = NamedPath(said, row.Said);
        EXPECT_TRUE(Script("show " + path + "\n")) << path << ": " << err_.str();
    }
}

}  // namespace failure_reason_test
