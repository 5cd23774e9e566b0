// The communication monitor as the DTM object writes to it: while a monitor page is attached
// (DTMMain::SetCtlMonitorPointer), FDT calls and communication events become monitor lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/variant.h"

namespace dtm {

// Line colours (OLE colours: red + 256 * green + 65536 * blue).
inline constexpr int32_t kMonitorInterfaceColor = 150 * 256;  // green: calls of the frame
inline constexpr int32_t kMonitorEventColor = 0xFF0000;       // blue: communication events
inline constexpr int32_t kMonitorDataColor = 0;               // black: decoded protocol data
inline constexpr int32_t kMonitorErrorColor = 255;            // red: protocol errors

class IMonitorSink : public virtual platform::Object {
  public:
    // Appends Textline in Color. IsInterfaceMsg marks the calls of the frame; the monitor
    // decides by its own filters whether it shows a line.
    virtual void MessageLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) = 0;
};

// The DTM object as a monitor control sees it: it keeps one monitor and writes its lines there.
class IMonitorHost : public virtual platform::Object {
  public:
    // Attaches a monitor (nullptr detaches); the DTM keeps no ownership of it.
    virtual void SetCtlMonitorPointer(const std::shared_ptr<IMonitorSink>& vNewValue) = 0;
    // The attached monitor; nullptr when none is attached.
    virtual std::shared_ptr<IMonitorSink> CtlMonitorPointer() const = 0;
};

}  // namespace dtm
