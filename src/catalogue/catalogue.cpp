/*
 * Fills a context's parameter container from constant row tables. Each builder lists the spans its
 * table functions return and hands them one by one to ApplyCatalogueRows.
 */
#include "catalogue/catalogue.h"

#include "catalogue/catalogue1_groups_01_15.h"
#include "catalogue/catalogue1_groups_16_32.h"
#include "catalogue/catalogue2_outputs_counters_identity.h"
#include "catalogue/catalogue2_units_sensor_commands.h"
#include "catalogue/catalogue_walker.h"
#include "framework/parameters.h"

namespace catalogue {

void BuildParameterCatalog1(framework::DTMContext& DTMContext) {
    auto& parameters = *DTMContext.Parameters();
    // List order is creation order, so a new table belongs at its place in the sequence. The spans
    // are views; looping by value copies no rows.
    for (auto rows : {Catalogue1Groups01To07(), Catalogue1Group08Units(), Catalogue1Groups09To11(),
                      Catalogue1Groups12To15(), Catalogue1Groups16To19(), Catalogue1TerminalA(),
                      Catalogue1TerminalB(), Catalogue1TerminalC()}) {
        ApplyCatalogueRows(parameters, rows);
    }
}

void BuildParameterCatalog2(framework::DTMContext& DTMContext) {
    auto& parameters = *DTMContext.Parameters();
    for (auto rows :
         {Catalogue2TerminalCD(), Catalogue2Counters(), Catalogue2IdentityDisplay(),
          Catalogue2PasswordsUnitsHart(), Catalogue2SensorFactory(), Catalogue2CommandsWizard()}) {
        ApplyCatalogueRows(parameters, rows);
    }
}

}  // namespace catalogue
