/*
 * Turns data errors into text and places them at JSON paths.
 */
#include "platform/core/DataReport.h"

namespace platform {

std::string DataError::ToString() const { return file + ": " + (path.empty() ? "/" : path) + ": " + reason; }

std::string DataReport::ToString() const {
    std::string text;
    for (const auto& error : errors_) text += error.ToString() + "\n";
    return text;
}

void DataIssues::Error(std::string_view field, std::string reason) {
    // An empty field blames the record itself; path "/root" with field "speed" gives
    // "/root/speed".
    report_.Add({file_, field.empty() ? path_ : path_ + "/" + std::string(field), std::move(reason)});
}

}  // namespace platform
