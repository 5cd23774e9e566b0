// The upload benchmark's work without the benchmark library, for an instruction count: N full
// uploads of one instance on a model padded with inert elements to a given size. Run under
// `valgrind --tool=callgrind --toggle-collect='frame::ReferenceFrame::Upload*'` and divide the
// instructions by the transactions it prints.
// Usage: dtm_upload_probe [elements (0: as built)] [uploads]
#include <fmt/core.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "datamodel/element_creation.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/scripted_host.h"

int main(int argc, char** argv) {
    const int64_t total = argc > 1 ? std::atoll(argv[1]) : 0;
    const int uploads = argc > 2 ? std::atoi(argv[2]) : 5;
    platform::SetHost(std::make_shared<platform::ScriptedHost>());
    int rc = 0;
    {
        platform::EventLoop loop(std::make_shared<platform::ManualClock>());
        platform::EventLoop::ScopedCurrent current(loop);
        const auto folder = std::filesystem::temp_directory_path() /
                            ("tqz410-upload-probe-" + platform::NewGuidString(false));
        frame::ReferenceFrame frame({}, loop);
        frame::SimulatedConverter converter({}, true, loop);
        if (!frame.NewProject(folder) || !frame.NewInstance("FT-101") ||
            !frame.Connect("FT-101", converter.Line.MasterEnd())) {
            fmt::print(stderr, "frame set-up failed\n");
            return 1;
        }
        // Elements no transfer, rule or record touches, as the benchmark adds them.
        framework::Parameters& parameters = *frame.Dtm("FT-101")->DTMContext()->Parameters();
        for (int64_t i = 0; static_cast<int64_t>(parameters.Count()) < total; ++i) {
            const auto element = datamodel::CreateDataElement(
                parameters, fmt::format("BenchPad{:05}", i), platform::Variant(int32_t{0}),
                datamodel::dvtInt32, -1);
            element->ElementMode = 0;
        }
        int64_t transactions = 0;
        for (int i = 0; i < uploads; ++i) {
            converter.Line.ResetStats();
            if (!frame.Upload("FT-101")) {
                fmt::print(stderr, "upload {} failed\n", i + 1);
                rc = 1;
            }
            transactions += converter.Line.SentFrom(hart::PipeSide::Master).Blocks;
        }
        fmt::print("elements {} uploads {} transactions {}\n", parameters.Count(), uploads,
                   transactions);
        frame.CloseInstance("FT-101");
        std::filesystem::remove_all(folder);
    }
    platform::SetHost(nullptr);
    return rc;
}
