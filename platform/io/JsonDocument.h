// Reads the text of one scene-data file into a JSON document, never throwing: malformed text, a
// number beyond the double range, a key given twice in one object and nesting deeper than
// MAX_JSON_DEPTH are each an error with the JSON path where they were found. The depth limit keeps
// every later walk of the document (reading objects and their children, copying settings) within
// a small, known stack. Private to the scene-data reader.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Objects and lists inside each other, counted from the file's top value. The shipped files
// reach 12; 100 leaves room for about 48 levels of children.
inline constexpr std::size_t MAX_JSON_DEPTH = 100;

struct JsonError {
    std::string path;  // JSON path of the offending value; empty for the document or its text
    std::string reason;
};

std::variant<nlohmann::json, JsonError> ParseJson(std::string_view text);

// A key as a step of a JSON path, escaped as JSON pointers escape it ("Gate/Post" is "Gate~1Post").
std::string JsonPathKey(std::string_view key);

}  // namespace platform
