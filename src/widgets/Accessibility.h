#pragma once

// What a screen reader learns of the program's own controls: screens are
// windows, pictures and texts used as buttons or links are pressable buttons
// and links, hidden labels expose nothing, masked fields never expose their
// characters. Each of those controls installs it when created; Qt keeps one
// copy.
namespace Accessibility {
void InstallFactory();
}
