// What a key that types no character stands for, by its USB HID position.
#include "platform/services/driver.h"

// Gives the driver's symbol for a key that types no character, found from its position; any
// position not listed gives kNoSymbol.
int driver::NamedKeyAt(int position) {
    constexpr int kF1 = 0x3A, kF12 = 0x45;
    // The local kF1 differs from driver::kF1: position 0x3B gives driver::kF1 + 1, so the driver's
    // function-key symbols must run consecutively.
    if (position >= kF1 && position <= kF12) return driver::kF1 + (position - kF1);
    switch (position) {
    case 0x52: return driver::kUp;
    case 0x51: return driver::kDown;
    case 0x50: return driver::kLeft;
    case 0x4F: return driver::kRight;
    case 0x4D: return driver::kEnd;
    case 0x4A: return driver::kHome;
    case 0x4B: return driver::kPageUp;
    case 0x4E: return driver::kPageDown;
    case 0x49: return driver::kInsert;
    case 0x48: return driver::kPause;
    // Both positions of each modifier pair give one symbol.
    case 0xE1: case 0xE5: return driver::kShift;
    case 0xE0: case 0xE4: return driver::kControl;
    case 0xE2: case 0xE6: return driver::kAlt;
    default: return driver::kNoSymbol;
    }
}
