#pragma once
// Builds the DTM information document (IDtmInformation_GetInformation): the DTM's identity and
// the device types it supports.
//
//   <FDT xmlns="x-schema:DTMInformationSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
//     <DtmInfo>
//       <fdt:VersionInformation name="..." vendor="..." version="1.0.0" date="2026-12-12"/>
//       <DtmDeviceTypes>
//         <fdt:DtmDeviceType .../>  (each one as the DTM information file lists it)
//       </DtmDeviceTypes>
//     </DtmInfo>
//   </FDT>
// Identity: the data model's DTMName, DTMVendor, DTMVersion and DTMDate (the date left out
// when it is 0); without a data model the component's own information. Device types: the
// DtmDeviceType elements of "DTMInformation.xml" in the context's XML data folder, copied
// unchanged; none when the file does not load.

#include <string>

namespace framework {

class DTMContext;

class DtmInfoBuilder {
  public:
    std::string BuildXML(DTMContext& context) const;
};

}  // namespace framework
