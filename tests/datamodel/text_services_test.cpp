/*
 * Checks the text services against a small dictionary written to a temporary folder: locale id
 * arithmetic, texts looked up by key, texts loaded into data elements, and value lists built from
 * the HART unit table. The fixture writes and loads the dictionary and selects language 9 before a
 * test body runs, so a test that changes the dictionary has to load and select again. The element
 * tests create elements whose names match dictionary entries or miss them, run a loader and read
 * the elements back. The tests that need a model build their own context instead of using the
 * fixture.
 */
#include "datamodel/text_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/element_creation.h"
#include "datamodel/value_types.h"
#include "framework/hart_units.h"
#include "framework/language_dictionary.h"
#include "model_test_support.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::DataElementRef;
using datamodel::KeyTextArg;
using platform::Variant;

// Entries under "keys" serve lookups by key and are the targets of $(...) references; entries
// under "parameters" are matched to elements by name. The gaps matter to the tests: "missing" has
// no entry, BadLists lacks a closing brace and NoLabel lacks its label attribute. Expected strings
// below repeat these texts, so a change here has to be carried into them.
constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="plain" text="Plain text"/>
      <Entry key="args" text="A=%1 B=%2 C=%3 A again=%1"/>
      <Entry key="ref" text="see $(plain)!"/>
      <Entry key="nested" text="outer $(ref)"/>
      <Entry key="self" text="x$(self)y"/>
      <Entry key="selfonly" text="$(selfonly)"/>
      <Entry key="two_refs" text="$(missing) and $(plain)"/>
      <Entry key="open_ref" text="start $(plain and $(ref)"/>
      <Entry key="empty_ref" text="[$()]"/>
      <Entry key="arg_ref" text="%1 / $(plain)"/>
      <Entry key="unit" text="kg/h"/>
      <Entry key="error_codes" text="1:Undefined|$(plain)"/>
      <Entry key="doubles" text="$(doubles)$(doubles)"/>
    </Section>
    <Section name="parameters">
      <Entry key="Flow/Value" label="Flow in $(unit)" description="Flow $(missing)"
             help="Help: $(plain)" valueList="none:All|1:$(plain)" cmdErrList="5:Own $(plain)"/>
      <Entry key="Dotted.Path" label="Dotted" description="Found by its dotted key"/>
      <Entry key="NoHelp" label="Label 2" description="Description 2"/>
      <Entry key="BadLists" label="L" description="D" valueLists="0:{0:A|1:B"/>
      <Entry key="Lists" label="L" description="D" valueLists="0:{0:A|1:B}1:{0:C|1:$(plain)}"/>
      <Entry key="NoLabel" description="D"/>
      <Entry key="After" label="After" description="D"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

