// A full upload of one instance from the simulated converter through the reference frame's HART
// channel: the number of transactions, the bytes on the wire in both directions, the wire time
// at 1200 bit/s and the DTM's own CPU time per transaction (the converter and the line run on
// a manual clock, so the wire time costs no real time). The padded variants fill the model with
// inert elements up to 2k, 4k and 8k elements: the cost per transaction must not follow the
// size of the model. BM_RecordReads reads every uploadable record through one data exchange,
// without the upload's once-per-upload work (the whole-set change, the save it asks for), so
// its figure is the cost of the transactions alone.
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/i_private_process.h"
#include "framework/parameters.h"
#include "model_padding.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

namespace {

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

using bench::PadModel;

// Arg: the number of elements the model is padded to (0: as built).
void BM_FullUpload(benchmark::State& state) {
    platform::SetHost(std::make_shared<platform::ScriptedHost>());
    platform::EventLoop loop(std::make_shared<platform::ManualClock>());
    platform::EventLoop::ScopedCurrent current(loop);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tqz410-upload-bench-" + platform::NewGuidString(false));

    frame::ReferenceFrame frame({}, loop);
    frame::SimulatedConverter converter({}, true, loop);
    if (!frame.NewProject(folder) || !frame.NewInstance("FT-101") ||
        !frame.Connect("FT-101", converter.Line.MasterEnd())) {
        state.SkipWithError("frame set-up failed");
        return;
    }
    PadModel(frame, "FT-101", state.range(0));
    double transactions = 0, bytesOut = 0, bytesIn = 0, wireMs = 0, cpu = 0;
    for (auto _ : state) {
        converter.Line.ResetStats();
        const double start = CpuSeconds();
        if (!frame.Upload("FT-101")) state.SkipWithError("upload failed");
        cpu = CpuSeconds() - start;
        const auto out = converter.Line.SentFrom(hart::PipeSide::Master);
        const auto in = converter.Line.SentFrom(hart::PipeSide::Slave);
        transactions = static_cast<double>(out.Blocks);
        bytesOut = static_cast<double>(out.Bytes);
        bytesIn = static_cast<double>(in.Bytes);
        wireMs = out.WireTimeMs + in.WireTimeMs;
    }
    state.counters["transactions"] = transactions;
    state.counters["bytes_to_device"] = bytesOut;
    state.counters["bytes_from_device"] = bytesIn;
    state.counters["wire_time_s"] = wireMs / 1000.0;
    state.counters["cpu_us_per_transaction"] = transactions > 0 ? cpu * 1e6 / transactions : 0;
    state.counters["elements"] =
        static_cast<double>(frame.Dtm("FT-101")->DTMContext()->Parameters()->Count());
    frame.CloseInstance("FT-101");
    std::filesystem::remove_all(folder);
    platform::SetHost(nullptr);
}
BENCHMARK(BM_FullUpload)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Counts the end of an exchange.
struct FinishFlag : framework::IPrivateProcess {
    bool Finished = false;
    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t,
                                           const platform::Variant&) override {}
    void IPrivateProcess_OnProcessFinished(const std::string&, const platform::Variant&) override {
        Finished = true;
    }
};

// Arg: the number of elements the model is padded to.
void BM_RecordReads(benchmark::State& state) {
    platform::SetHost(std::make_shared<platform::ScriptedHost>());
    platform::EventLoop loop(std::make_shared<platform::ManualClock>());
    platform::EventLoop::ScopedCurrent current(loop);
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tqz410-record-bench-" + platform::NewGuidString(false));

    frame::ReferenceFrame frame({}, loop);
    frame::SimulatedConverter converter({}, true, loop);
    if (!frame.NewProject(folder) || !frame.NewInstance("FT-101") ||
        !frame.Connect("FT-101", converter.Line.MasterEnd()) || !frame.Upload("FT-101")) {
        state.SkipWithError("frame set-up failed");
        return;
    }
    PadModel(frame, "FT-101", state.range(0));
    const auto context = frame.Dtm("FT-101")->DTMContext();
    std::vector<framework::DataElementPtr> records;
    for (const auto& element : context->Parameters()->Snapshot()) {
        const std::string name = element->IPrivateDataElement_Name();
        if (!name.empty() && name.back() == '/' &&
            element->IPrivateDataElement_IsUploadParam(*context)) {
            records.push_back(element);
        }
    }
    double transactions = 0, cpu = 0;
    for (auto _ : state) {
        framework::DataExchangeRequest exchange;
        exchange.Init(context);
        for (const auto& record : records) exchange.AddRequest(record, false);
        const auto done = std::make_shared<FinishFlag>();
        converter.Line.ResetStats();
        const double start = CpuSeconds();
        if (exchange.ExecuteDataExchangeRequests(done, false, false) != 0 ||
            !loop.RunUntil([&] { return done->Finished; }, 60 * 60 * 1000)) {
            state.SkipWithError("exchange failed");
        }
        cpu = CpuSeconds() - start;
        transactions = static_cast<double>(converter.Line.SentFrom(hart::PipeSide::Master).Blocks);
    }
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["transactions"] = transactions;
    state.counters["cpu_us_per_transaction"] = transactions > 0 ? cpu * 1e6 / transactions : 0;
    state.counters["elements"] = static_cast<double>(context->Parameters()->Count());
    frame.CloseInstance("FT-101");
    std::filesystem::remove_all(folder);
    platform::SetHost(nullptr);
}
BENCHMARK(BM_RecordReads)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
