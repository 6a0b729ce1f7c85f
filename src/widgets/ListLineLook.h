#pragma once

class TListBox;

namespace ListLineLook {

inline constexpr int ItemWidth = 1600;

// Every list of visit lines: Courier New 13 in opaque black, a fixed-pitch
// face wherever Courier New is missing, so that the columns line up.
void Apply(TListBox* list);

// The item width that lets the longest visit line scroll sideways, and the
// list's scroll bars.
void ShowWide(TListBox* list);

} // namespace ListLineLook
