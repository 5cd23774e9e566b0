#pragma once
// RS485Modbus: the converter's RS485 Modbus settings (slave address, baud rate, parity, data
// format, transmission delay). A single-panel page without alternative rows; a click on the
// baud-rate row while the HART operation mode is 1 warns that HART communication will be
// cancelled, after the row's link has handled the click.

#include "ui/pages/page_template.h"

namespace ui::pages {

class RS485Modbus final : public BarPage {
  public:
    RS485Modbus();

  protected:
    void OnParameterClick(int Index) override;
};

}  // namespace ui::pages
