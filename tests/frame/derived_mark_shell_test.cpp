// The input-error mark is derived where it is read, in the terminal session: whatever door
// stored a value (an upload, a method's own read and store, a page, a reopen, a frame's write
// of the flag word), every element shows the mark its value earns now, and no door leaves one
// it does not earn or misses one it does.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "framework/dtm_context.h"

namespace {
namespace derived_mark {

using demo::testing::AtConverter;

constexpr const char* kFlowDirection = "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction";
constexpr const char* kDensityState =
    "p53317_32_uc_density_calib_state/p53317_32_uc_density_calib_state";
constexpr const char* kDensityStart =
    "set ServicePassword 5190\nmethod Calib_Density\nenter \"Density calibration\" 3\n";

class DerivedMarkShellTest : public demo::testing::ConverterChangeTest {
  protected:
    framework::DTMContext& Context() {
        return *session_->Frame().Dtm(session_->Tag())->DTMContext();
    }
    // Every element shows (StatusFlags, cached) the mark derived from its value now.
    void ExpectEveryMarkEarned() {
        framework::DTMContext& context = Context();
        int mismatches = 0;
        for (const framework::DataElementPtr& item : Params()->Snapshot()) {
            const datamodel::DataElementRef element = datamodel::AsDataElement(item);
            if (!element) continue;
            const datamodel::StatusFlagValue shown =
                element->StatusFlags() & datamodel::sfInputErrorMask;
            datamodel::StatusFlagValue earned = shown;
            try {
                earned = element->InputErrorNow(context);
            } catch (const std::exception&) {
                continue;  // not judged: the mark derived last stands
            }
            if (shown != earned && ++mismatches <= 5) {
                ADD_FAILURE() << element->Name << " shows " << shown << ", earns " << earned;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
};

// A calibration run reads the converter's state 7 (no choice of its list) and writes the state
// of the mode it runs itself: its own store earns the mark its value earns, so Next is not
// refused over a value the run gives.
TEST_F(DerivedMarkShellTest, ARunsOwnStoreOverAConvertersCodeIsNotRefused) {
    ASSERT_TRUE(Run("new\nupload\nsave\n")) << err_.str();
    Change({{53317, 7}});
    Script(std::string(kDensityStart) + "press next\npress next\n");
    const std::string output = out_.str() + err_.str();
    EXPECT_EQ(output.find("must be set first"), std::string::npos) << output;
    EXPECT_EQ(output.find("Density calibration state"), std::string::npos) << output;
    ExpectEveryMarkEarned();
}

// After each door the marks shown are the ones the values earn; a frame's write of the flag
// word neither gives nor ends one.
TEST_F(DerivedMarkShellTest, NoDoorLeavesAMarkTheValueDoesNotEarnOrMissesOne) {
    struct Door {
        const char* Name;
        std::vector<AtConverter> Changed;
        std::string Commands;
    };
    const std::string flow = kFlowDirection;
    const Door doors[] = {
        {"an upload of a code the list lacks", {{53461, 9}}, "upload\n"},
        {"a page read of it", {}, "nav\nnode \"Filter\"\nread\nnav close\n"},
        {"a choice made", {}, "set " + flow + " 0\n"},
        {"the converter's code again", {{53461, 9}}, "upload\n"},
        {"a method's read and its own store",
         {{53317, 7}},
         std::string(kDensityStart) + "press next\npress next\n"},
        {"the run left", {}, "press cancel\nclose-method\n"},
        {"a reopen", {}, "save\nclose\nopen\n"},
    };
    ASSERT_TRUE(Run("new\nupload\nsave\n")) << err_.str();
    for (const Door& door : doors) {
        SCOPED_TRACE(door.Name);
        Change(door.Changed);
        Script(door.Commands);
        ExpectEveryMarkEarned();
    }
    // The converter's 9 is marked; a frame's write of the flag word ends no mark, and gives
    // none to a value that does not earn it.
    ASSERT_TRUE(Marked(flow));
    Element(flow)->IPrivateDataElement_SetStatusFlags(0);
    EXPECT_TRUE(Marked(flow));
    Element(kDensityState)->IPrivateDataElement_SetStatusFlags(datamodel::sfInputOutOfRange);
    EXPECT_EQ(Marked(kDensityState), (Element(kDensityState)->InputErrorNow(Context()) != 0));
    Element(flow)->StoreGivenValue(platform::Variant(int16_t{0}));
    EXPECT_FALSE(Marked(flow));
    ExpectEveryMarkEarned();
}

}  // namespace derived_mark
}  // namespace
