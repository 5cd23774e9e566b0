#pragma once
// A new instance that takes the values of a session's data set: a project of its own with a
// converter of the data set's order code, which uploads and then imports the session's exported
// document (as a user sets up a second converter alike; later documents imported over it). What
// the rules derive there from the values alone is the oracle for what the session derived along
// its way.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "frame/frame_app.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "fresh_load.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "session.h"

namespace demo::testing {

class NewInstance : public FolderSession {
  public:
    // prepare: what the converter holds besides its order code's values, before the upload.
    NewInstance(const std::string& orderCode, const std::string& tag,
                const std::function<void(device::SimulatedDevice&)>& prepare = {})
        : FolderSession("new_instance_") {
        SessionOptions options;
        options.Tag = tag;
        options.OrderCode = orderCode;
        Start(options);
        if (prepare) {
            With([&] {
                prepare(m_Session->EnsureConverter().Device);
                return 0;
            });
        }
        m_Uploaded = Script("new\nupload\n");
    }
    // Imports a document as the `import` command does (an import that refuses a value answers
    // False and takes the others): the variables it refused, each with the reason it gives
    // ("" none); nullopt where the frame took no import.
    std::optional<std::map<std::string, std::string>> Import(
        const std::filesystem::path& document) {
        std::ifstream in(document, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return With([&]() -> std::optional<std::map<std::string, std::string>> {
            const auto import =
                m_Session->Frame().ImportParameterDocument(m_Session->Tag(), text.str());
            if (!import) {
                m_Err << m_Session->Frame().LastError() << "\n";
                return std::nullopt;
            }
            std::map<std::string, std::string> refused;
            for (const frame::DifferingValue& value : import->Differing) {
                refused[value.Name] = value.Reason;
            }
            for (const frame::LeftOutParameter& value : import->HeldByRun) {
                refused[value.Name] = "held by a run";
            }
            return refused;
        });
    }
    bool Script(const std::string& script) {
        return With([&] {
            std::istringstream lines(script);
            return RunShell(*m_Session, lines, false);
        });
    }
    framework::Parameters& Params() {
        return *m_Session->Frame().Dtm(m_Session->Tag())->DTMContext()->Parameters();
    }
    bool Uploaded() const { return m_Uploaded; }

  private:
    bool m_Uploaded = false;
};

// A value as the two instances are compared: its number (NaN for a text), its text.
inline std::pair<double, std::string> ComparedValue(const datamodel::clsDataElement& e) {
    try {
        const platform::Variant v = e.IPrivateDataElement_TransientValue();
        if (v.IsNumericType()) return {platform::CDbl(v), {}};
        return {std::nan(""), v.IsEmpty() ? std::string() : platform::CStr(v)};
    } catch (const platform::VbError&) {
        return {std::nan(""), "(error)"};
    }
}

inline bool SameValue(const std::pair<double, std::string>& a,
                      const std::pair<double, std::string>& b) {
    if (std::isnan(a.first) || std::isnan(b.first)) {
        return std::isnan(a.first) == std::isnan(b.first) && a.second == b.second;
    }
    // An infinity is the same only as itself (their difference is NaN, and any finite number
    // lies within an infinite tolerance).
    if (std::isinf(a.first) || std::isinf(b.first)) return a.first == b.first;
    return std::fabs(a.first - b.first) <= 1e-5 * (1 + std::fabs(a.first));
}

}  // namespace demo::testing
