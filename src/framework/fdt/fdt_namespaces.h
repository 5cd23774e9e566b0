/*
 * Holds the schema URIs that the document builders write into their xmlns attributes. XML compares
 * namespace names character by character, so a change of even one letter's case puts the elements
 * into a different namespace for whoever reads the document.
 */
#pragma once
// Namespace URIs of the FDT documents. Prefixes are conventions; the URI is what matters.

namespace fdt {

// The documentation, function list and information builders all bind this one to the fdt prefix.
inline constexpr const char* kFdtDataTypesNamespace = "x-schema:FDTDataTypesSchema.xml";
inline constexpr const char* kApplicationIdNamespace = "x-schema:FDTApplicationIdSchema.xml";
inline constexpr const char* kDtmInformationNamespace = "x-schema:DTMInformationSchema.xml";
inline constexpr const char* kDtmParameterNamespace = "x-schema:DTMParameterSchema.xml";
inline constexpr const char* kDtmFunctionsNamespace = "x-schema:DTMFunctionsSchema.xml";
inline constexpr const char* kDtmFunctionCallNamespace = "x-schema:DTMFunctionCallSchema.xml";
inline constexpr const char* kOperationPhaseNamespace = "x-schema:FDTOperationPhaseSchema.xml";
inline constexpr const char* kUserInformationNamespace = "x-schema:FDTUserInformationSchema.xml";
inline constexpr const char* kHartCommunicationNamespace =
    "x-schema:FDTHARTCommunicationSchema.xml";

}  // namespace fdt
