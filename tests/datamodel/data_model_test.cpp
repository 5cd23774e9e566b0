/*
 * Exercises a data model's language switching, its trace output and the identity data it reports.
 * The fixture writes an ini file and a dictionary to a temporary folder, creates a model of two
 * elements, and the tests then call IPrivateDataModel_SetLanguage. They read the effect from
 * labels, unit texts, the LanguageIsSet flag and the context's error messages. The ids are Windows
 * language ids whose low ten bits, the primary language, pick the dictionary's language: 1031 is
 * 1024 + 7, so German.
 */
#include "datamodel/data_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "datamodel/element_creation.h"
#include "model_test_support.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"

namespace datamodel_test {
namespace {

using platform::Variant;

// English and German texts; Spanish lacks the required label of "Flow".
constexpr const char* kDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys"><Entry key="error_codes" text="1:Undefined"/></Section>
    <Section name="parameters">
      <Entry key="Flow" label="Flow" description="Flow rate"/>
      <Entry key="ServicePassword" label="Password" description="Service password"/>
    </Section>
    <Section name="units"><Entry key="kilograms" text="kg (en)"/></Section>
  </Language>
  <Language id="7" name="German">
    <Section name="keys"><Entry key="error_codes" text="1:Undefiniert"/></Section>
    <Section name="parameters">
      <Entry key="Flow" label="Durchfluss" description="Durchflussrate"/>
    </Section>
    <Section name="units"><Entry key="kilograms" text="Kilogramm"/></Section>
  </Language>
  <Language id="10" name="Spanish">
    <Section name="parameters"><Entry key="Flow" description="Caudal"/></Section>
  </Language>
</DTMDictionary>)xml";

// Codes looked up through UnitText. Only 61 finds a text in the dictionary, under the key
// "kilograms"; the other two show what happens to a unit the dictionary does not cover.
constexpr uint8_t kKilogram = 61;
constexpr uint8_t kKilogramPerSecond = 73;
constexpr uint8_t kMilligram = 240;

// A catalogue of two elements: "Flow" and the secret "ServicePassword".
datamodel::CatalogueBuilders SmallCatalogue() {
    // The builder runs against the context's parameter container when the model is created. Length
    // -1 leaves the length to the type's default, while the password gets exactly the four
    // characters of its value.
    return {[](framework::DTMContext& c) {
                datamodel::CreateDataElement(*c.Parameters(), "Flow", Variant(1.5F), 8, -1);
                datamodel::CreateDataElement(*c.Parameters(), "ServicePassword", Variant("4711"),
                                             14, 4);
            },
            {}};
}

class DataModelLanguageTest : public ::testing::Test {
  protected:
    // Folder and M already exist when this body runs, but both files must be written before
    // CreateModel. The language is left unset so that each test makes the first SetLanguage call
    // itself.
    DataModelLanguageTest() {
        Folder.WriteIni("[TimeCritical]\nTrace=Off\n");
        Folder.WriteDictionary(kDictionary);
        M.Model->IPrivateDataModel_CreateModel(*M.Context);
    }

    void SetLanguage(int32_t id) { M.Model->IPrivateDataModel_SetLanguage(*M.Context, id); }
    std::string FlowLabel() const { return M.Element("Flow")->Label(); }
    std::string UnitText(int32_t code) const { return M.Model->HartUnitsTable()->UnitText(code); }
    // The messages add up over a test: a second failure is expected at index 1, behind the first.
    const std::vector<std::string>& Errors() const { return M.Context->ErrorMessages(); }

