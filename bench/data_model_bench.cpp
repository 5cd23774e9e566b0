// Building the data model of one DTM instance: the time of IPrivateDataModel_CreateModel with
// the whole device parameter catalogue and the memory the built model holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "catalogue/catalogue.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/text_services.h"
#include "dtm/dtm_state.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace {

struct Instance {
    explicit Instance(datamodel::CatalogueBuilders builders)
        : Model(std::make_shared<datamodel::clsDataModel>(std::move(builders))) {
        Context->Init(nullptr, Model, nullptr, nullptr);
        Context->SetDTMState(State);
        State->Init(*Context);
    }
    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
    std::shared_ptr<datamodel::clsDataModel> Model;
    std::shared_ptr<dtm::DTMState> State = std::make_shared<dtm::DTMState>();
};

datamodel::CatalogueBuilders Builders(bool withCatalogue) {
    if (!withCatalogue) return {};
    return {catalogue::BuildParameterCatalog1, catalogue::BuildParameterCatalog2};
}

// Bytes the elements of the container hold: each object and what it holds on the heap.
size_t ModelBytes(const framework::Parameters& p) {
    size_t bytes = 0;
    for (const auto& item : p) {
        if (const auto element = datamodel::AsDataElement(item)) {
            bytes += sizeof(datamodel::clsDataElement) + element->ApproxHeapBytes();
        }
    }
    return bytes;
}

// Arg 0: standard elements only; arg 1: with the whole catalogue.
void BM_CreateModel(benchmark::State& state) {
    Instance instance(Builders(state.range(0) != 0));
    for (auto _ : state) {
        instance.Model->IPrivateDataModel_CreateModel(*instance.Context);
        benchmark::ClobberMemory();
    }
    const framework::Parameters& p = *instance.Context->Parameters();
    state.counters["elements"] = static_cast<double>(p.Count());
    state.counters["model_bytes"] = static_cast<double>(ModelBytes(p));
    state.counters["bytes_per_element"] =
        static_cast<double>(ModelBytes(p)) / static_cast<double>(p.Count());
}
BENCHMARK(BM_CreateModel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A language change reloads the texts of every element from the dictionary.
void BM_LoadAllElementTexts(benchmark::State& state) {
    Instance instance(Builders(true));
    instance.Model->IPrivateDataModel_CreateModel(*instance.Context);
    instance.Model->IPrivateDataModel_SetLanguage(*instance.Context, 1033);
    for (auto _ : state) datamodel::LoadAllElementTexts(*instance.Context);
}
BENCHMARK(BM_LoadAllElementTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