class TextServicesTest : public ::testing::Test {
  protected:
    // Load reads the file just written, and SelectLanguage picks among the languages it found, so
    // the order of these steps matters. The ASSERT macros of gtest cannot be used in a
    // constructor; a failed load is reported by EXPECT and the test body still runs.
    TextServicesTest() {
        Folder.WriteDictionary(kDictionary);
        Context->Init(nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        EXPECT_TRUE(Context->Dictionary()->SelectLanguage(9, false));
    }

    // The name decides which dictionary entry the loaders find, so a test picks it to match a key
    // of "parameters" or to miss them all. The value is an int16 zero whatever type is passed.
    DataElementRef Create(const std::string& name, datamodel::DataValueType type = 2) {
        return datamodel::CreateDataElement(*Context->Parameters(), name, Variant(int16_t{0}), type,
                                            -1);
    }

    // Declared before Context, so the folder is constructed first and destroyed after the fixture
    // has let go of the context.
    TempComponentFolder Folder;
    std::shared_ptr<framework::DTMContext> Context = framework::DTMContext::Create();
};

// --- Locale helpers -------------------------------------------------------------------------

TEST(LocaleIdTest, PrimaryLanguageAndLocaleIds) {
    struct Row {
        int32_t Lcid;
        int16_t Primary;
    };
    // The primary language is the remainder of a division by 1024: 1031 = 1024 + 7 and 2055 = 2 *
    // 1024 + 7 both give 7. The remainder keeps the sign, so -1031 gives -7; masking the low ten
    // bits would turn -1 into 1023 instead.
    for (const Row& row : {Row{1031, 7}, Row{2055, 7}, Row{1033, 9}, Row{0, 0}, Row{1024, 0},
                           Row{-1, -1}, Row{-1031, -7}}) {
        SCOPED_TRACE(row.Lcid);
        EXPECT_EQ(datamodel::PrimaryLangId(row.Lcid), row.Primary);
    }
    // The parts add up as first + 1024 * second + 65536 * third, for example 7 + 2 * 1024 = 2055
    // and 9 + 65536 = 65545.
    EXPECT_EQ(datamodel::MakeLcid(7, 0, 0), 7);
    EXPECT_EQ(datamodel::MakeLcid(7, 1, 0), 1031);
    EXPECT_EQ(datamodel::MakeLcid(7, 2, 0), 2055);
    EXPECT_EQ(datamodel::MakeLcid(9, 0, 1), 65545);
    EXPECT_EQ(datamodel::MakeLcid(0, 0, 32767), 32767 * 65536);
    // The sum would be 1023 + 33553408 + 2147418112 = 2180972543, above the int32 limit of
    // 2147483647. It has to end in an error and not wrap to a negative id; the third part alone,
    // checked just before, still fits.
    EXPECT_THROW(datamodel::MakeLcid(1023, 32767, 32767), platform::VbError);
}

// --- Texts by key ------------------------------------------------------------------------------

struct KeyTextCase {
    const char* Key;
    // Values for %1, %2 and %3; an argument that is not given leaves its placeholder in the text.
    KeyTextArg Arg1, Arg2, Arg3;
    const char* Plain;     // GetKeyText
    const char* Expanded;  // GetKeyTextExpanded
};

// GetKeyText makes a single pass and does not look into the text it has just inserted: "nested"
// turns into "outer see $(plain)!" and stops there. GetKeyTextExpanded goes on until that inner
// reference is resolved as well.
TEST_F(TextServicesTest, KeyTextsWithPlaceholdersAndReferences) {
    const std::nullopt_t none = std::nullopt;
    // A key without an entry comes back as given, with neither arguments nor references applied to
    // it. Arguments go in one after the other: with "%2" for %1 the text first reads "A=%2 B=%2",
    // then "x" fills both. An unknown reference stays, and the scan goes on behind it. In open_ref
    // the first "$(" runs to the next ")", so the name sought is "plain and $(ref", which has no
    // entry, and the inner reference is not tried.
    const KeyTextCase cases[] = {
        {"no_such_key", none, none, none, "no_such_key", "no_such_key"},
        {"%1 $(plain)", Variant("x"), none, none, "%1 $(plain)", "%1 $(plain)"},
        {"plain", none, none, none, "Plain text", "Plain text"},
        {"args", Variant(1), Variant("b"), Variant(2.5), "A=1 B=b C=2.5 A again=1",
         "A=1 B=b C=2.5 A again=1"},
        {"args", Variant("%2"), Variant("x"), none, "A=x B=x C=%3 A again=x",
         "A=x B=x C=%3 A again=x"},
        {"args", none, none, none, "A=%1 B=%2 C=%3 A again=%1", "A=%1 B=%2 C=%3 A again=%1"},
        {"ref", none, none, none, "see Plain text!", "see Plain text!"},
        {"nested", none, none, none, "outer see $(plain)!", "outer see Plain text!"},
        {"selfonly", none, none, none, "$(selfonly)", "$(selfonly)"},
        {"two_refs", none, none, none, "$(missing) and Plain text", "$(missing) and Plain text"},
        {"open_ref", none, none, none, "start $(plain and $(ref)", "start $(plain and $(ref)"},
        {"empty_ref", none, none, none, "[$()]", "[$()]"},
        {"arg_ref", Variant("$(plain)"), none, none, "Plain text / Plain text",
         "$(plain) / Plain text"},
    };
    for (const KeyTextCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // The two functions also differ in when the arguments go in. For arg_ref with the argument
        // "$(plain)", GetKeyText inserts the argument first and then expands both references,
        // while GetKeyTextExpanded leaves the reference that came with the argument standing.
        EXPECT_EQ(datamodel::GetKeyText(*Context, c.Key, c.Arg1, c.Arg2, c.Arg3), c.Plain);
        EXPECT_EQ(datamodel::GetKeyTextExpanded(*Context, c.Key, c.Arg1, c.Arg2, c.Arg3),
                  c.Expanded);
    }
}

TEST_F(TextServicesTest, SelfReferenceInsideOtherTextEndsAfterTheBound) {
    EXPECT_EQ(datamodel::GetKeyText(*Context, "self"), "xx$(self)yy");  // one pass
    const std::string expanded = datamodel::GetKeyTextExpanded(*Context, "self");
    // The stored text brings one x and one y, and each pass wraps one more pair around the
    // reference, hence the number of passes plus one.
    const size_t n = datamodel::kMaxExpansionPasses + 1;
    EXPECT_EQ(expanded, std::string(n, 'x') + "$(self)" + std::string(n, 'y'));
}

// A text that grows past the length bound is cut there, not inside a character, and the cut
// traced: one that doubles itself with every pass, one that settles only far beyond the bound.
TEST_F(TextServicesTest, TextGrowingPastTheLengthBoundIsCutAndTraced) {
    // Sends the trace to TraceInfoFile.txt in the folder, which the end of the test reads back.
    Folder.WriteIni("[TimeCritical]\nTrace=ExternalFile\n");
    // "wide": 16 references to 1100 euro signs (3300 bytes each); the fifth passes the bound.
    const std::string euro = "\xE2\x82\xAC";
    std::string leaf;
    for (int n = 0; n < 1100; ++n) leaf += euro;
    // Four references make 4 * 3300 = 13200 bytes, the fifth 16500, which is above the bound of
    // 16384.
    std::string refs;
    for (int n = 0; n < 16; ++n) refs += "$(w)";
    std::string dictionary = kDictionary;
    // The first closing Section tag ends "keys", so the new entries land where lookups by key
    // search.
    dictionary.insert(
        dictionary.find("</Section>"),
        "<Entry key=\"wide\" text=\"" + refs + "\"/><Entry key=\"w\" text=\"" + leaf + "\"/>");
    // The fixture loaded the dictionary without the two new entries, so it is loaded and the
    // language selected once more.
    Folder.WriteDictionary(dictionary);
    ASSERT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(9, false));
    std::string tenBytes;
    // One "$(doubles)" is 10 bytes long: 1638 of them fill 16380 bytes, and the first four bytes
    // of the next, "$(do", reach 16384 exactly. The text starts at 20 bytes and doubles with each
    // pass, so it has 10240 bytes after nine passes and would have 20480 after ten.
    for (size_t n = 0; n < datamodel::kMaxExpandedTextLength / 10; ++n) tenBytes += "$(doubles)";
    std::string euros;
    // 16384 / 3 gives 5461 whole characters or 16383 bytes. The one byte left over cannot hold a
    // character, so this text ends one byte below the bound.
    for (size_t n = 0; n < datamodel::kMaxExpandedTextLength / 3; ++n) euros += euro;
    const struct {
        const char* Key;
        std::string Expanded;
    } cases[] = {
        {"doubles", tenBytes + "$(do"},
        {"wide", euros},  // cut inside the 5462nd euro sign: 5461 are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        const std::string expanded = datamodel::GetKeyTextExpanded(*Context, c.Key);
        EXPECT_LE(expanded.size(), datamodel::kMaxExpandedTextLength);
        // Compared inside EXPECT_TRUE so that a failure prints the size and the last 12 bytes
        // instead of two texts of 16 KB.
        EXPECT_TRUE(expanded == c.Expanded)
            << expanded.size() << " bytes: " << expanded.substr(expanded.size() - 12);
    }
    std::ifstream in(Folder.Path() / "TraceInfoFile.txt", std::ios::binary);
    std::stringstream trace;
    trace << in.rdbuf();
    EXPECT_NE(trace.str().find("GetKeyTextExpanded: text of key doubles cut at 16384 bytes"),
              std::string::npos);
    // The trace gives the length really kept, 16383, and not the bound.
    EXPECT_NE(trace.str().find("text of key wide cut at 16383 bytes"), std::string::npos);
}

