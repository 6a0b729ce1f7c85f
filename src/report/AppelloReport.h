#pragma once

#include "core/text/Result.h"

#include "core/desk/RollCall.h"

#include <memory>

class QWidget;

namespace Report {
class TReport;
}

// The outcome of a roll call on A4 portrait: the kind of call, when it
// started and ended, the desk, then those found at the assembly point and
// those not found, each with entry time, name, pass number and note.
namespace AppelloReport {

std::unique_ptr<Report::TReport> Create(const RollCall::Outcome& outcome);

// Prints the outcome through the print dialog.
Result<> Print(const RollCall::Outcome& outcome, QWidget* window);

} // namespace AppelloReport
