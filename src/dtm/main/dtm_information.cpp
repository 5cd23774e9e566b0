#include "dtm/main/dtm_information.h"

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/run_end_view.h"
#include "datamodel/text_services.h"
#include "dtm/common_services.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/error_report.h"
#include "dtm/main/whole_data_set.h"
#include "dtm/trace.h"
#include "framework/dtm_context.h"
#include "framework/dtm_info_builder.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/i_private_functions.h"
#include "framework/language_dictionary.h"
#include "framework/parameter_xml.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "framework/xml_helpers.h"
#include "platform/code_page.h"
#include "platform/guid.h"
#include "platform/vb_error.h"
#include "platform/xml.h"
#include "rules/unit_rules.h"

namespace dtm {

namespace {

void InterfaceLine(IMonitorSink* monitor, const std::string& member) {
    if (monitor) monitor->MessageLine(member + "()", kMonitorInterfaceColor, true);
}

void Trace(framework::DTMContext& context, const std::string& member,
           const std::string& message = {}) {
    WriteTrace("DTMMain-" + member, message, &context);
}

// What a parameter document's own variables give the user units: their texts, by unit code,
// and the factors that define them. A variable names the text or factor element as the import
// matches it: by its path or the path's end. A factor that is no usable number defines nothing.
struct DocumentUserUnits {
    std::map<int32_t, std::string> Texts;
    std::vector<datamodel::DocumentUserUnit> Defined;
};

DocumentUserUnits UserUnitsOf(const std::string& FdtXmlDocument) {
    DocumentUserUnits units;
    const auto doc = framework::XMLHelpers::createDocFromXML(FdtXmlDocument);
    if (!doc) return units;
    const auto names = [](std::string_view path, const std::string& name) {
        return path == name || path.ends_with("/" + name);
    };
    for (const auto& variable :
         framework::XMLHelpers::FindElements(doc->DocumentElement(), "DtmVariable")) {
        const std::string name = variable.GetAttribute("name").value_or("");
        if (name.empty()) continue;
        for (const rules::UserUnit& unit : rules::UserUnits()) {
            const bool text = names(unit.TextElement, name);
            if (!text && !names(unit.FactorElement, name)) continue;
            const platform::XmlNode value = framework::XMLHelpers::FindChild(variable, "Value");
            const platform::XmlNode display =
                value ? framework::XMLHelpers::FindChild(value, "Display") : platform::XmlNode();
            const auto shown = display ? display.GetAttribute("string") : std::nullopt;
            if (!shown) continue;
            if (text) {
                units.Texts[unit.Code] =
                    std::string(platform::TextBeforePadding(platform::TextOfXmlCharacters(*shown)));
                continue;
            }
            // "2[]": the number and the factor's empty unit.
            std::string number = *shown;
            if (const size_t open = number.rfind('[');
                open != std::string::npos && number.ends_with("]")) {
                number.resize(open);
            }
            std::erase_if(units.Defined, [&unit](const datamodel::DocumentUserUnit& defined) {
                return defined.Code == unit.Code;
            });
            // A Single, as the factor's element holds it and the unit table is given it.
            if (!datamodel::IsPlainNumberText(number)) continue;
            const auto factor = static_cast<float>(platform::Val(number));
            if (!datamodel::IsUsableUnitFactor(factor)) continue;
            units.Defined.push_back(
                {unit.Code, static_cast<double>(factor), std::string(unit.HelpKey)});
        }
    }
    return units;
}

framework::Parameters& RequireParameters(framework::DTMContext& context) {
    if (!context.Parameters()) {
        platform::RaiseError(platform::vbErrObjectNotSet, "The parameter container is not set");
    }
    return *context.Parameters();
}

void ValidateOpenPages(framework::DTMContext& context) {
    if (context.GUIManager()) context.GUIManager()->ValidateParameters();
}

int32_t UserLevel(const framework::DTMContext& context) {
    return context.UserAccess() ? context.UserAccess()->UserLevel() : framework::kUserLevelObserver;
}

// Runs one step of the parameter import; an error is traced and the next step still runs.
template <class F>
void GuardedStep(framework::DTMContext& context, const char* member, F&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Trace(context, member, ErrorReport(error));
    }
}

// Until a dictionary language is selected: loads the dictionary and selects the frame's
// language, or failing that its primary language.
void EnsureDictionaryLanguage(framework::DTMContext& context) {
    framework::LanguageDictionary* dictionary = context.Dictionary().get();
    if (!dictionary || dictionary->CurrentLanguageNode()) return;
    dictionary->Load(context, "DTMDictionary");
    const int32_t languageId = context.GUIManager() ? context.GUIManager()->LanguageId() : 0;
    if (!dictionary->SelectLanguage(languageId, true)) {
        dictionary->SelectLanguage(datamodel::MakeLcid(datamodel::PrimaryLangId(languageId), 0, 0),
                                   true);
    }
}

}  // namespace

std::string GetDtmInformation(framework::DTMContext& DTMContext, IMonitorSink* monitor) {
    static const std::string member = "IDtmInformation_GetInformation";
    std::string result;
    try {
        EnsureDictionaryLanguage(DTMContext);
        result = framework::DtmInfoBuilder().BuildXML(DTMContext);
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result.clear();
    }
    Trace(DTMContext, member);
    InterfaceLine(monitor, member);
    return result;
}

