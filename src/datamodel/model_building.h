#pragma once
// Model building: fills the parameter container of one DTM instance with its whole data model.
//
// The device parameter catalogue lies in a library above this one (it creates elements with
// the routines of this library), so BuildDataModel cannot call the catalogue builders itself.
// They are injected instead: clsDataModel receives a CatalogueBuilders at construction and
// hands it to BuildDataModel. The DTM object passes the real builders; empty functions build
// a model without catalogue (tests and benchmarks use that or a small fake catalogue).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "framework/dtm_context.h"
#include "framework/hart_units.h"

namespace datamodel {

struct CatalogueBuilders {
    std::function<void(framework::DTMContext&)> BuildParameterCatalog1;
    std::function<void(framework::DTMContext&)> BuildParameterCatalog2;
};

// Clears the container, adds the extra units to the model's unit table (HartUnitsOf; a model
// without one raises 91), creates the standard and DTM-setting elements, runs the two
// catalogue builders that are set and last refills the DTM state's unit collection
// (FillUnitCollection). Traps no error: a failing step ends the build and reaches the caller.
void BuildDataModel(framework::DTMContext& context, const CatalogueBuilders& builders);

// The eleven units of the converter that the common HART table lacks or defines otherwise
// (mg, ml, S/m, ms, A, SG and the starting definitions of the five user-defined units).
void AddExtraHartUnits(framework::HartUnits& units);

// The DTM state elements, the HART universal and common-practice command elements, the tag and
// identification records and the calibration elements, in their fixed order; the DTM-setting
// elements (CreateDtmSettingElements) come right after "OptParList".
void CreateStandardElements(framework::DTMContext& context);

// "IsMethodRunning", "VersionNr", "DeviceBusyRetries" and "UsedStyleGuide" from the INI file
// Resources\DTM.ini, then the trace-file size check.
void CreateDtmSettingElements(framework::DTMContext& context);

// The size limit of the trace file in bytes from the text of [TimeCritical]
// "TraceFileSizeInMB": whole megabytes of 1,000,000 bytes, at most 1000; a missing or
// non-numeric text counts as 0.
int64_t TraceFileLimitBytes(std::string_view sizeInMB);
// Deletes traceFile when it is larger than the configured limit; every error is ignored.
void CheckTraceFileSize(const std::filesystem::path& iniFile,
                        const std::filesystem::path& traceFile);

// Empties the DTM state's unit collection and adds every element of the container whose
// IsUnit is True, in container order. A context without DTMState raises 91.
void FillUnitCollection(framework::DTMContext& context);

}  // namespace datamodel
