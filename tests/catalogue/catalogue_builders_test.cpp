// Both builders together: the whole catalogue in one container, every path once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/catalogue.h"
#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/vb_string.h"

namespace catalogue {
namespace {

TEST(CatalogueBuildersTest, BothBuildersCreateTheWholeCatalogue) {
    auto ctx = framework::DTMContext::Create();
    auto& params = *ctx->Parameters();
    BuildParameterCatalog1(*ctx);
    EXPECT_EQ(params.Count(), 1038u);
    BuildParameterCatalog2(*ctx);
    EXPECT_EQ(params.Count(), 1038u + 952u);

    size_t units = 0;
    size_t records = 0;
    for (const auto& e : params) {
        auto element = datamodel::AsDataElement(e);
        if (element->IsUnit()) ++units;
        const std::string& name = element->Name;
        if (!name.empty() && name.back() == '/' && params.Find(name + "header")) ++records;
    }
    EXPECT_EQ(units, 14u);
    EXPECT_EQ(records, 287u + 239u + 20u);

    // Every unit link of the first builder that names a created element resolves to it.
    for (const auto& e : params) {
        auto element = datamodel::AsDataElement(e);
        if (!element->IsUnit()) continue;
        for (const auto& path : element->CoupledParameters()) {
            if (auto copy = params.Find(path)) {
                EXPECT_TRUE(datamodel::AsDataElement(copy)->nInitUnit == element->nInitUnit ||
                            datamodel::AsDataElement(copy)->nInitUnit == 0)
                    << path;
            }
        }
    }
}

}  // namespace
}  // namespace catalogue