TEST_F(TextServicesTest, ExpandTextRefsAttrReadsTheNamedAttribute) {
    const platform::XmlNode parameters = Context->Dictionary()->Section("parameters");
    // This is a single pass too: the $(unit) inside the label found is left as it is. NoLabel has
    // an entry but no label attribute, and its reference stays just as one without an entry would.
    EXPECT_EQ(
        datamodel::ExpandTextRefsAttr("<$(Flow/Value)|$(NoLabel)>", *Context, parameters, "label"),
        "<Flow in $(unit)|$(NoLabel)>");
}

// --- Element texts -----------------------------------------------------------------------------

TEST_F(TextServicesTest, LoadAllElementTextsFillsEveryElementWithAnEntry) {
    const DataElementRef flow = Create("Flow/Value");
    const DataElementRef noEntry = Create("NoEntry");
    noEntry->SetLabel("own label");
    // The dictionary spells this key "Dotted.Path"; the loader still has to find it for an element
    // named with a slash.
    const DataElementRef dotted = Create("Dotted/Path");
    const DataElementRef noHelp = Create("NoHelp");
    noHelp->SetHelp("help of the language before");
    const DataElementRef badLists = Create("BadLists");
    const DataElementRef lists = Create("Lists");
    // The index picks one of the numbered lists in valueLists: 1 selects "0:C|1:$(plain)", whose
    // reference is then expanded.
    lists->SetCurValueListIndex(1);

    datamodel::LoadAllElementTexts(*Context);

    EXPECT_EQ(flow->Label(), "Flow in kg/h");
    EXPECT_EQ(flow->Description(), "Flow $(missing)");
    EXPECT_EQ(flow->Help(), "Help: Plain text");
    EXPECT_EQ(flow->ValueList(), "8:All|1:Plain text");  // references expanded, entries completed
    EXPECT_EQ(flow->CmdErrList(), "5:Own Plain text");

    // Without an entry the element is passed over as a whole: it keeps its label and does not get
    // the default error list either.
    EXPECT_EQ(noEntry->Label(), "own label");
    EXPECT_EQ(noEntry->CmdErrList(), "");
    EXPECT_EQ(dotted->Label(), "Dotted");

    EXPECT_EQ(noHelp->Label(), "Label 2");
    // A missing help attribute leaves the old help in place, whereas a missing cmdErrList is
    // replaced by the text stored under error_codes.
    EXPECT_EQ(noHelp->Help(), "help of the language before");
    EXPECT_EQ(noHelp->CmdErrList(), "1:Undefined|$(plain)");  // the default is not expanded

    // A malformed list skips that step only.
    EXPECT_EQ(badLists->Label(), "L");
    EXPECT_EQ(badLists->CmdErrList(), "1:Undefined|$(plain)");

    EXPECT_EQ(lists->ValueList(), "0:C|1:Plain text");
}

