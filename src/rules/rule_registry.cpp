// The list of rules files whose rules the converter's DeviceRules carry. Each rules file adds
// one line here: its registration function (see rule_table.h).
#include "rules/cnumber_detection_rules.h"
#include "rules/command48_rules.h"
#include "rules/concentration_rules.h"
#include "rules/counter_rules.h"
#include "rules/device_rules.h"
#include "rules/diagnosis_density_transducer_rules.h"
#include "rules/hart_operation_mode_rule.h"
#include "rules/local_display_rules.h"
#include "rules/output_variant_rules.h"
#include "rules/service_access.h"
#include "rules/status_hardware_rules.h"
#include "rules/terminal_measured_value_rules.h"
#include "rules/twin_rules.h"
#include "rules/unit_rules.h"

namespace rules {

void RegisterDeviceRules(RuleTables& Tables) {
    RegisterConcentrationRules(Tables);
    RegisterTerminalMeasuredValueRules(Tables);
    RegisterHartOperationModeRules(Tables);
    RegisterOutputVariantRules(Tables);
    RegisterStatusHardwareRules(Tables);
    RegisterCounterRules(Tables);
    RegisterLocalDisplayRules(Tables);
    RegisterUnitRules(Tables);
    RegisterCommand48Rules(Tables);
    RegisterTwinRules(Tables);
    RegisterDiagnosisDensityTransducerRules(Tables);
    RegisterCNumberDetectionRules(Tables);
    RegisterServiceAccessRules(Tables);
}

}  // namespace rules
