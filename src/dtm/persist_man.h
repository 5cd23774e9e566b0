#pragma once
// Named values a DTM instance stores in the frame's project besides its data elements. The
// values live in one XML document,
//   <PersistMan><Name Value="text"/><A><B Value="text"/></A></PersistMan>
// saved as the text of the property-bag entry "PersistMan.PropertyBag". A name with "/" is a
// path of nested elements below the root; each part must be an XML name without a colon.
// Values are stored as text.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/i_private_persist.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace dtm {

class clsPersistMan : public framework::IPrivatePersist {
  public:
    static constexpr const char* kPropertyName = "PersistMan.PropertyBag";
    static constexpr const char* kRootName = "PersistMan";

    std::string ClassName() const override { return "clsPersistMan"; }

    void IPrivatePersist_InitNew(bool DTMInit) override;
    // Takes over the stored document; an empty or missing entry keeps the current one. A
    // stored text that is no PersistMan document starts an empty one (and is traced).
    void IPrivatePersist_ReadFromPropBag(const platform::PropertyBag& PropBag) override;
    // Raises OnWriteToPropBag, then stores the document; without a document nothing is
    // stored.
    void IPrivatePersist_WriteToPropBag(platform::PropertyBag& PropBag) override;

    // The text stored under Name, Null when the element exists without a value, DefaultValue
    // when nothing is stored under Name.
    platform::Variant ReadProperty(const std::string& Name,
                                   const platform::Variant& DefaultValue = platform::Variant());
    // Stores Value as text under Name. When DefaultValue is given and Value equals it
    // (VariantsEqual), the stored value is removed instead, so that a later read gives the
    // default. An invalid name, or a value without a text form, is refused and traced. The
    // result is always Empty.
    platform::Variant WriteProperty(
        const std::string& Name, const platform::Variant& Value,
        const std::optional<platform::Variant>& DefaultValue = std::nullopt);

    // Raised after a stored document has been taken over / at the start of every save, in
    // the order the handlers were added.
    std::vector<std::function<void()>> OnReadFromPropBag;
    std::vector<std::function<void()>> OnWriteToPropBag;

    // The document; null until something is loaded or written.
    const std::shared_ptr<platform::XmlDocument>& Document() const { return m_Doc; }

  private:
    void RaiseEvent(const std::vector<std::function<void()>>& handlers, const char* name);
    void StartEmptyDocument();
    void RemoveValue(const std::vector<std::string>& parts);

    std::shared_ptr<platform::XmlDocument> m_Doc;
};

// True when every "/"-separated part of Name is a non-empty XML name without a colon.
bool IsValidPersistName(std::string_view Name);

}  // namespace dtm
