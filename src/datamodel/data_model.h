#pragma once
// clsDataModel: the data model of one DTM instance as the framework drives it through
// IPrivateDataModel (identity, creation, language, change notices, HART coding), and the owner
// of the instance's HART unit table, which data elements reach through IHartUnitsSource.
//
// The device parameter catalogue lies in a library above this one; its two builders are
// injected at construction (CatalogueBuilders, see model_building.h). The DTM object passes
// the real ones; a default-constructed model builds the standard elements only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "datamodel/hart_units_source.h"
#include "datamodel/model_building.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/i_private_data_model.h"
#include "framework/parameters.h"

namespace datamodel {

// The name under which the dictionary file is loaded (XMLData/DTMDictionary.xml).
inline constexpr const char* kDictionaryName = "DTMDictionary";

// The release date text of the component (year-month-day) as an OLE date; 0 when the text is
// no date.
double DateFromReleaseText(std::string_view text);

class clsDataModel final : public framework::IPrivateDataModel, public IHartUnitsSource {
  public:
    explicit clsDataModel(CatalogueBuilders builders = {});
    std::string ClassName() const override { return "clsDataModel"; }

    // PLACEHOLDER until the change handling is built: sets the container's data-set state to 1.
    void EvaluateDataSetState(framework::Parameters& Parameters);
    // True once SetLanguage has selected a language (a primary language other than 0).
    bool LanguageIsSet() const { return m_LanguageId != 0; }
    // The unit table; null until CreateModel has made it (clsDataModel.HartUnits).
    const std::shared_ptr<framework::HartUnits>& HartUnitsTable() const { return m_HartUnits; }
    // IHartUnitsSource: the same table; raises 91 before CreateModel.
    framework::HartUnits& HartUnits() override;

    // --- IPrivateDataModel: identity (the component's version information) --------------
    std::string IPrivateDataModel_DTMName() const override;
    std::string IPrivateDataModel_DTMVendor() const override;
    // Major, minor and revision joined by "." without padding.
    std::string IPrivateDataModel_DTMVersion() const override;
    // The release date as an OLE date; 0 when the release text is no date.
    double IPrivateDataModel_DTMDate() const override;
    std::string IPrivateDataModel_DTMDescriptor() const override;

    // --- IPrivateDataModel: creation and language ---------------------------------------
    // Loads the dictionary when none is loaded, makes a new unit table, builds the model
    // (BuildDataModel), sets the data-set state to 0 and the communication manager's settings
    // (1, 2 and 3 retries). Errors reach the caller; the steps done so far stay done.
    void IPrivateDataModel_CreateModel(framework::DTMContext& context) override;
    // Reduces LanguageId to its primary language; does nothing when that language is set
    // already. Otherwise selects it in the dictionary (loading the dictionary again when it
    // refuses), loads the unit texts and all element texts and records the language. A
    // failure is reported as "Error setting LanguageId <id>" through the context's error
    // report and forgets the language set before (the texts may be half switched), so the
    // next call, for this or any other language, does the whole work again.
    void IPrivateDataModel_SetLanguage(framework::DTMContext& context, int32_t LanguageId) override;

    // --- IPrivateDataModel: change notices ----------------------------------------------
    // PLACEHOLDER until the change handling is built: does nothing.
    void IPrivateDataModel_DataChanged(const framework::DataElementPtr& pda,
                                       framework::DTMContext& context) override;
    // PLACEHOLDER until the change handling is built: evaluates the data-set state only.
    void IPrivateDataModel_DataSetChanged(framework::DTMContext& context) override;

    // --- IPrivateDataModel: HART coding -------------------------------------------------
    // Not built yet (HART request building and response reading): both return False.
    bool IPrivateDataModel_BuildTransactionRequest(framework::DTMContext& context,
                                                   framework::HartTransaction& CommObj,
                                                   bool bDownload,
                                                   const framework::DataElementPtr& pda) override;
    bool IPrivateDataModel_ReadTransactionResponse(framework::DTMContext& context,
                                                   framework::HartTransaction& CommObj,
                                                   bool bDownload,
                                                   const framework::DataElementPtr& pda) override;

  private:
    // The texts of the unit codes 1 to 255 from the dictionary section "units"; a code without
    // key or entry, or whose look-up fails, keeps its text.
    void LoadUnitTexts(framework::DTMContext& context);

    CatalogueBuilders m_Builders;
    int32_t m_DataChangedDepth = 0;  // nested DataChanged calls (change handling)
    int32_t m_LanguageId = 0;        // primary language last selected; 0 none
    std::shared_ptr<framework::HartUnits> m_HartUnits;
    int32_t m_BusyCount = 0;  // busy answers repeated in a row (response reading)
};

using DataModelPtr = std::shared_ptr<clsDataModel>;

}  // namespace datamodel
