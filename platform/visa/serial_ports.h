// The numbering of serial ports behind ASRL<n>::INSTR.
//
// ASRL<n> is the n-th port (from 1) of this list: first the on-board UARTs /dev/ttyS<k> that
// really have a UART (sysfs "type" not 0), then /dev/ttyUSB<k>, then /dev/ttyACM<k>, each group
// in the order of k. On a PC with one on-board port and one USB adapter that is ASRL1 = ttyS0,
// ASRL2 = ttyUSB0, close to the COM numbering the same machine would have on Windows.
// ASRL/dev/<tty>::INSTR names a device directly.
#pragma once

#include <string>
#include <vector>

namespace quorvel::visa {

struct SerialPort {
    std::string name;        // "ttyUSB0"
    std::string devicePath;  // <dev root>/ttyUSB0
};

std::vector<SerialPort> ListSerialPorts();

}  // namespace quorvel::visa
