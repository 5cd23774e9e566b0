// Runs one harness over its seed corpus as ordinary tests: one test per seed file, so that the
// seeds of every harness run in `make test` under the compiler and sanitizers of the test build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Seeds() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(DTM_FUZZ_CORPUS_DIR)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, Seed) {
    std::ifstream in(fs::path(DTM_FUZZ_CORPUS_DIR) / GetParam(), std::ios::binary);
    ASSERT_TRUE(in) << GetParam();
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
}

// Test names allow letters, digits and "_" only.
std::string SeedName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Replay, ::testing::ValuesIn(Seeds()), SeedName);

}  // namespace
