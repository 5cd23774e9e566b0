#pragma once
// Builds the FDT function list (IDtm_GetFunctions) from a dictionary section.
//
// Every entry of the section whose key is "func_" followed by a whole number is one function,
// in section order; other entries ("func_doc") are not functions. Attributes read from an entry:
//   label          the function's label (Function entries)
//   name           the language-independent name that EnableFunction / DisableFunction use
//                  (compared without regard to case); without it the label serves
//   applicationId  an FDT application-id token: the function is a StandardFunction of that
//                  application; without it a Function
//   printable      "1"/"true" or "0"/"false": Function default not printable, StandardFunction
//                  default printable
//   enabled        "0"/"false" lists the function disabled unless EnableFunction names it
// Document:
//   <FDT xmlns="x-schema:DTMFunctionsSchema.xml" xmlns:fdt="..." xmlns:appId="...">
//     <Functions>
//       <StandardFunction functionId="10" printableStandardFunction="1">
//         <appId:ApplicationId applicationId="fdtOfflineParameterize"/>
//         <Status enabled="1"/>
//       </StandardFunction>
//       <Function functionId="40" label="Trend" printable="0"><Status enabled="0"/></Function>
//     </Functions>
//   </FDT>

#include <cstdint>
#include <string>
#include <vector>

namespace framework {

class DTMContext;

class DtmFunctionsBuilder {
  public:
    // Lists every function of that name enabled. The last call for a name decides.
    void EnableFunction(const std::string& name);
    // Lists every function of that name disabled (Status enabled="0"); with hidden not 0 the
    // functions are left out of the list altogether. reserved is accepted and not used.
    void DisableFunction(const std::string& name, int32_t hidden = 0, int32_t reserved = 0);

    // The function list of the dictionary section sectionName in the current language; an
    // empty Functions element when the context has no dictionary or the section is missing.
    std::string BuildXML(DTMContext& context, const std::string& sectionName) const;

  private:
    enum class State { Enabled, Disabled, Hidden };
    struct Override {
        std::string Name;
        State Value;
    };
    void SetState(const std::string& name, State state);
    const Override* FindOverride(const std::string& name) const;

    std::vector<Override> m_Overrides;
};

}  // namespace framework
