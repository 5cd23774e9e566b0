// The DTM object as the reference frame uses it: creation with IDtm_InitNew, save and load of
// one instance's property bag (in memory and as a file), the memory one instance holds, and
// 1,000 instances in one process, each after InitNew and as the frame opens it (environment,
// language and user role set).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "frame/frame_app.h"
#include "frame/frame_container.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/property_bag.h"
#include "platform/scripted_host.h"

namespace {

// Message boxes of the DTM go nowhere.
struct QuietHost {
    QuietHost() { platform::SetHost(std::make_shared<platform::ScriptedHost>()); }
    ~QuietHost() { platform::SetHost(nullptr); }
};

const std::string& DeviceType() {
    static const std::string xml =
        frame::DeviceTypeDocument(dtm::CreateDTMMain()->IDtmInformation_GetInformation());
    return xml;
}

std::shared_ptr<dtm::DTMMain> NewInstance() {
    auto dtm = dtm::CreateDTMMain();
    if (!dtm->IDtm_InitNew(DeviceType())) return nullptr;
    return dtm;
}

// An instance as the frame opens it: InitNew, then environment, language, user role and the
// function list.
struct OpenInstance {
    std::shared_ptr<dtm::DTMMain> Dtm;
    std::shared_ptr<frame::FrameContainer> Container;
};

// What the frame does after InitNew or a load: environment, language, user role (the rules'
// pass over the new or loaded data set runs then) and the function list.
OpenInstance OpenAsTheFrameDoes(std::shared_ptr<dtm::DTMMain> dtm, int index) {
    static const std::string user = frame::UserInformationDocument(frame::FrameSettings{});
    static const std::string phase = frame::OperationPhaseDocument("engineering");
    OpenInstance open;
    open.Dtm = std::move(dtm);
    if (!open.Dtm) return {};
    open.Container = std::make_shared<frame::FrameContainer>("FT-" + std::to_string(index));
    open.Container->OnSaveRequest = [](const std::string&) { return true; };
    if (!open.Dtm->IDtm_Environment(open.Container->SystemTag(), open.Container) ||
        !open.Dtm->IDtm_SetLanguage(1033) || !open.Dtm->IDtm_Config(user) ||
        open.Dtm->IDtm_GetFunctions(phase).empty()) {
        return {};
    }
    return open;
}

OpenInstance NewOpenInstance(int index) {
    return OpenAsTheFrameDoes(NewInstance(), index);
}

// Bytes in use on the heap.
size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// A new instance as the frame opens it (InitNew, environment, language, user role).
void BM_CreateAndInitNew(benchmark::State& state) {
    QuietHost host;
    DeviceType();
    for (auto _ : state) {
        auto open = NewOpenInstance(1);
        if (!open.Dtm) state.SkipWithError("InitNew failed");
        benchmark::DoNotOptimize(open.Dtm.get());
        state.PauseTiming();
        open = {};  // the release is not part of the figure
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAndInitNew)->Unit(benchmark::kMillisecond);

// A new temporary file name for a bag.
std::filesystem::path TempBagFile() {
    return std::filesystem::temp_directory_path() /
           ("frame_bench_" + platform::NewGuidString(false) + ".bag.xml");
}

// A temporary file holding a new instance's bag.
std::filesystem::path NewInstanceBagFile() {
    const auto file = TempBagFile();
    platform::PropertyBag bag;
    NewInstance()->Class_WriteProperties(bag);
    bag.SaveToFile(file);
    return file;
}

// The bag of a file, read as the frame opens it (asking for the text of an error).
std::optional<platform::PropertyBag> ReadBagFile(const std::filesystem::path& file,
                                                 benchmark::State& state) {
    std::string damage;
    auto loaded = platform::PropertyBag::LoadFromFile(file, &damage);
    if (!loaded) state.SkipWithError("cannot read the file");
    return loaded;
}

void BM_SaveBag(benchmark::State& state) {
    QuietHost host;
    const auto dtm = NewInstance();
    size_t entries = 0;
    for (auto _ : state) {
        platform::PropertyBag bag;
        if (!dtm->Class_WriteProperties(bag)) state.SkipWithError("save failed");
        entries = bag.Count();
        benchmark::DoNotOptimize(bag);
    }
    state.counters["bag_entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_SaveBag)->Unit(benchmark::kMillisecond);

// A new DTM object loads the bag: the model is built and every part read.
void BM_LoadBag(benchmark::State& state) {
    QuietHost host;
    platform::PropertyBag bag;
    NewInstance()->Class_WriteProperties(bag);
    for (auto _ : state) {
        auto dtm = dtm::CreateDTMMain();
        if (!dtm->Class_ReadProperties(bag)) state.SkipWithError("load failed");
        state.PauseTiming();
        dtm.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadBag)->Unit(benchmark::kMillisecond);

// Save of one instance with its file, as the frame stores it: the DTM fills a new bag, the bag
// is written to the file.
void BM_SaveBagFile(benchmark::State& state) {
    QuietHost host;
    const auto dtm = NewInstance();
    const auto file = TempBagFile();
    for (auto _ : state) {
        platform::PropertyBag bag;
        if (!dtm->Class_WriteProperties(bag)) state.SkipWithError("save failed");
        if (!bag.SaveToFile(file)) state.SkipWithError("cannot write the file");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveBagFile)->Unit(benchmark::kMillisecond);

// Load of one instance from its file, as the frame opens it: the file is read (asking for the
// text of an error), a new DTM object loads the bag and gets environment, language and user role.
void BM_LoadBagFile(benchmark::State& state) {
    QuietHost host;
    const auto file = NewInstanceBagFile();
    for (auto _ : state) {
        const auto loaded = ReadBagFile(file, state);
        auto dtm = dtm::CreateDTMMain();
        if (!dtm->Class_ReadProperties(*loaded)) state.SkipWithError("load failed");
        auto open = OpenAsTheFrameDoes(std::move(dtm), 1);
        if (!open.Dtm) state.SkipWithError("opening failed");
        state.PauseTiming();
        open = {};
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadBagFile)->Unit(benchmark::kMillisecond);

// The bag's file alone: an instance's bag written to its file, and read back (asking for the
// text of an error, as the frame does).
void BM_WriteBagFileOnly(benchmark::State& state) {
    QuietHost host;
    platform::PropertyBag bag;
    NewInstance()->Class_WriteProperties(bag);
    const auto file = TempBagFile();
    for (auto _ : state) {
        if (!bag.SaveToFile(file)) state.SkipWithError("cannot write the file");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteBagFileOnly)->Unit(benchmark::kMillisecond);

void BM_ReadBagFileOnly(benchmark::State& state) {
    QuietHost host;
    const auto file = NewInstanceBagFile();
    for (auto _ : state) {
        const auto loaded = ReadBagFile(file, state);
        benchmark::DoNotOptimize(loaded);
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadBagFileOnly)->Unit(benchmark::kMillisecond);

// Save and load together with the bag's file, as the frame stores it.
void BM_SaveAndLoadBagFile(benchmark::State& state) {
    QuietHost host;
    const auto dtm = NewInstance();
    const auto file = TempBagFile();
    for (auto _ : state) {
        platform::PropertyBag bag;
        dtm->Class_WriteProperties(bag);
        if (!bag.SaveToFile(file)) state.SkipWithError("cannot write the file");
        const auto loaded = ReadBagFile(file, state);
        auto reopened = dtm::CreateDTMMain();
        if (!reopened->Class_ReadProperties(*loaded)) state.SkipWithError("load failed");
        state.PauseTiming();
        reopened.reset();
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveAndLoadBagFile)->Unit(benchmark::kMillisecond);

// Heap held per instance after InitNew, measured over 20 instances.
void BM_MemoryPerInstance(benchmark::State& state) {
    QuietHost host;
    DeviceType();
    constexpr int kCount = 20;
    double perInstance = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<std::shared_ptr<dtm::DTMMain>> instances;
        for (int i = 0; i < kCount; ++i) instances.push_back(NewInstance());
        perInstance = static_cast<double>(HeapInUse() - before) / kCount;
        benchmark::DoNotOptimize(instances.data());
    }
    state.counters["bytes_per_instance"] = perInstance;
}
BENCHMARK(BM_MemoryPerInstance)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap held per instance as the frame opens it, measured over 20 instances.
void BM_MemoryPerOpenInstance(benchmark::State& state) {
    QuietHost host;
    DeviceType();
    NewOpenInstance(0);  // what is built once per process is not part of the figure
    constexpr int kCount = 20;
    double perInstance = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        std::vector<OpenInstance> instances;
        for (int i = 0; i < kCount; ++i) {
            instances.push_back(NewOpenInstance(i));
            if (!instances.back().Dtm) state.SkipWithError("open failed");
        }
        perInstance = static_cast<double>(HeapInUse() - before) / kCount;
        benchmark::DoNotOptimize(instances.data());
    }
    state.counters["bytes_per_instance"] = perInstance;
}
BENCHMARK(BM_MemoryPerOpenInstance)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 instances in one process: creation with InitNew, the heap they hold, and the release.
void BM_ThousandInstances(benchmark::State& state) {
    QuietHost host;
    DeviceType();
    constexpr int kCount = 1000;
    double createS = 0;
    double releaseS = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<dtm::DTMMain>> instances;
        instances.reserve(kCount);
        for (int i = 0; i < kCount; ++i) instances.push_back(NewInstance());
        const auto created = std::chrono::steady_clock::now();
        heapBytes = static_cast<double>(HeapInUse() - before);
        const auto released = std::chrono::steady_clock::now();
        instances.clear();
        releaseS =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - released).count();
        createS = std::chrono::duration<double>(created - start).count();
    }
    state.counters["create_s"] = createS;
    state.counters["release_s"] = releaseS;
    state.counters["heap_MB"] = heapBytes / 1e6;
    state.counters["heap_bytes_per_instance"] = heapBytes / kCount;
}
BENCHMARK(BM_ThousandInstances)->Iterations(1)->Unit(benchmark::kSecond);

// 1,000 instances as the frame opens them: the heap they hold.
void BM_ThousandOpenInstances(benchmark::State& state) {
    QuietHost host;
    DeviceType();
    NewOpenInstance(0);
    constexpr int kCount = 1000;
    double createS = 0;
    double heapBytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        std::vector<OpenInstance> instances;
        instances.reserve(kCount);
        for (int i = 0; i < kCount; ++i) {
            instances.push_back(NewOpenInstance(i));
            if (!instances.back().Dtm) state.SkipWithError("open failed");
        }
        createS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        heapBytes = static_cast<double>(HeapInUse() - before);
    }
    state.counters["create_s"] = createS;
    state.counters["heap_MB"] = heapBytes / 1e6;
    state.counters["heap_bytes_per_instance"] = heapBytes / kCount;
}
BENCHMARK(BM_ThousandOpenInstances)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
