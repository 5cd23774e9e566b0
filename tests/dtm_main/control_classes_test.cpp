// The control registry as the DTM object offers it to the frame.

#include <gtest/gtest.h>

#include "dtm/main/dtm_main.h"
#include "dtm_main_fixture.h"
#include "frame/frame_app.h"
#include "ui/frame/control_registry.h"

namespace dtm_main_test {
namespace {

// Builds the call document for functions 100, 102 and 10 and checks that the DTM object answers
// with the ClassId the control registry holds for the ProgID of that function. The expected ids
// are looked up in the registry, not written out, so a changed ClassId needs no change here.
TEST_F(DtmMainTest, EveryRegistryControlNamedForAFunctionHasItsClassId) {
    dtm = dtm::CreateDTMMain();
    ASSERT_NE(dtm, nullptr);
    const std::string styleGuide = frame::FunctionCallDocument(100, "");
    EXPECT_EQ(dtm->IDtmActiveXInformation_GetActiveXProgId(styleGuide),
              "kv83mt06_1_00.ctlStyleGuide");
    EXPECT_EQ(dtm->IDtmActiveXInformation_GetActiveXGuid(styleGuide),
              ui::FindControlClass("kv83mt06_1_00.ctlStyleGuide")->ClassId);
    EXPECT_EQ(dtm->IDtmActiveXInformation_GetActiveXGuid(frame::FunctionCallDocument(102, "")),
              ui::FindControlClass("kv83mt06_1_00.ctlMonitor")->ClassId);
    EXPECT_EQ(dtm->IDtmActiveXInformation_GetActiveXGuid(frame::FunctionCallDocument(10, "")),
              ui::FindControlClass("kv83mt06_1_00.ctlNavigContainer")->ClassId);
}

}  // namespace
}  // namespace dtm_main_test
