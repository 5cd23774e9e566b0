/*
 * Checks how DTMState is set up by Init inside a context, and how DTMStateOf finds it again from
 * that context.
 */
#include "dtm/dtm_state.h"

#include <gtest/gtest.h>

#include "dtm/navigation.h"
#include "framework/dtm_context.h"
#include "platform/property_bag.h"

namespace dtm {
namespace {

TEST(DTMStateTest, InitCreatesTheMembersAndRegistersThePersistableParts) {
    auto context = framework::DTMContext::Create();
    auto state = std::make_shared<DTMState>();
    // A null entry makes the count 1, so the 0 expected below shows that Init starts with an empty
    // collection.
    state->UnitCollection.Add(nullptr);
    context->SetDTMState(state);
    state->Init(*context);

    EXPECT_NE(state->LastOpPhase, nullptr);
    EXPECT_NE(state->Archive, nullptr);
    EXPECT_NE(state->DTMOptions, nullptr);
    EXPECT_NE(state->PersistMan, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<clsNavigation>(state->Navigation), nullptr);
    EXPECT_EQ(state->UnitCollection.Count(), 0u);
    EXPECT_EQ(DTMStateOf(*context), state);

    // The persistence manager is saved with the context's parts.
    state->PersistMan->WriteProperty("Setting", platform::Variant("on"));
    platform::PropertyBag bag;
    EXPECT_TRUE(context->WriteToPropBag(bag));
    EXPECT_TRUE(bag.Contains(clsPersistMan::kPropertyName));
}

TEST(DTMStateTest, ContextWithoutStateHasNone) {
    auto context = framework::DTMContext::Create();
    EXPECT_EQ(DTMStateOf(*context), nullptr);
    // An object of another type gives null, not a wrongly cast state.
    context->SetDTMState(std::make_shared<platform::Object>());
    EXPECT_EQ(DTMStateOf(*context), nullptr);
}

}  // namespace
}  // namespace dtm