    // Declared before M, so the folder is constructed first and destroyed only after the model
    // that works with its files.
    TempComponentFolder Folder;
    ModelContext M{SmallCatalogue()};
};

TEST_F(DataModelLanguageTest, LoadsUnitAndElementTextsOfTheLanguage) {
    // Creating the model does not choose a language by itself.
    EXPECT_FALSE(M.Model->LanguageIsSet());

    SetLanguage(1031);
    EXPECT_TRUE(M.Model->LanguageIsSet());
    EXPECT_EQ(FlowLabel(), "Durchfluss");
    EXPECT_EQ(M.Element("Flow")->CmdErrList(), "1:Undefiniert");
    EXPECT_EQ(UnitText(kKilogram), "Kilogramm");
    EXPECT_EQ(UnitText(kKilogramPerSecond), "kg/s");  // key without entry: text kept
    EXPECT_EQ(UnitText(kMilligram), "mg");            // own unit without key: text kept

    // Switches the existing model from primary language 7 to 9 (1033 is 1024 + 9) without creating
    // it again.
    SetLanguage(1033);
    EXPECT_EQ(FlowLabel(), "Flow");
    EXPECT_EQ(UnitText(kKilogram), "kg (en)");
    // The German list from the first call stays, although the English section has an error_codes
    // text of its own.
    EXPECT_EQ(M.Element("Flow")->CmdErrList(), "1:Undefiniert");  // an entry gives none: kept
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataModelLanguageTest, SamePrimaryLanguageAgainDoesNothing) {
    SetLanguage(1031);
    // A marker that the dictionary does not contain: loading German again would replace it with
    // "Durchfluss".
    M.Element("Flow")->SetLabel("changed");
    // All three ids have primary language 7: 2055 is 2048 + 7 and 1031 is 1024 + 7. Comparing
    // whole ids instead would treat 2055 and 7 as new languages and reload the texts.
    for (int32_t id : {2055, 7, 1031}) {
        SCOPED_TRACE(id);
        SetLanguage(id);
        EXPECT_EQ(FlowLabel(), "changed");
    }
}

TEST_F(DataModelLanguageTest, PrimaryLanguageZeroReloadsEveryTime) {
    // 0 and 1024 both have primary language 0. The value comes up in three calls running, and each
    // one must overwrite the marker, unlike a repeated German id.
    for (int32_t id : {0, 1024, 0}) {
        SCOPED_TRACE(id);
        M.Element("Flow")->SetLabel("changed");
        SetLanguage(id);
        // No language 0: the texts come from the dictionary's first language.
        EXPECT_EQ(FlowLabel(), "Flow");
        // Primary language 0 leaves the model in the state of "no language set", even though texts
        // were loaded.
        EXPECT_FALSE(M.Model->LanguageIsSet());
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(DataModelLanguageTest, LanguageMissingInTheDictionaryIsNoError) {
    SetLanguage(1031);
    // 1036 is 1024 + 12, and the dictionary has no language 12.
    SetLanguage(1036);  // French: the dictionary keeps German
    EXPECT_TRUE(Errors().empty());
    // The request counts as done although no French text was found, so the flag stays set while
    // the label remains German.
    EXPECT_TRUE(M.Model->LanguageIsSet());
    EXPECT_EQ(FlowLabel(), "Durchfluss");

    SetLanguage(1033);
    EXPECT_EQ(FlowLabel(), "Flow");
}

TEST_F(DataModelLanguageTest, FailureIsReportedAndTheNextCallDoesTheWorkAgain) {
    SetLanguage(1033);
    // The marker shows whether the failing call touches the label, and later whether English is
    // really loaded again.
    M.Element("Flow")->SetLabel("changed");

    // 3082 is 3072 + 10. The message names the reduced id 10, not the 3082 that was passed.
    SetLanguage(3082);  // Spanish, primary language 10: "Flow" has no label
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "Error setting LanguageId 10");
    // A failure clears the flag, so English no longer counts as set. That is why the last call of
    // this test has to load it again.
    EXPECT_FALSE(M.Model->LanguageIsSet());
    EXPECT_EQ(FlowLabel(), "changed");

    SetLanguage(10);  // the same language is tried again
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "Error setting LanguageId 10");

    // The language set before the failure is loaded again, not skipped as already set.
    SetLanguage(1033);
    // Still two messages: the successful call adds none and does not clear the old ones.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_TRUE(M.Model->LanguageIsSet());
    EXPECT_EQ(FlowLabel(), "Flow");
}

// CreateModel is not called here, so there is neither a units table nor an element to receive
// texts. SetLanguage must cope with the null table and still record the language.
TEST(DataModelLanguageBeforeCreation, SetLanguageWithoutModelLoadsNothingAndFailsNothing) {
    TempComponentFolder folder;
    folder.WriteIni("[TimeCritical]\nTrace=Off\n");
    folder.WriteDictionary(kDictionary);
    ModelContext m;
    EXPECT_EQ(m.Model->HartUnitsTable(), nullptr);

    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 1031);
    EXPECT_TRUE(m.Context->ErrorMessages().empty());
    EXPECT_TRUE(m.Model->LanguageIsSet());
}

