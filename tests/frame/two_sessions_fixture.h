#pragma once
// Two terminal sessions in one process: two instances of the DTM side by side, as a project
// with two of these converters holds them. Each session has a project folder of its own below
// the test's folder (removed at the end), a converter and a loop of its own. The current loop
// and the host are process-wide, so every act on one instance runs with its loop current and
// its host installed (With); the other instance stands still meanwhile, its runs and exchanges
// where they were. What the DTM keeps per process is shared, as in a frame that holds two such
// instances.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commands.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/variant.h"
#include "session.h"

namespace demo::testing {

class TwoSessions {
  public:
    // A converter value the sessions keep over the program's end: object, sub-index, position.
    using DeviceKey = std::tuple<uint16_t, uint8_t, int>;

    TwoSessions() {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("two_sessions_" + platform::NewGuidString(false));
    }
    ~TwoSessions() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    TwoSessions(const TwoSessions&) = delete;
    TwoSessions& operator=(const TwoSessions&) = delete;

    // Starts both sessions (A first; they end in the reverse order, as their loops nest), each
    // with its options and a project folder of its own, fresh at every Start; a tag left as
    // the options' default becomes "FT-A" and "FT-B". Sessions started before end first.
    void Start(SessionOptions a = {}, SessionOptions b = {}) {
        m_Sides[0].Options = std::move(a);
        m_Sides[1].Options = std::move(b);
        ++m_Round;
        for (int i = 0; i < 2; ++i) {
            m_Sides[i].Options.Project =
                (m_Folder / ((i == 0 ? "a" : "b") + std::to_string(m_Round))).string();
            if (m_Sides[i].Options.Tag == SessionOptions{}.Tag) {
                m_Sides[i].Options.Tag = i == 0 ? "FT-A" : "FT-B";
            }
        }
        Restart();
    }

    Session& operator[](int i) { return *m_Sides[i].Instance; }
    const std::filesystem::path& Folder() const { return m_Folder; }
    std::filesystem::path InstanceFile(int i) {
        return m_Sides[i].Instance->Frame().InstanceFile(Tag(i));
    }
    std::string Tag(int i) const { return m_Sides[i].Options.Tag; }

    // Runs f with instance i's loop current and its host installed.
    template <class F>
    auto With(int i, F&& f) {
        Side& side = m_Sides[i];
        platform::EventLoop::ScopedCurrent current(side.Instance->Loop());
        // Not owned: the session keeps its host alive.
        platform::SetHost(std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(),
                                                                  &side.Instance->Host()));
        return f();
    }

    // Types the script into instance i's session; its streams hold only this script's output.
    // True when every command succeeded.
    bool Script(int i, const std::string& script) {
        Side& side = m_Sides[i];
        side.Out.str("");
        side.Err.str("");
        return With(i, [&] {
            std::istringstream lines(script);
            return RunShell(*side.Instance, lines, false);
        });
    }
    std::string Out(int i) const { return m_Sides[i].Out.str(); }
    std::string Err(int i) const { return m_Sides[i].Err.str(); }

    // The program's end for both instances (its work ended as the program's end ends it, the
    // instance closed and saved as it needs), then both sessions begin again on the same
    // project folders. The converters keep the values named (a session's converter is its own,
    // a fresh one with factory values otherwise). The error lines of the end are returned.
    std::array<std::string, 2> EndProgram(const std::vector<DeviceKey>& kept) {
        std::array<std::string, 2> errors;
        std::array<std::vector<platform::Variant>, 2> values;
        for (int i = 0; i < 2; ++i) {
            Side& side = m_Sides[i];
            side.Err.str("");
            With(i, [&] {
                EndRun(*side.Instance, true);
                // What the end wrote back to the converter (a trim's restore) is its value.
                if (auto* converter = side.Instance->Converter()) {
                    for (const auto& [object, sub, position] : kept) {
                        values[i].push_back(converter->Device.Value(object, sub, position));
                    }
                }
            });
            errors[i] = side.Err.str();
        }
        Restart();
        for (int i = 0; i < 2; ++i) {
            if (values[i].empty()) continue;
            With(i, [&] {
                auto& converter = m_Sides[i].Instance->EnsureConverter();
                for (size_t k = 0; k < kept.size(); ++k) {
                    const auto& [object, sub, position] = kept[k];
                    converter.Device.SetValue({object, sub}, position, values[i][k]);
                }
            });
        }
        return errors;
    }

  private:
    struct Side {
        SessionOptions Options;
        std::ostringstream Out;
        std::ostringstream Err;
        std::istringstream In;
        std::unique_ptr<demo::Session> Instance;
    };

    // Ends the sessions, B first (their loops nest), releasing what each holds.
    void Stop() {
        for (int i = 1; i >= 0; --i) {
            if (!m_Sides[i].Instance) continue;
            // Its release may show message boxes: its host shows them.
            platform::SetHost(std::shared_ptr<platform::HostServices>(
                std::shared_ptr<void>(), &m_Sides[i].Instance->Host()));
            m_Sides[i].Instance.reset();
        }
        platform::SetHost(nullptr);
    }
    void Restart() {
        Stop();
        for (Side& side : m_Sides) {
            side.Instance =
                std::make_unique<demo::Session>(side.Options, side.Out, side.Err, side.In);
        }
    }

    std::filesystem::path m_Folder;
    std::array<Side, 2> m_Sides;
    int m_Round = 0;
};

}  // namespace demo::testing
