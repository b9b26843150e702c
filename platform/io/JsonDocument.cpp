#include "platform/io/JsonDocument.h"

#include <fmt/format.h>

#include <optional>
#include <utility>
#include <vector>

namespace platform {

using nlohmann::json;

namespace {

// Builds the document from the reader's events, as nlohmann's own builder does, and stops at
// the first value it refuses. Every value goes into the innermost open object or list; only the
// last element of a list or the value under the last key can be open, so the pointers to the open
// containers stay valid while their parents grow.
class DocumentBuilder {
public:
    json document;
    std::optional<JsonError> error;

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(json::number_integer_t value) { return Add(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Add(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Add(value); }
    bool string(json::string_t& value) { return Add(std::move(value)); }
    bool binary(json::binary_t& value) { return Add(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& key) {
        Container& object = open_.back();
        if (object.value->contains(key)) return Fail(NextPath(key), "the key appears twice in this object");
        object.key = std::move(key);
        return true;
    }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& exception) {
        // A number's text that no double can hold is the one error that is about a value.
        constexpr int NUMBER_OVERFLOW = 406;
        if (exception.id == NUMBER_OVERFLOW)
            return Fail(NextPath(), fmt::format("the number {0} is out of range", token));
        return Fail("", MalformedText(exception.what()));
    }

private:
    struct Container {
        json* value;
        std::string key;  // of the value being read, when this is an object
    };

    template <class T>
    json* Place(T&& value) {
        if (open_.empty()) {
            document = std::forward<T>(value);
            return &document;
        }
        Container& parent = open_.back();
        if (parent.value->is_array()) {
            parent.value->push_back(std::forward<T>(value));
            return &parent.value->back();
        }
        json& slot = (*parent.value)[parent.key];
        slot = std::forward<T>(value);
        return &slot;
    }

    template <class T>
    bool Add(T&& value) {
        Place(std::forward<T>(value));
        return true;
    }

    bool Open(json container) {
        if (open_.size() == MAX_JSON_DEPTH)
            return Fail(NextPath(), fmt::format("nested deeper than {0} objects and lists", MAX_JSON_DEPTH));
        json* placed = Place(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    bool Fail(std::string path, std::string reason) {
        error = JsonError{std::move(path), std::move(reason)};
        return false;
    }

    // The path of the value about to be read (or of a key given for it).
    std::string NextPath() const { return open_.empty() ? "" : NextPath(open_.back().key); }
    std::string NextPath(std::string_view key) const {
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i) {
            const Container& container = open_[i];
            const bool innermost = i + 1 == open_.size();
            if (!container.value->is_array())
                path += "/" + JsonPathKey(innermost ? key : std::string_view(container.key));
            else
                path += fmt::format("/{0}", container.value->size() - (innermost ? 0 : 1));
        }
        return path;
    }

    // "[json.exception.parse_error.101] parse error at line 2, column 7: ..." without its tag.
    static std::string MalformedText(std::string text) {
        if (const auto tagEnd = text.find("] "); text.starts_with("[json.exception") && tagEnd != std::string::npos)
            text.erase(0, tagEnd + 2);
        return "malformed JSON: " + text;
    }

    std::vector<Container> open_;
};

}  // namespace

std::string JsonPathKey(std::string_view key) {
    std::string escaped;
    for (const char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return escaped;
}

std::variant<json, JsonError> ParseJson(std::string_view text) {
    DocumentBuilder builder;
    json::sax_parse(text, &builder);
    if (builder.error) return *std::move(builder.error);
    return std::move(builder.document);
}

}  // namespace platform
