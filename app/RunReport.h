// The run report: a JSON summary of the run's end state that tests and tools read.
#pragma once

#include "platform/app/HeadlessRunner.h"

#include <filesystem>
#include <string>

namespace game {

// The report as JSON text, of the run as it stands.
std::string RunReportText(const platform::RunSummary& summary);

// Writes the report whole or not at all; on failure logs why and returns false.
bool WriteRunReport(const std::filesystem::path& file, const platform::RunSummary& summary);

}  // namespace game
