#pragma once
// The input-error mark an element caches (clsDataElement::CachedInputError) is what a fresh
// derivation gives (InputErrorNow) at every moment: a store its stamp missed leaves a cache
// that no longer matches. Checked after every act of the model test and, through
// ReferenceFrame::OnEnd (derived_mark_check.cpp), as every frame of a test ends.
#include <fmt/core.h>

#include <exception>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace demo::testing {

// The elements of the frame's open instances whose cached mark differs from a fresh
// derivation: "tag: name caches X, derives Y". A value whose judgment raises is skipped (its
// cache keeps the mark derived before, by design).
inline std::vector<std::string> StaleMarks(frame::ReferenceFrame& frame) {
    std::vector<std::string> stale;
    for (const std::string& tag : frame.OpenInstances()) {
        const auto main = frame.Dtm(tag);
        const auto context = main ? main->DTMContext() : nullptr;
        if (!context || !context->Parameters()) continue;
        for (const framework::DataElementPtr& item : *context->Parameters()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e) continue;
            const auto cached = e->CachedInputError();
            if (!cached) continue;
            datamodel::StatusFlagValue now = 0;
            try {
                now = e->InputErrorNow(*context);
            } catch (const std::exception&) {
                continue;
            }
            if (now != *cached) {
                stale.push_back(fmt::format("{}: {} caches the input error &H{:X}, derives &H{:X}",
                                            tag, e->Name, static_cast<unsigned>(*cached),
                                            static_cast<unsigned>(now)));
            }
        }
    }
    return stale;
}

}  // namespace demo::testing
