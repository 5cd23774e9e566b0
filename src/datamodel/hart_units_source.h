#pragma once
// How a data element reaches the HART unit table of its data model. The framework hands the
// element only the DTM context; the context's data model (the later clsDataModel) offers its
// unit table by also implementing IHartUnitsSource. Elements use HartUnitsOf to find it.

#include <memory>

#include "framework/dtm_context.h"
#include "framework/hart_units.h"

namespace datamodel {

class IHartUnitsSource {
  public:
    virtual ~IHartUnitsSource() = default;
    // The model's unit table (clsDataModel.HartUnits).
    virtual framework::HartUnits& HartUnits() = 0;
    // The unit table a parameter document being imported names its units with: the table as it
    // was when the import began; nullptr outside an import.
    virtual const framework::HartUnits* DocumentUnits() const { return nullptr; }
    virtual void SetDocumentUnits(std::shared_ptr<const framework::HartUnits> /*units*/) {}
};

// The unit table of the context's data model; nullptr when the context has no data model or
// its model offers no unit table. Without a table an element shows unit codes as "#" and the
// code, finds no code for a unit text and converts no value between units.
framework::HartUnits* HartUnitsOf(const framework::DTMContext& context);

// The unit table of the parameter document being imported (IHartUnitsSource::DocumentUnits);
// nullptr outside an import.
const framework::HartUnits* DocumentUnitsOf(const framework::DTMContext& context);

// While it lives, the unit texts of a parameter document name the units they named when it was
// created: a user unit that the import renames keeps its old text there, so a value the
// document offers in that text still names its unit. Does nothing without a unit table.
class DocumentUnitsScope {
  public:
    explicit DocumentUnitsScope(const framework::DTMContext& context);
    ~DocumentUnitsScope();
    DocumentUnitsScope(const DocumentUnitsScope&) = delete;
    DocumentUnitsScope& operator=(const DocumentUnitsScope&) = delete;

  private:
    IHartUnitsSource* m_Source = nullptr;
};

}  // namespace datamodel
