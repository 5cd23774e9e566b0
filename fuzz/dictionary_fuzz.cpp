// The dictionary file of the XMLData folder. Whatever it holds, loading, selecting a language
// and looking texts up never fail. The first line of the input is the key looked up (also as a
// reference "$(key)" in a caption); the rest is the file.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "framework/dtm_context.h"
#include "framework/language_dictionary.h"
#include "fuzz_support.h"
#include "platform/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = dtm_fuzz::ScratchComponentFolder();
    dtm_fuzz::Input in(data, size);
    const std::string key = in.Text('\n');
    std::ofstream(folder / "XMLData" / "Fuzz.xml", std::ios::binary | std::ios::trunc) << in.Rest();

    const std::shared_ptr<framework::DTMContext> context = framework::DTMContext::Create();
    framework::LanguageDictionary dictionary;
    if (!dictionary.Load(*context, "Fuzz")) {
        dtm_fuzz::Check(dictionary.Document() == nullptr, "document kept after a failed load");
        return 0;
    }
    for (const int32_t language : {1033, 9, 1031, 0, -1}) {
        if (dictionary.SelectLanguage(language, true)) {
            dtm_fuzz::Check(dictionary.GetLanguageId() != 0 || language == 0,
                            "selected language without id");
        }
        for (const char* section : {"keys", "parameters", "lists"}) {
            const platform::Variant text = dictionary.Lookup(section, key, "text");
            dtm_fuzz::Check(text.IsEmpty() || text.IsString(), "look-up is no text");
            (void)dictionary.TranslateText(*context, key, section, "text");
            (void)dictionary.TranslateText(*context, "a $(" + key + ") b $(", section, "text");
        }
    }
    return 0;
}
