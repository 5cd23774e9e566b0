#pragma once
// The inert elements the upload's measurements pad a model with: elements no transfer, rule or
// record touches, so that only the model's size changes.
#include <fmt/core.h>

#include <cstdint>
#include <string>

#include "datamodel/element_creation.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace bench {

// Adds inert elements until the instance's model holds `total`.
inline void PadModel(frame::ReferenceFrame& frame, const std::string& tag, int64_t total) {
    framework::Parameters& parameters = *frame.Dtm(tag)->DTMContext()->Parameters();
    for (int64_t i = 0; static_cast<int64_t>(parameters.Count()) < total; ++i) {
        const auto element =
            datamodel::CreateDataElement(parameters, fmt::format("BenchPad{:05}", i),
                                         platform::Variant(int32_t{0}), datamodel::dvtInt32, -1);
        element->ElementMode = 0;
    }
}

}  // namespace bench
