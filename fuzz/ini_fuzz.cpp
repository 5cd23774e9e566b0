// INI text as it lies beside the component. The first line names the look-up
// ("section<TAB>key"); the rest is the file.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dtm_fuzz::Input in(data, size);
    const std::string section = in.Text('\t');
    const std::string key = in.Text('\n');
    const platform::IniFile ini = platform::IniFile::Parse(in.Rest());

    const auto value = ini.GetString(section, key);
    const std::vector<std::string> entries = ini.GetSectionEntries(section);
    // A key is found only in a section that has entries.
    dtm_fuzz::Check(!value || !entries.empty(), "value of a section without entries");
    for (const std::string& entry : entries) {
        dtm_fuzz::Check(!entry.empty(), "blank entry listed");
        const size_t equals = entry.find('=');
        if (equals != std::string::npos) (void)ini.GetString(section, entry.substr(0, equals));
    }
    // Names ignore case: the upper-case look-up finds the same.
    std::string upperSection = section, upperKey = key;
    for (char& c : upperSection) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : upperKey) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    dtm_fuzz::Check(ini.GetString(upperSection, upperKey) == value, "case changes the look-up");
    return 0;
}
