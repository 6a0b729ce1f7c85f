#pragma once

// How the keyboard and the focus behave in every window of the program.
namespace KeyboardFocus {

// Installed once on the application: Return or keypad Enter on a focused push
// button or clickable picture presses it, and so does Space on a clickable
// picture or text (a field never presses a button by Enter), and the focused
// control shows the same focus frame as after Tab,
// whoever moved the focus there.
void Install();

} // namespace KeyboardFocus
