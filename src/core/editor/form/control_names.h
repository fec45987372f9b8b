#pragma once

// Names of the editor's controls that code outside the binding tables reads or writes (the
// window's commands, the handlers, the access view), each spelled once here.

#include <string>

namespace vyn {

inline constexpr char kSerialNumberBox[] = "edtSerialNumber";

// The code box of a transmitter position, 1 to 8: "edtRadioPos1" ...
inline std::string TransmitterCodeBoxName(int position) {
  return "edtRadioPos" + std::to_string(position);
}

}  // namespace vyn
