/*
 * Keeps the component's identity and folder in one object built on first use. SetComponentFolder
 * changes only its folder, and ComponentPath joins against the folder current at the call, so
 * paths built earlier do not follow a later change.
 */
#include "platform/component_info.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

std::filesystem::path DefaultFolder() {
    if (const char* env = std::getenv("DTM_COMPONENT_DIR"); env && *env) return env;
#ifdef DTM_DEFAULT_COMPONENT_DIR
    return DTM_DEFAULT_COMPONENT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

// Never destroyed: a DTM released during the process's exit (from a static object) still
// finds its files.
ComponentInfo& Info() {
    static ComponentInfo* const info = [] {
        auto* made = new ComponentInfo();
        ComponentInfo& i = *made;
        i.Path = DefaultFolder();
        i.Title = "kv83mt06_1_00";
        i.EXEName = "kv83mt06_1_00";
        i.CompanyName = "TQZ Flow Instruments";
        i.Major = 1;
        i.Minor = 0;
        i.Revision = 0;
        i.FileDescription = "TQZ410 HART DTM";
        i.ReleaseDate = "2026-12-12";
        return made;
    }();
    return *info;
}

}  // namespace

const ComponentInfo& App() {
    return Info();
}

void SetComponentFolder(std::filesystem::path folder) {
    // The default is worked out again here, so a changed environment variable takes effect.
    Info().Path = folder.empty() ? DefaultFolder() : std::move(folder);
}

std::filesystem::path ComponentPath(std::string_view relative) {
    std::string rel(relative);
    for (char& c : rel) {
        if (c == '\\') c = '/';
    }
    // Leading separators must go: joining a path that starts with '/' would discard the component
    // folder. Text made only of separators yields the folder itself.
    const size_t start = rel.find_first_not_of('/');
    rel.erase(0, start == std::string::npos ? rel.size() : start);
    return rel.empty() ? App().Path : App().Path / rel;
}

}  // namespace platform