std::string GetDtmParameters(framework::DTMContext& DTMContext, const std::string& parameterPath,
                             IMonitorSink* monitor) {
    static const std::string member = "IDtmParameter_GetParameters";
    InterfaceLine(monitor, member);
    std::string result;
    try {
        ValidateOpenPages(DTMContext);
        // What leaves the project is what it would keep if every open run ended now.
        const datamodel::RunEndView end(DTMContext);
        result = framework::ParameterXml().GetParameters(DTMContext, parameterPath,
                                                         framework::ParameterXml::kValuesOnly);
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result.clear();
    }
    Trace(DTMContext, member);
    return result;
}

bool SetDtmParameters(framework::DTMContext& DTMContext, const std::string& parameterPath,
                      const std::string& FdtXmlDocument, IMonitorSink* monitor) {
    static const std::string member = "IDtmParameter_SetParameters";
    InterfaceLine(monitor, member);
    bool result = false;
    try {
        // An observer may not write: the lock is not even asked, so none can be left behind.
        if (UserLevel(DTMContext) != 0) {
            framework::Parameters& parameters = RequireParameters(DTMContext);
            if (parameters.LockDataSet()) {
                parameters.BeginUpdate();
                GuardedStep(DTMContext, member.c_str(), [&] {
                    // Before a data set exists (no InitNew, no load) nothing can be taken.
                    if (!parameters.ModelCreated()) {
                        Trace(DTMContext, member, "No data set");
                        return;
                    }
                    // The document's unit texts name the units they named before the import,
                    // whatever user unit it renames, and a user unit by the text the document
                    // gives it, wherever the document gives it; a user unit is as the
                    // document's factor defines it.
                    DocumentUserUnits userUnits = UserUnitsOf(FdtXmlDocument);
                    const datamodel::DocumentUnitsScope documentUnits(
                        DTMContext, std::move(userUnits.Texts), userUnits.Defined);
                    std::vector<std::string> refused;
                    result = framework::ParameterXml().SetParameters(
                        FdtXmlDocument, DTMContext, parameterPath,
                        framework::ParameterXml::kValuesOnly, &refused);
                    if (!refused.empty()) {
                        std::string line = "Values not taken:";
                        for (const std::string& path : refused) line += " " + path;
                        Trace(DTMContext, member, line);
                    }
                });
                // The imported values replaced part of the data set: the rules run over the
                // whole set before the user interfaces are told.
                GuardedStep(DTMContext, member.c_str(), [&] { ProcessWholeDataSet(DTMContext); });
                GuardedStep(DTMContext, member.c_str(), [&] { parameters.EndUpdate(); });
                GuardedStep(DTMContext, member.c_str(), [&] {
                    if (DTMContext.Container()) {
                        DTMContext.Container()->IFdtContainer_SaveRequest(DTMContext.SystemTag());
                    }
                });
                GuardedStep(DTMContext, member.c_str(), [&] { parameters.UnlockDataSet(); });
            }
        }
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result = false;
    }
    Trace(DTMContext, member);
    return result;
}

std::string GetDtmDocumentation(framework::DTMContext& DTMContext,
                                framework::IPrivateFunctions& FunctionMan,
                                const std::string& functionCall, IMonitorSink* monitor) {
    static const std::string member = "IDtmDocumentation_GetDocumentation";
    std::string result;
    try {
        ValidateOpenPages(DTMContext);
        InterfaceLine(monitor, member);
        if (UserLevel(DTMContext) != 0) {
            framework::FunctionCall call;
            if (call.ParseXML(functionCall)) {
                // The documentation shows what the project would keep if every open run ended
                // now, as the export does: a mark a run sets itself keeps no row out.
                const datamodel::RunEndView end(DTMContext);
                result = FunctionMan.IPrivateFunctions_GetDocumentation(DTMContext, call);
            }
        }
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result.clear();
    }
    Trace(DTMContext, member);
    return result;
}

std::string GetActiveXProgId(framework::DTMContext& DTMContext,
                             framework::IPrivateFunctions& FunctionMan,
                             const std::string& functionCall, IMonitorSink* monitor) {
    static const std::string member = "IDtmActiveXInformation_GetActiveXProgId";
    InterfaceLine(monitor, member);
    std::string result;
    try {
        framework::FunctionCall call;
        if (call.ParseXML(functionCall)) {
            result = FunctionMan.IPrivateFunctions_GetActiveXProgId(DTMContext, call);
        }
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result.clear();
    }
    Trace(DTMContext, member);
    return result;
}

std::string GetActiveXGuid(framework::DTMContext& DTMContext,
                           framework::IPrivateFunctions& FunctionMan,
                           const std::string& functionCall, IMonitorSink* monitor) {
    static const std::string member = "IDtmActiveXInformation_GetActiveXGuid";
    InterfaceLine(monitor, member);
    std::string result;
    try {
        const std::string progId = GetActiveXProgId(DTMContext, FunctionMan, functionCall, monitor);
        platform::Guid clsid;
        if (!progId.empty() && GetCLSIDFromProgID(progId, clsid)) {
            for (char c : platform::GuidToString(clsid)) {
                if (c != '{' && c != '}') result += c;
            }
        }
    } catch (const std::exception& error) {
        Trace(DTMContext, member, ErrorReport(error));
        result.clear();
    }
    Trace(DTMContext, member);
    return result;
}

}  // namespace dtm
