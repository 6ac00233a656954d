// X11 only: what the keys of the letter block mean under the layout active at a key's press,
// read from XKB on the driver's connection, by USB HID positions.
#pragma once

namespace x11 {

void ReadLayout(int position);  // on the driver's connection (errors.h), for a key the layout moves
int SymbolAt(int position);  // under the layout read at the last press, or kNoSymbol where none was
void ForgetLayout();         // before the connection closes

}  // namespace x11
