#pragma once
// An instance file opened in a fresh session of its own, as a second program opens a project:
// the project folder is copied (its project file and the instance's file, whose text may be
// given in place of the file's), the copy opened, and the session with its folder gone at the
// end. What the DTM keeps per process is shared with the sessions beside it, as in one frame.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "platform/property_bag.h"
#include "session.h"

namespace demo::testing {

// A session of its own in a temporary folder, beside the sessions of a test in one process: its
// streams, and its folder gone at the end.
class FolderSession {
  public:
    ~FolderSession() {
        // Its release may show message boxes: its host shows them. The session makes its loop
        // current while it lives and gives back the one before as it ends.
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &m_Session->Host()));
        m_Session.reset();
        platform::SetHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    FolderSession(const FolderSession&) = delete;
    FolderSession& operator=(const FolderSession&) = delete;

    Session& operator*() { return *m_Session; }
    std::string Output() const { return m_Out.str() + m_Err.str(); }

    // Runs f with the session's loop current and its host installed.
    template <class F>
    std::invoke_result_t<F> With(F&& f) {
        platform::EventLoop::ScopedCurrent current(m_Session->Loop());
        platform::SetHost(
            std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &m_Session->Host()));
        return f();
    }

  protected:
    explicit FolderSession(const std::string& prefix)
        : m_Folder(std::filesystem::temp_directory_path() /
                   (prefix + platform::NewGuidString(false))) {}
    void Start(SessionOptions options) {
        options.Project = m_Folder.string();
        m_Session = std::make_unique<Session>(options, m_Out, m_Err, m_In);
    }

    std::filesystem::path m_Folder;
    std::ostringstream m_Out;
    std::ostringstream m_Err;
    std::istringstream m_In;
    std::unique_ptr<Session> m_Session;
};

class FreshLoad : public FolderSession {
  public:
    FreshLoad(const std::filesystem::path& instanceFile, const std::string& tag,
              const std::optional<std::string>& instanceText)
        : FolderSession("fresh_load_") {
        std::error_code ec;
        std::filesystem::copy(instanceFile.parent_path(), m_Folder,
                              std::filesystem::copy_options::recursive, ec);
        if (instanceText) {
            std::ofstream(m_Folder / instanceFile.filename(), std::ios::binary | std::ios::trunc)
                << *instanceText;
        }
        SessionOptions options;
        options.Tag = tag;
        Start(options);
        m_Opened = With([&] {
            std::istringstream lines("open\n");
            return RunShell(*m_Session, lines, false);
        });
    }
    bool Opened() const { return m_Opened; }

  private:
    bool m_Opened = false;
};

// The entries of a saved instance file, by name, the session's state entries left out.
inline std::map<std::string, std::string> BagEntries(const std::string& xml) {
    std::map<std::string, std::string> entries;
    const std::regex entry(R"re(<Property name="([^"]*)"([^\n]*))re");
    const std::regex state(
        R"re(DataStatus|CommStatus|DevState|AccessProtection|IsMethodRunning|.*/header(\..*)?)re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        if (std::regex_match(name, state)) continue;
        entries[name] = (*it)[2];
    }
    return entries;
}

// The entries two files hold differently ("name: a | b"), at most `limit` of them.
inline std::vector<std::string> BagDifferences(const std::string& a, const std::string& b,
                                               size_t limit = 6) {
    const auto left = BagEntries(a);
    const auto right = BagEntries(b);
    std::vector<std::string> differences;
    const auto note = [&](const std::string& name, const std::string& x, const std::string& y) {
        if (differences.size() < limit) differences.push_back(name + ": " + x + " | " + y);
    };
    for (const auto& [name, value] : left) {
        const auto other = right.find(name);
        if (other == right.end()) {
            note(name, value, "(none)");
        } else if (other->second != value) {
            note(name, value, other->second);
        }
    }
    for (const auto& [name, value] : right) {
        if (!left.contains(name)) note(name, "(none)", value);
    }
    return differences;
}

// What the rules derive of one element: use, unit and list.
using Derived = std::tuple<bool, int, int>;
using DerivedSet = std::map<std::string, Derived>;

// What the rules derived of every element a project sets (a value no project sets, as the
// service password, the access level and the headers, is no value the rules derive from).
inline DerivedSet DerivedOf(framework::Parameters& params) {
    DerivedSet derived;
    for (const framework::DataElementPtr& item : params) {
        const datamodel::DataElementRef e = datamodel::AsDataElement(item);
        if (!e || e->Temporary || e->IgnoresStoredValue()) continue;
        derived[e->Name] = {e->Validity(), e->nUnit, e->CurValueListIndex()};
    }
    return derived;
}

// The elements two derivations disagree on, "name: use unit list | use unit list".
inline std::vector<std::string> Disagreements(const DerivedSet& a, const DerivedSet& b,
                                              size_t limit = 12) {
    std::vector<std::string> differing;
    const auto text = [](const Derived& d) {
        return std::to_string(std::get<0>(d)) + " " + std::to_string(std::get<1>(d)) + " " +
               std::to_string(std::get<2>(d));
    };
    for (const auto& [name, derived] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second == derived) continue;
        if (differing.size() < limit) {
            differing.push_back(name + ": " + text(derived) + " | " + text(other->second));
        }
    }
    return differing;
}

// The codes of a list element's list.
inline std::vector<int32_t> CodesOf(const datamodel::clsDataElement& element) {
    std::vector<int32_t> codes;
    std::istringstream list(element.ValueList());
    std::string entry;
    while (std::getline(list, entry, '|')) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        try {
            codes.push_back(std::stoi(entry.substr(0, colon)));
        } catch (const std::exception&) {
        }
    }
    return codes;
}

}  // namespace demo::testing