TEST_F(TextServicesTest, EntryWithoutLabelStopsTheReload) {
    // The elements are loaded in the order of their creation. When NoLabel raises the error, the
    // one before it is complete and the one after it has not been reached.
    const DataElementRef before = Create("Flow/Value");
    const DataElementRef noLabel = Create("NoLabel");
    noLabel->SetDescription("old");
    const DataElementRef after = Create("After");

    try {
        datamodel::LoadAllElementTexts(*Context);
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), platform::vbErrInvalidUseOfNull);
    }
    EXPECT_EQ(before->Label(), "Flow in kg/h");
    // The missing label raises the error before the entry's description "D" is written, so the old
    // one survives.
    EXPECT_EQ(noLabel->Description(), "old");
    EXPECT_EQ(after->Label(), "");
}

TEST_F(TextServicesTest, LoadElementTextsByKeyTakesTheDottedEntryUnchanged) {
    const DataElementRef flow = Create("Flow/Value");
    // Unlike LoadAllElementTexts, this copies the attributes as they stand: references stay
    // unexpanded and "none" does not become 8.
    datamodel::LoadElementTextsByKey(*Context, *flow);
    EXPECT_EQ(flow->Label(), "Flow in $(unit)");
    EXPECT_EQ(flow->Description(), "Flow $(missing)");
    EXPECT_EQ(flow->Help(), "Help: $(plain)");
    EXPECT_EQ(flow->ValueList(), "none:All|1:$(plain)");
    EXPECT_EQ(flow->CmdErrList(), "5:Own $(plain)");

    const DataElementRef other = Create("Other/Element");
    // Filled beforehand so that the final check proves the texts are cleared. An element without
    // an entry loses its texts here, while LoadAllElementTexts would leave them alone.
    other->SetLabel("l");
    other->SetHelp("h");
    other->SetDescription("d");
    other->SetValueList("0:a");
    other->SetCmdErrList("1:e");
    datamodel::LoadElementTextsByKey(*Context, *other);
    EXPECT_EQ(other->Label() + other->Help() + other->Description() + other->ValueList() +
                  other->ValueLists() + other->CmdErrList(),
              "");
}

// --- Unit lists -----------------------------------------------------------------------------

TEST(UnitValueListTest, ListsTheUnitsOfTheBaseUnitsQuantityWithTheTablesTexts) {
    framework::HartUnits units;
    // The base unit only names the quantity; the list holds the units of that quantity, 35 itself
    // among them.
    EXPECT_EQ(datamodel::UnitValueList(units, 35), "32:degC|33:degF|34:degR|35:K");
    const std::string volumeFlow = datamodel::UnitValueList(units, 28);
    EXPECT_NE(volumeFlow.find("19:m3/h|"), std::string::npos) << volumeFlow;
    // The leading bar keeps the search from matching the tail of a longer code, such as 128.
    EXPECT_NE(volumeFlow.find("|28:m3/s|"), std::string::npos) << volumeFlow;
    EXPECT_EQ(volumeFlow.find("21:"), std::string::npos) << "velocity is another quantity";
    EXPECT_EQ(volumeFlow.find("245:"), std::string::npos) << "no user unit defined yet";
    // A unit the system defines joins the list of its quantity under its own text.
    ASSERT_TRUE(units.AddUnit(245, 10, 0, 0, "hl/s", "volume_flow_help"));
    EXPECT_NE(datamodel::UnitValueList(units, 28).find("|245:hl/s"), std::string::npos);
    // No quantity, no list.
    EXPECT_EQ(datamodel::UnitValueList(units, 0), "");
    EXPECT_EQ(datamodel::UnitValueList(units, 252), "");
}

