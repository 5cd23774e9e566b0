#include "datamodel/data_model.h"

#include <exception>
#include <utility>

#include "datamodel/text_services.h"
#include "dtm/common_services.h"
#include "dtm/trace.h"
#include "framework/communication_manager.h"
#include "framework/language_dictionary.h"
#include "platform/component_info.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace datamodel {

namespace {

constexpr int32_t kFirstUnitCode = 1;
constexpr int32_t kLastUnitCode = 255;

}  // namespace

double DateFromReleaseText(std::string_view text) {
    return platform::ParseDateText(text).value_or(0.0);
}

clsDataModel::clsDataModel(CatalogueBuilders builders) : m_Builders(std::move(builders)) {}

framework::HartUnits& clsDataModel::HartUnits() {
    if (!m_HartUnits) {
        platform::RaiseError(platform::vbErrObjectNotSet, "The data model has no unit table yet",
                             "clsDataModel");
    }
    return *m_HartUnits;
}

// --- Identity ----------------------------------------------------------------------------------

std::string clsDataModel::IPrivateDataModel_DTMName() const {
    return platform::App().Title;
}

std::string clsDataModel::IPrivateDataModel_DTMVendor() const {
    return platform::App().CompanyName;
}

std::string clsDataModel::IPrivateDataModel_DTMVersion() const {
    const platform::ComponentInfo& app = platform::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." +
           std::to_string(app.Revision);
}

double clsDataModel::IPrivateDataModel_DTMDate() const {
    return DateFromReleaseText(platform::App().ReleaseDate);
}

std::string clsDataModel::IPrivateDataModel_DTMDescriptor() const {
    return platform::App().FileDescription;
}

// --- Creation and language ---------------------------------------------------------------------

void clsDataModel::IPrivateDataModel_CreateModel(framework::DTMContext& context) {
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_CreateModel", "Begin", &context);
    framework::LanguageDictionary& dictionary = *context.Dictionary();
    if (!dictionary.Document()) dictionary.Load(context, kDictionaryName);

    // A second creation starts with a new table: units added to the old one are gone.
    m_HartUnits = std::make_shared<framework::HartUnits>();
    dtm::HartUnitsHook(*m_HartUnits);

    BuildDataModel(context, m_Builders);
    context.Parameters()->SetDataSetState(0);

    framework::CommunicationManager& communication = *context.CommunicationManager();
    communication.SetConfigValueA(1);
    communication.SetConfigValueB(2);
    communication.SetRetryCount(3);
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_CreateModel", "End", &context);
}

void clsDataModel::IPrivateDataModel_SetLanguage(framework::DTMContext& context,
                                                 int32_t LanguageId) {
    const int32_t lang = MakeLcid(PrimaryLangId(LanguageId), 0, 0);
    if (m_LanguageId != 0 && m_LanguageId == lang) return;

    dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", "Begin", &context);
    try {
        framework::LanguageDictionary& dictionary = *context.Dictionary();
        if (!dictionary.SelectLanguage(lang, false)) {
            // A dictionary without the language is no error: the texts then come from the
            // language it has selected.
            if (dictionary.Load(context, kDictionaryName)) dictionary.SelectLanguage(lang, false);
        }
        LoadUnitTexts(context);
        LoadAllElementTexts(context);
        m_LanguageId = lang;
    } catch (const std::exception& error) {
        // The dictionary and part of the texts may have switched already, so no language is
        // known to be complete: every next call, for any language, does the whole work again.
        m_LanguageId = 0;
        dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", error.what(), &context);
        context.ErrorMessage("Error setting LanguageId " + std::to_string(lang));
    }
    dtm::WriteTrace("clsDataModel-IPrivateDataModel_SetLanguage", "End", &context);
}

void clsDataModel::LoadUnitTexts(framework::DTMContext& context) {
    if (!m_HartUnits) return;  // no model yet: there are no unit texts to load
    const framework::LanguageDictionary& dictionary = *context.Dictionary();
    const platform::XmlNode units = dictionary.Section("units");
    for (int32_t code = kFirstUnitCode; code <= kLastUnitCode; ++code) {
        try {
            const std::string key = m_HartUnits->UnitKey(code);
            if (key.empty()) continue;
            const platform::Variant text = dictionary.Lookup(units, key, "text");
            if (text.IsString()) m_HartUnits->SetUnitText(code, text.StringRef());
        } catch (const std::exception&) {
            // This code keeps its text; the others are still loaded.
        }
    }
}

// --- Change notices (placeholders) ------------------------------------------------------------

void clsDataModel::EvaluateDataSetState(framework::Parameters& Parameters) {
    // PLACEHOLDER: the evaluation of needed elements and input errors comes with the change
    // handling; until then every data set counts as valid.
    Parameters.SetDataSetState(1);
}

void clsDataModel::IPrivateDataModel_DataChanged(const framework::DataElementPtr& /*pda*/,
                                                 framework::DTMContext& /*context*/) {
    // PLACEHOLDER: unit and coupling updates, the change dispatch, the data-set state and
    // "DataStatus" come with the change handling. m_DataChangedDepth belongs to it.
    (void)m_DataChangedDepth;
}

void clsDataModel::IPrivateDataModel_DataSetChanged(framework::DTMContext& context) {
    // PLACEHOLDER: the walk over all elements comes with the change handling.
    EvaluateDataSetState(*context.Parameters());
}

// --- HART coding (not built yet) ------------------------------------------------------------

bool clsDataModel::IPrivateDataModel_BuildTransactionRequest(
    framework::DTMContext& /*context*/, framework::HartTransaction& /*CommObj*/, bool /*bDownload*/,
    const framework::DataElementPtr& /*pda*/) {
    // Comes with the HART request building; until then no request is built.
    return false;
}

bool clsDataModel::IPrivateDataModel_ReadTransactionResponse(
    framework::DTMContext& /*context*/, framework::HartTransaction& /*CommObj*/, bool /*bDownload*/,
    const framework::DataElementPtr& /*pda*/) {
    // Comes with the HART response reading (which also uses m_BusyCount).
    (void)m_BusyCount;
    return false;
}

}  // namespace datamodel
