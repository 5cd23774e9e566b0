// Costs of the platform primitives the data model leans on: keyed lookup among ~2,050
// elements, Variant conversion and comparison.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <string>

#include "platform/collection.h"
#include "platform/variant.h"

namespace {

void BM_CollectionLookupByPath(benchmark::State& state) {
    platform::Collection<int> items;
    for (int i = 0; i < 2050; ++i) items.Add(i, fmt::format("p{}_32_name/", 14000 + i));
    int i = 0;
    for (auto _ : state) {
        // Building the key is part of the measured time. Its upper case differs from the stored
        // lower case, and the modulo keeps it within the added range: i = 2049 gives
        // P16049_32_NAME/, i = 2050 starts again at P14000_32_NAME/.
        const std::string key = fmt::format("P{}_32_NAME/", 14000 + (i++ % 2050));
        benchmark::DoNotOptimize(items.Find(key));
    }
}
BENCHMARK(BM_CollectionLookupByPath);

void BM_VariantTextToLong(benchmark::State& state) {
    // Built once outside the loop, so only the conversion is timed, blanks around the digits
    // included.
    const platform::Variant text(std::string(" 12345 "));
    for (auto _ : state) benchmark::DoNotOptimize(platform::CLng(text));
}
BENCHMARK(BM_VariantTextToLong);

void BM_VariantsEqualMixedNumbers(benchmark::State& state) {
    const platform::Variant a(int16_t{1});
    // A Double against the 16-bit integer above: equal in value, different in type.
    const platform::Variant b(1.0);
    for (auto _ : state) benchmark::DoNotOptimize(platform::VariantsEqual(a, b));
}
BENCHMARK(BM_VariantsEqualMixedNumbers);

}  // namespace
