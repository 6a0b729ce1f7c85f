#pragma once

class ProgramLock;

namespace Startup {

// What runs before any window: the lock of the program folder, then the
// clean-up and restore of the files of earlier runs. False when another
// Accolix runs from this folder: this one has said so and must end.
bool Begin(ProgramLock& lock);

} // namespace Startup
