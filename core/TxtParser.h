// TxtParser: a text file as a lazy sequence of its lines, without their terminators (line feed,
// carriage return, or both). UTF-8, unless a byte-order mark says UTF-16 or UTF-32; the lines come
// out as UTF-8 either way. A file that cannot be opened raises std::filesystem::filesystem_error
// on the first advance.
#pragma once

#include "core/IParser.h"

#include <filesystem>
#include <string>

namespace D_Framework {

class TxtParser final : public IParser<std::string> {
public:
    ParsedSequence<std::string> Parse(const std::filesystem::path& path) const override;
};

}  // namespace D_Framework
