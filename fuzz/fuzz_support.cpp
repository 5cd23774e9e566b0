/*
 * Ends a run on a failed check and builds the private component folder that a harness works in.
 * The folder's name carries the process id, so harnesses running side by side do not share one. It
 * is filled from the shipped folder before it is handed to the platform layer.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/component_info.h"

namespace dtm_fuzz {

void Fail(std::string_view what) {
    // A string_view need not end in a zero, so the precision limits what is read; printf takes it
    // as an int.
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const std::filesystem::path& ScratchComponentFolder() {
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        const fs::path shipped = platform::App().Path;
        const fs::path scratch =
            fs::temp_directory_path() / ("dtm_fuzz_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id is no error here.
        fs::create_directories(scratch / "Resources");
        fs::create_directories(scratch / "XMLData");
        fs::copy_file(shipped / "Resources" / "DTM.ini", scratch / "Resources" / "DTM.ini",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(shipped / "XMLData" / "DTMDictionary.xml",
                      scratch / "XMLData" / "DTMDictionary.xml",
                      fs::copy_options::overwrite_existing);
        platform::SetComponentFolder(scratch);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchComponentFolder(), ec);
        });
        return scratch;
    }();
    return folder;
}

}  // namespace dtm_fuzz
