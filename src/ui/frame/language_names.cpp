/*
 * Turns a string of concatenated two-letter language codes into a numbered list of English names,
 * backed by one constant table. The conversion splits the input into characters, looks up each
 * pair with a linear search and appends an entry for each pair it finds. The position counter
 * moves on for unknown pairs too, so an entry's number always points back to the place of its code
 * in the input. The table is the sole shared data and is never changed, so calls keep no state
 * between them and need no order.
 */
#include "ui/frame/language_names.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/vb_error.h"

namespace ui {

namespace {

// The search takes the first row whose code matches, so a second row with the same code would
// never be found. Codes must have two lower-case letters because exactly two characters are
// compared without folding case. An English name must not contain "|", since that character
// separates the entries of the result. The native names are not used by the conversion; they reach
// callers through the table itself.
constexpr ISO639_1 kTable[] = {
    {"aa", "Afar", "Afaraf"},
    {"ab", "Abkhazian", ""},
    {"ae", "Avestan", "avesta"},
    {"af", "Afrikaans", "Afrikaans"},
    {"ak", "Akan", "Akan"},
    {"am", "Amharic", ""},
    {"an", "Aragonese", "aragonés"},
    {"ar", "Arabic", ""},
    {"as", "Assamese", ""},
    {"av", "Avaric", ""},
    {"ay", "Aymara", "aymar aru"},
    {"az", "Azerbaijani", "azərbaycan dili"},
    {"ba", "Bashkir", ""},
    {"be", "Belarusian", ""},
    {"bg", "Bulgarian", ""},
    {"bh", "Bihari", ""},
    {"bi", "Bislama", "Bislama"},
    {"bm", "Bambara", "bamanankan"},
    {"bn", "Bengali", ""},
    {"bo", "Tibetan", ""},
    {"br", "Breton", "brezhoneg"},
    {"bs", "Bosnian", "bosanski jezik"},
    {"ca", "Catalan", "català"},
    {"ce", "Chechen", ""},
    {"ch", "Chamorro", "Chamoru"},
    {"co", "Corsican", "corsu; lingua corsa"},
    {"cr", "Cree", ""},
    {"cs", "Czech", "česky; čeština"},
    {"cu", "Church Slavic", ""},
    {"cv", "Chuvash", ""},
    {"cy", "Welsh", "Cymraeg"},
    {"da", "Danish", "dansk"},
    {"de", "German", "Deutsch"},
    {"dv", "Divehi", ""},
    {"dz", "Dzongkha", ""},
    {"ee", "Ewe", "Eʋegbe"},
    {"el", "Greek", ""},
    {"en", "English", "English"},
    {"eo", "Esperanto", "Esperanto"},
    {"es", "Spanish", "español; castellano"},
    {"et", "Estonian", "eesti; eesti keel"},
    {"eu", "Basque", "euskara; euskera"},
    {"fa", "Persian", ""},
    {"ff", "Fulah", "Fulfulde; Pulaar; Pular"},
    {"fi", "Finnish", "suomi; suomen kieli"},
    {"fj", "Fijian", "vosa Vakaviti"},
    {"fo", "Faroese", "føroyskt"},
    {"fr", "French", "français; langue française"},
    {"fy", "Western Frisian", "Frysk"},
    {"ga", "Irish", "Gaeilge"},
    {"gd", "Scottish Gaelic", "Gàidhlig"},
    {"gl", "Galician", "Galego"},
    {"gn", "Guaraní", "Avañe'ẽ"},
    {"gu", "Gujarati", ""},
    {"gv", "Manx", "Gaelg; Gailck"},
    {"ha", "Hausa", "Hausa"},
    {"he", "Hebrew", ""},
    {"hi", "Hindi", ""},
    {"ho", "Hiri Motu", "Hiri Motu"},
    {"hr", "Croatian", "hrvatski"},
    {"ht", "Haitian", "Kreyòl ayisyen"},
    {"hu", "Hungarian", "Magyar"},
    {"hy", "Armenian", ""},
    {"hz", "Herero", "Otjiherero"},
    {"ia", "Interlingua (International Auxiliary Language Association)", "Interlingua"},
    {"id", "Indonesian", "Bahasa Indonesia"},
    {"ie", "Interlingue", "Interlingue"},
    {"ig", "Igbo", "Igbo"},
    {"ii", "Sichuan Yi", ""},
    {"ik", "Inupiaq", "Iñupiaq; Iñupiatun"},
    {"io", "Ido", "Ido"},
    {"is", "Icelandic", "Íslenska"},
    {"it", "Italian", "Italiano"},
    {"iu", "Inuktitut", ""},
    {"ja", "Japanese", ""},
    {"jv", "Javanese", "basa Jawa"},
    {"ka", "Georgian", ""},
    {"kg", "Kongo", "KiKongo"},
    {"ki", "Kikuyu", "Gĩkũyũ"},
    {"kj", "Kwanyama", "Kuanyama"},
    {"kk", "Kazakh", ""},
    {"kl", "Kalaallisut", "kalaallisut; kalaallit oqaasii"},
    {"km", "Khmer", ""},
    {"kn", "Kannada", ""},
    {"ko", "Korean", ""},
    {"kr", "Kanuri", "Kanuri"},
    {"ks", "Kashmiri", ""},
    {"ku", "Kurdish", "Kurdî"},
    {"kv", "Komi", ""},
    {"kw", "Cornish", "Kernewek"},
    {"ky", "Kirghiz", ""},
    {"la", "Latin", "latine; lingua latina"},
    {"lb", "Luxembourgish", "Lëtzebuergesch"},
    {"lg", "Ganda", "Luganda"},
    {"li", "Limburgish", "Limburgs"},
    {"ln", "Lingala", "Lingála"},
    {"lo", "Lao", ""},
    {"lt", "Lithuanian", "lietuvių kalba"},
    {"lu", "Luba - Katanga", "Tshiluba"},
    {"lv", "Latvian", "latviešu valoda"},
    {"mg", "Malagasy", "Malagasy fiteny"},
    {"mh", "Marshallese", "Kajin M̧ajeļ"},
    {"mi", "Maori", "te reo Māori"},
    {"mk", "Macedonian", ""},
    {"ml", "Malayalam", ""},
    {"mn", "Mongolian", ""},
    {"mo", "Moldavian", "limba moldovenească"},
    {"mr", "Marathi", ""},
    {"ms", "Malay", "bahasa Melayu"},
    {"mt", "Maltese", "Malti"},
    {"my", "Burmese", ""},
    {"na", "Nauru", "Ekakairũ Naoero"},
    {"nb", "Norwegian Bokmål", "Norsk bokmål"},
    {"nd", "North Ndebele", "isiNdebele"},
    {"ne", "Nepali", ""},
    {"ng", "Ndonga", "Owambo"},
    {"nl", "Dutch", "Nederlands"},
    {"nn", "Norwegian Nynorsk", "Norsk nynorsk"},
    {"no", "Norwegian", "Norsk"},
    {"nr", "South Ndebele", "isiNdebele"},
    {"nv", "Navajo", "Diné bizaad; Dinékʼehǰí"},
    {"ny", "Chichewa", "chiCheŵa; chinyanja"},
    {"oc", "Occitan", "Occitan"},
    {"oj", "Ojibwa", ""},
    {"om", "Oromo", "Afaan Oromoo"},
    {"or", "Oriya", ""},
    {"os", "Ossetian", ""},
    {"pa", "Panjabi", ""},
    {"pi", "Pali", ""},
    {"pl", "Polish", "polski"},
    {"ps", "Pashto", ""},
    {"pt", "Portuguese", "Português"},
    {"qu", "Quechua", "Runa Simi; Kichwa"},
    {"rm", "Raeto-Romance", "rumantsch grischun"},
    {"rn", "Kirundi", "kiRundi"},
    {"ro", "Romanian", "română"},
    {"ru", "Russian", ""},
    {"rw", "Kinyarwanda", "Ikinyarwanda"},
    {"sa", "Sanskrit", ""},
    {"sc", "Sardinian", "sardu"},
    {"sd", "Sindhi", ""},
    {"se", "Northern Sami", "Davvisámegiella"},
    {"sg", "Sango", "yângâ tî sängö"},
    {"sh", "Serbo-Croatian", "Srpskohrvatski"},
    {"si", "Sinhalese", ""},
    {"sk", "Slovak", "slovenčina"},
    {"sl", "Slovenian", "slovenščina"},
    {"sm", "Samoan", "gagana fa'a Samoa"},
    {"sn", "Shona", "chiShona"},
    {"so", "Somali", "Soomaaliga; af Soomaali"},
    {"sq", "Albanian", "Shqip"},
    {"sr", "Serbian", ""},
    {"ss", "Swati", "SiSwati"},
    {"st", "Sotho", "Sesotho"},
    {"su", "Sundanese", "Basa Sunda"},
    {"sv", "Swedish", "svenska"},
    {"sw", "Swahili", "Kiswahili"},
    {"ta", "Tamil", ""},
    {"te", "Telugu", ""},
    {"tg", "Tajik", ""},
    {"th", "Thai", ""},
    {"ti", "Tigrinya", ""},
    {"tk", "Turkmen", "Türkmen"},
    {"tl", "Tagalog", "Wikang Tagalog"},
    {"tn", "Tswana", "Setswana"},
    {"to", "Tonga", "faka Tonga"},
    {"tr", "Turkish", "Türkçe"},
    {"ts", "Tsonga", "Xitsonga"},
    {"tt", "Tatar", ""},
    {"tw", "Twi", "Twi"},
    {"ty", "Tahitian", "Reo Tahiti"},
    {"ug", "Uighur", ""},
    {"uk", "Ukrainian", ""},
    {"ur", "Urdu", ""},
    {"uz", "Uzbek", "O'zbek"},
    {"ve", "Venda", "Tshivenḓa"},
    {"vi", "Vietnamese", "Tiếng Việt"},
    {"vo", "Volapük", "Volapük"},
    {"wa", "Walloon", "Walon"},
    {"wo", "Wolof", "Wollof"},
    {"xh", "Xhosa", "isiXhosa"},
    {"yi", "Yiddish", ""},
    {"yo", "Yoruba", "Yorùbá"},
    {"za", "Zhuang", "Saɯ cueŋƅ; Saw cuengh"},
    {"zh", "Chinese", ""},
    {"zu", "Zulu", "isiZulu"},
};
// Ties the table to the row count stated in the header: adding or removing a row stops the build
// until both numbers are brought into line. It checks the count alone, not the order or uniqueness
// of the codes.
static_assert(std::size(kTable) == 186);

// Reads exactly two characters and needs no terminating zero, which matters because the caller
// passes a bare two-element array; a string comparison would run past its end. The result points
// into the constant table, so it stays valid for the whole run and must not be freed. Null means
// the code is unknown.
const ISO639_1* FindCode(const char* code) {
    for (const ISO639_1& row : kTable) {
        if (row.id[0] == code[0] && row.id[1] == code[1]) return &row;
    }
    return nullptr;
}

}  // namespace

// The span refers to the static table and copies nothing, so callers may keep it or pointers to
// its rows.
std::span<const ISO639_1> ISO639Table() {
    return kTable;
}

// Builds the list in one pass. For "dexxen" the pair "de" gives " 0:German", "xx" is not in the
// table and only uses up number 1, and "en" gives "| 2:English", so the result is " 0:German|
// 2:English".
platform::Variant clsISO639::LanguageNamesFromISO639(const std::string& ISO639_IDs) const {
    std::string result;
    int16_t k = 0;
    // Codes are taken two characters at a time; a character outside ASCII matches no code
    // but still counts as one.
    const std::vector<std::string_view> chars = platform::Utf8Characters(ISO639_IDs);
    // The bound is written as an addition because the size is unsigned: subtracting 2 from an
    // empty or one-character input would wrap to a huge value. With three characters the pass at 0
    // runs (2 <= 3) and the one at 2 does not (4 <= 3 fails), which drops the odd last character.
    for (size_t pos = 0; pos + 2 <= chars.size(); pos += 2) {
        const ISO639_1* row = nullptr;
        // A character longer than one byte cannot be part of a code, so its pair skips the search
        // but still takes a number. In "deéfen" the pairs are "de", "éf" and "en", and English
        // gets number 2; stepping by bytes would split "en" across two pairs.
        if (chars[pos].size() == 1 && chars[pos + 1].size() == 1) {
            const char code[2] = {chars[pos][0], chars[pos + 1][0]};
            row = FindCode(code);
        }
        // An unknown pair adds neither text nor separator; only the counter below notices it.
        if (row) {
            if (k > 0) result += "|";
            result += ' ';
            result += std::to_string(k);
            result += ':';
            result += row->Lng_Name;
        }
        // The test has to come before the increment, since a 16-bit counter cannot hold 32,768.
        // Input of 32,767 codes ends with the counter at its maximum and returns normally; one
        // code more reaches this line with the counter at 32,767 and raises, so no partial list is
        // returned.
        if (k == std::numeric_limits<int16_t>::max()) platform::RaiseError(platform::vbErrOverflow);
        ++k;
    }
    // Input with fewer than two characters, or without a known code, gives a string value of
    // length zero rather than an empty variant.
    return platform::Variant(result);
}

}  // namespace ui