TEST(DataModelTraceTest, TracesOfCreationAndLanguageNeverCarryThePassword) {
    TempComponentFolder folder;
    folder.WriteIni("[TimeCritical]\nTrace=ExternalFile\n");
    folder.WriteDictionary(kDictionary);
    ModelContext m(SmallCatalogue());
    m.Model->IPrivateDataModel_CreateModel(*m.Context);
    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 1033);
    // The failure path writes a trace of its own, so it has to be covered as well as the two
    // successful calls.
    m.Model->IPrivateDataModel_SetLanguage(*m.Context, 10);  // fails, traced with its reason

    // Read while the model is still alive, so the trace lines must have reached the file by now
    // and not only when the model is destroyed.
    std::ifstream file(folder.Path() / "TraceInfoFile.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // Proves that tracing was active. With a missing or empty file the password check below would
    // pass without testing anything.
    EXPECT_NE(text.str().find("clsDataModel-IPrivateDataModel_SetLanguage: End"),
              std::string::npos);
    EXPECT_EQ(text.str().find("4711"), std::string::npos);
}

// --- Identity ------------------------------------------------------------------------------------

TEST(DataModelIdentityTest, ReportsTheComponentsVersionInformation) {
    // A model that was only constructed is enough; the identity does not depend on CreateModel.
    const datamodel::clsDataModel model;
    const platform::ComponentInfo& app = platform::App();
    EXPECT_EQ(model.IPrivateDataModel_DTMName(), app.Title);
    EXPECT_EQ(model.IPrivateDataModel_DTMVendor(), app.CompanyName);
    EXPECT_EQ(model.IPrivateDataModel_DTMDescriptor(), app.FileDescription);
    // Three parts joined by dots: Major 2, Minor 5 and Revision 13 would give "2.5.13".
    EXPECT_EQ(model.IPrivateDataModel_DTMVersion(), std::to_string(app.Major) + "." +
                                                        std::to_string(app.Minor) + "." +
                                                        std::to_string(app.Revision));
    EXPECT_EQ(model.IPrivateDataModel_DTMDate(), datamodel::DateFromReleaseText(app.ReleaseDate));
    // Zero stands for a text that is no date. Without this check an unreadable release date would
    // pass the comparison above as 0 == 0.
    EXPECT_NE(model.IPrivateDataModel_DTMDate(), 0.0);
}

TEST(DataModelIdentityTest, ReleaseDateTextBecomesADateOrZero) {
    struct Row {
        const char* Text;
        double Expected;
    };
    // Month and day may have one digit, as in "2003-2-5". Month 13 and 30 February give 0; they do
    // not roll over to a later date such as 2 March.
    const Row rows[] = {
        {"2026-12-12", platform::DateSerialTime(2026, 12, 12)},
        {"2003-2-5", platform::DateSerialTime(2003, 2, 5)},
        {"", 0},
        {"not a date", 0},
        {"2026-13-01", 0},
        {"2026-02-30", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(datamodel::DateFromReleaseText(row.Text), row.Expected);
    }
}

}  // namespace
}  // namespace datamodel_test
