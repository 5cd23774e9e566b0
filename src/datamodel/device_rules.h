#pragma once
// IDeviceRules: the device rules as the data model and the DTM object call them. The rules
// library (dependency rules and order-code mapping) lies above the data model and implements
// this interface; the DTM object hands its implementation to clsDataModel (constructor or
// SetDeviceRules). Until then the model uses NoDeviceRules.
//
// Rules announce every element they change with Parameters::DataChanged (the element and an
// empty text), which runs the model's change handling and the change dispatch again one level
// deeper; they receive the nesting depth to stop echoes. None of them traps an error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"

namespace framework {
class HartUnits;
class Parameters;
}  // namespace framework

namespace datamodel {

// A value list the rules select for an element by the values of others: its index as those
// values select it, and the elements whose values it follows.
struct ListFollowingValues {
    DataElementRef Element;
    int32_t Index = 0;
    std::vector<DataElementRef> Follows;
};

// A use the rules give an element by the values of others: the use those values decide, and the
// elements whose values it follows.
struct UseFollowingValues {
    DataElementRef Element;
    bool Valid = true;
    std::vector<DataElementRef> Follows;
};

class IDeviceRules {
  public:
    virtual ~IDeviceRules() = default;

    // The device's dependency rules chosen by the changed element's name (value lists,
    // variant records, user-defined units, access level and the like); some act only at
    // Depth 1. Called by the change dispatch for every change, at every depth.
    virtual void EvaluateParamDependencies(const DataElementRef& Element,
                                           framework::DTMContext& DTMContext, int32_t Depth) = 0;
    // When Element is one of a pair of twin elements and its TransientValue differs from its
    // twin's, the twin takes the value and is announced. Depth is not used. Called by the
    // change dispatch right after EvaluateParamDependencies.
    virtual void SyncTwinParameters(const DataElementRef& Element,
                                    framework::DTMContext& DTMContext, int32_t Depth) = 0;
    // Runs again the rules that read Element and saw another value, unit, list or use than it
    // holds now. Called by the change dispatch after the element's own rules.
    virtual void FollowReaders(const DataElementRef& /*Element*/,
                               framework::DTMContext& /*DTMContext*/, int32_t /*Depth*/) {}
    // Selects on the hardware element of each terminal A to D the value list that its
    // detected-hardware element names. Called after the user role was applied and when a
    // parameter link lays out a default-value menu item.
    virtual void SelectHardwareValueLists(framework::DTMContext& DTMContext) = 0;
    // The value lists the rules select by the values of other elements, with the index the
    // data set's values select now, computed as the rules select them; selects nothing, stores
    // nothing. A view laying other values (RunEndView) selects these for the values it lays.
    // Rules without such lists name none.
    virtual std::vector<ListFollowingValues> ListsFollowingValues(
        const framework::Parameters& /*Params*/) const {
        return {};
    }
    // The uses the rules give by the values of other elements, as the data set's values decide
    // them now; sets nothing. A view laying other values (RunEndView) gives these the use the
    // values it lays decide. Rules without such uses name none.
    virtual std::vector<UseFollowingValues> UsesFollowingValues(
        const framework::Parameters& /*Params*/) const {
        return {};
    }
    // True when the order code just read from the device fits the data set's (both 10
    // characters and characters 8 to 10 compatible) or the user accepts the misfit. Called at
    // the end of the order-code read before a download.
    virtual bool CheckCNumbersFit(framework::DTMContext& DTMContext) = 0;
    // The path of the factor element that defines the user unit UnitCode, "" for a code that
    // is no user unit. A write request is not built while a value it converts through that
    // unit relies on a factor the project holds no valid value for (BuildTransactionRequest).
    // Rules without user units know none.
    virtual std::string UserUnitFactor(int32_t /*UnitCode*/) const { return {}; }
    // Another unit of the same quantity that the values held in the user unit pass through
    // when the unit is redefined (CarryOverDefinition); 0 for none.
    virtual int32_t UserUnitPassage(int32_t /*UnitCode*/) const { return 0; }
    // Puts every user unit into `units` as the data set defines it (the table a load of the
    // set builds); converts no value. Rules without user units define none.
    virtual void DefineUserUnits(const framework::Parameters& /*Params*/,
                                 framework::HartUnits& /*units*/) const {}
    // The paths of the settings that decide which values the element at `path` may hold (the
    // rules reset it when a user's door stores one of them): a refusal of a value kept outside
    // its list names them. Rules without such resets name none.
    virtual std::vector<std::string> SettingsDeciding(std::string_view /*path*/) const {
        return {};
    }
    // Of those, the ones that decide now whether the element may hold list code `code`, judged
    // from the data set's values: the fewest whose change would let its list offer the code. All
    // of SettingsDeciding where that cannot be told (no code given).
    virtual std::vector<std::string> SettingsDecidingNow(const framework::Parameters& /*Params*/,
                                                         std::string_view path,
                                                         std::optional<int32_t> /*code*/) const {
        return SettingsDeciding(path);
    }
    // Whether the configuration cannot hold `value` in `element` although its value list offers
    // it: a value kept so is marked with the input error &H4000 as one outside its list, and
    // the mark stays while this holds. Rules without such values know none.
    virtual bool ConfigurationRefuses(const framework::Parameters& /*Params*/,
                                      const clsDataElement& /*element*/,
                                      const platform::Variant& /*value*/) const {
        return false;
    }
};

// The rules of a model without rules library: no rule changes anything, and every data set
// counts as fitting the device (the order-code comparison comes with the rules library).
class NoDeviceRules final : public IDeviceRules {
  public:
    void EvaluateParamDependencies(const DataElementRef&, framework::DTMContext&,
                                   int32_t) override {}
    void SyncTwinParameters(const DataElementRef&, framework::DTMContext&, int32_t) override {}
    void SelectHardwareValueLists(framework::DTMContext&) override {}
    bool CheckCNumbersFit(framework::DTMContext&) override { return true; }
};

}  // namespace datamodel
