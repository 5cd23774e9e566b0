// With every rule registered, a whole-set change on a fresh model settles, and a second one
// finds nothing left to change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

// Holds copies of what is compared, so the first pass can still be checked after the second has
// run over the same elements.
struct ElementState {
    platform::Variant Value;
    bool Valid;
    uint8_t Unit;
};

// Entries keep the iteration order of params, so index i stands for the same element in two
// snapshots as long as the order does not change.
std::vector<ElementState> StateOf(const framework::Parameters& params) {
    std::vector<ElementState> state;
    for (const framework::DataElementPtr& item : params) {
        const auto e = datamodel::AsDataElement(item);
        state.push_back({e->TransientValue, e->Validity(), e->nUnit});
    }
    return state;
}

class WholeSetChangeTest : public RealModelTest {};

TEST_F(WholeSetChangeTest, SecondWholeSetChangeChangesNothing) {
    ASSERT_NO_THROW(M().Params().DataSetChanged());
    const std::vector<ElementState> first = StateOf(M().Params());

    ASSERT_NO_THROW(M().Params().DataSetChanged());
    const std::vector<ElementState> second = StateOf(M().Params());

    // This has to be fatal, because the loop indexes both snapshots with one counter and a shorter
    // second one would be read past its end.
    ASSERT_EQ(first.size(), second.size());
    size_t i = 0;
    for (const framework::DataElementPtr& item : M().Params()) {
        SCOPED_TRACE(item->IPrivateDataElement_Name());
        EXPECT_TRUE(platform::StrictEquals(first[i].Value, second[i].Value));
        EXPECT_EQ(first[i].Valid, second[i].Valid);
        EXPECT_EQ(first[i].Unit, second[i].Unit);
        ++i;
    }
}

}  // namespace
}  // namespace rules_test
