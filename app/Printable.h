#pragma once

#include <string>
#include <string_view>

// Text as it may go to a terminal: control bytes, and bytes that are not part of a UTF-8
// character, are written as \xNN, so that no scene file or pasted line can move the cursor,
// ring the bell or recolour what follows. Other characters, "✅" included, stay as they are.
std::string Printable(std::string_view text);
// The same, appended to `out`.
void AppendPrintable(std::string& out, std::string_view text);
