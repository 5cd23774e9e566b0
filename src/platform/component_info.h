#pragma once
// The component's own identity and the folder it is installed in (Resources/ and
// XMLData/ lie there). Single-threaded: set the folder before anything reads it.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct ComponentInfo {
    std::filesystem::path Path;  // the component folder
    std::string Title;
    std::string CompanyName;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    std::string FileDescription;
    std::string ReleaseDate;
    std::string EXEName;
};

// The component's information. Path starts as $DTM_COMPONENT_DIR when that is set and not
// empty, else the folder chosen at build time.
const ComponentInfo& App();

// Moves the component folder; an empty path goes back to the default above.
void SetComponentFolder(std::filesystem::path folder);

// Joins a Windows-style relative path such as "\\Resources\\DTM.ini" to the component
// folder: backslashes become separators and leading separators are dropped.
std::filesystem::path ComponentPath(std::string_view relative);

}  // namespace platform