// A unit element with a list of its own in the dictionary, a coupled copy and a copy in another
// record that bears its member name.
datamodel::CatalogueBuilders UnitCatalogue() {
    return {[](framework::DTMContext& c) {
                framework::Parameters& p = *c.Parameters();
                const auto unit = datamodel::CreateDataElement(p, "Unit/Temperature",
                                                               Variant(uint8_t{32}), 2, -1);
                unit->SetIsUnit(true);
                unit->nBaseUnit = 35;
                unit->AddCoupledParameter("RangeA/TempUnitCopy");
                // No element has this name. Building the model and setting the language have to
                // pass over it without leaving an error message.
                unit->AddCoupledParameter("Missing/Copy");
                // Both are list controls. The first is reached through the coupling, the second
                // only through the member name Temperature that it shares with the unit element.
                for (const char* name : {"RangeA/TempUnitCopy", "RangeB/Temperature"}) {
                    datamodel::CreateDataElement(p, name, Variant(uint8_t{32}), 2, -1)
                        ->SetControlType(datamodel::pctList);
                }
                // The same member name on an edit field is a value, not a unit copy.
                datamodel::CreateDataElement(p, "Measured/Temperature", Variant(20.0F), 8, -1);
            },
            {}};
}

TEST(UnitValueListTest, UnitElementsAndTheirCopiesGetTheTablesList) {
    TempComponentFolder folder;
    folder.WriteIni("[TimeCritical]\nTrace=Off\n");
    // The dictionary offers two entries of its own for the unit; the four from the unit table have
    // to take their place.
    folder.WriteDictionary(R"xml(<DTMDictionary><Language id="9" name="English">
      <Section name="parameters">
        <Entry key="Unit/Temperature" label="Temperature unit" description="D"
               valueList="32:Â°C|35:K"/>
      </Section></Language></DTMDictionary>)xml");
    ModelContext m{UnitCatalogue()};
    // The model is built before the language is set, because the value lists are made from the
    // unit table and that exists only once the model is built. Locale 1033 = 1024 + 9 leads to the
    // dictionary's language 9.
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 1033);

    const std::string temperatures = "32:degC|33:degF|34:degR|35:K";
    EXPECT_EQ(m.Element("Unit/Temperature")->ValueList(), temperatures);
    EXPECT_EQ(m.Element("Unit/Temperature")->Label(), "Temperature unit");
    EXPECT_EQ(m.Element("RangeA/TempUnitCopy")->ValueList(), temperatures);
    EXPECT_EQ(m.Element("RangeB/Temperature")->ValueList(), temperatures);
    EXPECT_EQ(m.Element("Measured/Temperature")->ValueList(), "");
    // Code 33 is not in the dictionary's own list, so "degF" can only come from the unit table.
    EXPECT_EQ(m.Element("Unit/Temperature")->GetDisplayValue(Variant(33), *m.Context), "degF");
    EXPECT_TRUE(m.Context->ErrorMessages().empty());
}

TEST(UnitValueListTest, AModelWithoutUnitTableKeepsItsLists) {
    TempComponentFolder folder;
    folder.WriteIni("[TimeCritical]\nTrace=Off\n");
    folder.WriteDictionary(R"(<DTMDictionary><Language id="9" name="English"/></DTMDictionary>)");
    ModelContext m{UnitCatalogue()};
    ASSERT_TRUE(m.Context->Dictionary()->Load(*m.Context, "DTMDictionary"));
    const DataElementRef unit =
        datamodel::CreateDataElement(*m.Context->Parameters(), "U", Variant(uint8_t{32}), 2, -1);
    // Set up like the unit element of the catalogue, so its list would be replaced if a unit table
    // were there.
    unit->SetIsUnit(true);
    unit->nBaseUnit = 35;
    unit->SetValueList("32:C");
    datamodel::LoadAllElementTexts(*m.Context);  // the model is not built: no unit table yet
    EXPECT_EQ(unit->ValueList(), "32:C");
}

}  // namespace
}  // namespace datamodel_test
