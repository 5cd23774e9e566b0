#pragma once
// The data model as the framework drives it: creation, language, change notices and the
// HART coding of each transaction.

#include <string>

#include "framework/i_private_data_element.h"
#include "platform/variant.h"

namespace framework {

class DTMContext;
class HartTransaction;

class IPrivateDataModel : public virtual platform::Object {
  public:
    virtual std::string IPrivateDataModel_DTMName() const = 0;
    virtual std::string IPrivateDataModel_DTMVendor() const = 0;
    virtual std::string IPrivateDataModel_DTMVersion() const = 0;
    virtual double IPrivateDataModel_DTMDate() const = 0;  // OLE date
    virtual std::string IPrivateDataModel_DTMDescriptor() const = 0;
    virtual void IPrivateDataModel_CreateModel(DTMContext& context) = 0;
    virtual void IPrivateDataModel_SetLanguage(DTMContext& context, int32_t LanguageId) = 0;
    virtual void IPrivateDataModel_DataChanged(const DataElementPtr& pda, DTMContext& context) = 0;
    virtual void IPrivateDataModel_DataSetChanged(DTMContext& context) = 0;
    virtual bool IPrivateDataModel_BuildTransactionRequest(DTMContext& context,
                                                           HartTransaction& CommObj, bool bDownload,
                                                           const DataElementPtr& pda) = 0;
    virtual bool IPrivateDataModel_ReadTransactionResponse(DTMContext& context,
                                                           HartTransaction& CommObj, bool bDownload,
                                                           const DataElementPtr& pda) = 0;
    // A write request that ended without an answer the model could read: lost, damaged, not
    // the request's, or a report of a damaged request, which a line error may have made of
    // the answer to a request carried out (its element is marked with a communication error
    // next). The converter may or may not have carried it out.
    virtual void IPrivateDataModel_WriteAnswerLost(DTMContext& /*context*/,
                                                   const HartTransaction& /*CommObj*/) {}
    // A data exchange that stored device values (Parameters.DeviceUpdate True) has ended: its
    // completion was delivered, or it was stopped. The model settles what those values change
    // beyond the elements themselves once per exchange, not for every value.
    virtual void IPrivateDataModel_DeviceUpdateEnded(DTMContext& /*context*/) {}
};

}  // namespace framework
