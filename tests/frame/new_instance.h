#pragma once
// A new instance that takes the values of a session's data set: a project of its own with a
// converter of the data set's order code, which uploads and then imports the session's exported
// document (as a user sets up a second converter alike; later documents imported over it). What
// the rules derive there from the values alone is the oracle for what the session derived along
// its way.
#include <cmath>
#include <filesystem>
#include <functional>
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

class NewInstance {
  public:
    // prepare: what the converter holds besides its order code's values, before the upload.
    NewInstance(const std::string& orderCode, const std::string& tag,
                const std::function<void(device::SimulatedDevice&)>& prepare = {}) {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("new_instance_" + platform::NewGuidString(false));
        SessionOptions options;
        options.Project = m_Folder.string();
        options.Tag = tag;
        options.OrderCode = orderCode;
        m_Session = std::make_unique<Session>(options, m_Out, m_Err, m_In);
        if (prepare) {
            With([&] {
                prepare(m_Session->EnsureConverter().Device);
                return 0;
            });
        }
        m_Uploaded = Script("new\nupload\n");
    }
    // Imports a document (an import that refuses a value answers False and takes the others).
    bool Import(const std::filesystem::path& document) {
        return Script("import " + document.string() + "\n");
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
    ~NewInstance() {
        // Its release may show message boxes: its host shows them. The session makes its loop
        // current while it lives and gives back the one before as it ends.
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &m_Session->Host()));
        m_Session.reset();
        platform::SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    NewInstance(const NewInstance&) = delete;
    NewInstance& operator=(const NewInstance&) = delete;

    bool Uploaded() const { return m_Uploaded; }
    Session& operator*() { return *m_Session; }
    std::string Output() const { return m_Out.str() + m_Err.str(); }

    // Runs f with the instance's loop current and its host installed.
    template <class F>
    std::invoke_result_t<F> With(F&& f) {
        platform::EventLoop::ScopedCurrent current(m_Session->Loop());
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &m_Session->Host()));
        return f();
    }

  private:
    std::filesystem::path m_Folder;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
    std::istringstream m_In;
    std::unique_ptr<Session> m_Session;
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
    return std::fabs(a.first - b.first) <= 1e-5 * (1 + std::fabs(a.first));
}

}  // namespace demo::testing
