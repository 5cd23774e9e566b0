#pragma once
// How a data element reaches the HART unit table of its data model. The framework hands the
// element only the DTM context; the context's data model (the later clsDataModel) offers its
// unit table by also implementing IHartUnitsSource. Elements use HartUnitsOf to find it.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/dtm_context.h"
#include "framework/hart_units.h"

namespace framework {
class Parameters;
}

namespace datamodel {

class clsDataElement;

// The unit elements of a parameter container (clsDataElement::IsUnit), in container order: what
// the user units' definition looks through (the unit elements that can name a user unit, the
// values held in it) in place of every element of the container. Built at the first question
// after the model and again only after the container's membership changed
// (framework::Parameters::MembershipRevision): an element is made a unit as it is added (the
// catalogue's elements and a run's temporary ones are), before any rule asks.
class UnitElementIndex {
  public:
    // The unit elements of parameters (each still a unit: the caller's test of IsUnit stays).
    std::vector<std::shared_ptr<clsDataElement>> Of(const framework::Parameters& parameters);

  private:
    const framework::Parameters* m_Parameters = nullptr;
    uint64_t m_Revision = 0;
    std::vector<std::weak_ptr<clsDataElement>> m_Units;
};

// The units a parameter document being imported names.
struct ImportedDocumentUnits {
    // The unit table as it was when the import began.
    framework::HartUnits Then;
    // The texts the document's own variables give user units, by unit code: the document names
    // a user unit it renames by the new text too, also before the text's variable.
    std::map<int32_t, std::string> Renamed;
    // The unit table as the document defines it: Then, with each user unit whose factor the
    // document's own variables give defined by that factor. A value the import does not take
    // is weighed in the unit as the document defines it, also before the factor's variable.
    framework::HartUnits Defined;
    std::set<int32_t> DefinedUserUnits;
};

// A user unit as a parameter document's own variables define it: its factor and the help key
// that names its quantity (framework::HartUnits::AddUnit).
struct DocumentUserUnit {
    int32_t Code;
    double Factor;
    std::string HelpKey;
};

class IHartUnitsSource {
  public:
    virtual ~IHartUnitsSource() = default;
    // The model's unit table (clsDataModel.HartUnits).
    virtual framework::HartUnits& HartUnits() = 0;
    // The units a parameter document being imported names; nullptr outside an import.
    virtual const ImportedDocumentUnits* DocumentUnits() const { return nullptr; }
    virtual void SetDocumentUnits(std::shared_ptr<const ImportedDocumentUnits> /*units*/) {}
    // The index of the model's unit elements; nullptr where the source keeps none.
    virtual UnitElementIndex* UnitElements() { return nullptr; }
};

// The unit table of the context's data model; nullptr when the context has no data model or
// its model offers no unit table. Without a table an element shows unit codes as "#" and the
// code, finds no code for a unit text and converts no value between units.
framework::HartUnits* HartUnitsOf(const framework::DTMContext& context);

// The unit elements of the container (UnitElementIndex) through the index its context's data
// model keeps; without one, found by a walk over the container.
std::vector<std::shared_ptr<clsDataElement>> UnitElementsOf(
    const framework::Parameters& parameters);

// The units of the parameter document being imported (IHartUnitsSource::DocumentUnits);
// nullptr outside an import.
const ImportedDocumentUnits* DocumentUnitsOf(const framework::DTMContext& context);

// While it lives, the unit texts of a parameter document name the units they named when it was
// created: a user unit that the import renames keeps its old text there, so a value the
// document offers in that text still names its unit. renamed holds the texts the document
// gives user units (ImportedDocumentUnits::Renamed), defined the factors it gives them
// (ImportedDocumentUnits::Defined; an unusable factor defines nothing). Does nothing without a
// unit table.
class DocumentUnitsScope {
  public:
    explicit DocumentUnitsScope(const framework::DTMContext& context,
                                std::map<int32_t, std::string> renamed = {},
                                const std::vector<DocumentUserUnit>& defined = {});
    ~DocumentUnitsScope();
    DocumentUnitsScope(const DocumentUnitsScope&) = delete;
    DocumentUnitsScope& operator=(const DocumentUnitsScope&) = delete;

  private:
    IHartUnitsSource* m_Source = nullptr;
};

}  // namespace datamodel
