#pragma once
// HartUnits: the HART unit table of one data model. Every unit is identified by its one-byte
// HART unit code and has a dictionary key, a text, a quantity and a linear conversion to the
// quantity's base unit. A new table holds the common HART codes; the system adds its own units
// with AddUnit.
//
// Internally every convertible unit is stored as "SI base units in one unit" (plus an offset for
// temperatures). AddUnit counts the other way and against the system's own base units, which
// are SI except current (mA) and conductivity (S/cm); AddUnit converts its factor once.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/variant.h"

namespace framework {

class HartUnits : public virtual platform::Object {
  public:
    // Code of a unit that is not specified: values in it are never converted.
    static constexpr int32_t kUnitUnknown = 252;

    HartUnits();
    // A copy points its table at its own copies of the added units' texts.
    HartUnits(const HartUnits& other);
    HartUnits& operator=(const HartUnits& other);
    std::string ClassName() const override { return "HartUnits"; }

    // Defines code (0-255) or replaces its definition. factor is the number of the defined
    // units in one base unit of the quantity (mg: 1,000,000 per kg; A: 0.001 per mA). The
    // quantity comes from the help key ("mass_help", "Amperes_help", "<quantity>_help", ...);
    // for an unknown help key the code keeps its previous quantity, and a code without one
    // gets a text but no conversion. arg3 and arg4 are reserved and ignored. A factor that is
    // not a finite number above 0, or a code out of range, is refused: false, nothing changes.
    // The unit loses its dictionary key, so language changes keep the given text.
    bool AddUnit(int32_t code, double factor, double arg3, double arg4, const std::string& text,
                 const std::string& helpKey);

    // The unit's text; "" when the table has none (or the code is out of range).
    std::string UnitText(int32_t code) const;
    // The lowest code whose text equals text exactly; 0 when none does (and for "").
    int32_t UnitCode(const std::string& text) const;
    // Key of the unit in the dictionary section "units"; "" for codes not in the common table
    // and for units defined with AddUnit.
    std::string UnitKey(int32_t code) const;
    void SetUnitText(int32_t code, const std::string& text);  // out-of-range codes: ignored
    // The unit's quantity ("mass_flow", "temperature", ...); "" when unknown.
    std::string Quantity(int32_t code) const;

    // True when Convert between the two codes returns without an error.
    bool CanConvert(int32_t fromCode, int32_t toCode) const;
    // value, given in fromCode, in toCode. The same code, or 252 on either side, returns value
    // unchanged. Different quantities, or a code that does not convert, raise error 5.
    double Convert(double value, int32_t fromCode, int32_t toCode) const;
    // The same across two tables: value, given in fromCode as this table defines it, in toCode
    // as `to` defines it (a user unit a document defines with another factor). Unlike Convert,
    // the same code is converted too; 252 on either side returns value unchanged.
    bool CanConvertInto(int32_t fromCode, const HartUnits& to, int32_t toCode) const;
    double ConvertInto(double value, int32_t fromCode, const HartUnits& to, int32_t toCode) const;

  private:
    // The texts are pooled (platform::PooledText): the table's keys, symbols and quantities
    // and the dictionary's unit texts are alike in every instance. Only the text of a unit
    // added by AddUnit (a user unit, typed by the user) is the instance's own.
    struct Unit {
        const std::string* Key = nullptr;  // null: none
        const std::string* Text = nullptr;
        const std::string* Quantity = nullptr;
        double SiPerUnit = 0;  // 0: no conversion
        double SiOffset = 0;
    };

    const Unit* Find(int32_t code) const;
    [[noreturn]] void RaiseCannotConvert(int32_t fromCode, int32_t toCode,
                                         const std::string& reason) const;

    std::array<Unit, 256> m_Units;
    std::map<int32_t, std::string> m_OwnTexts;  // the texts of added units, by code
};

}  // namespace framework
