#pragma once
// The entries of a project file that a session keeps, and where two such files differ: for
// tests that a reopen, a save or a way out leaves the file as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "datamodel/dtm_state_elements.h"

namespace demo::testing {

inline std::string ReadProjectFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entries of a project file's text but the DTM's state elements, by name.
inline std::map<std::string, std::string> KeptEntries(const std::string& text) {
    std::map<std::string, std::string> kept;
    const std::regex entry(R"re(<Property name="([^"]*)"([^>]*)>([^<]*)<)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        if (datamodel::IsDtmStateElementName(name.substr(0, name.find('.')))) continue;
        kept[name] = (*it)[2].str() + ">" + (*it)[3].str();
    }
    return kept;
}

// The entries in which two files differ, one a line: "NAME first | second".
inline std::string Differences(const std::map<std::string, std::string>& first,
                               const std::map<std::string, std::string>& second) {
    std::string differences;
    const auto at = [](const std::map<std::string, std::string>& in, const std::string& name) {
        const auto found = in.find(name);
        return found == in.end() ? std::string("(none)") : found->second;
    };
    for (const auto& [name, value] : first) {
        if (at(second, name) != value) {
            differences += name + " " + value + " | " + at(second, name) + "\n";
        }
    }
    for (const auto& [name, value] : second) {
        if (!first.contains(name)) differences += name + " (none) | " + value + "\n";
    }
    return differences;
}

}  // namespace demo::testing
