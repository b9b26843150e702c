#include "core/TxtParser.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

namespace D_Framework {
namespace {

constexpr std::int32_t END = -1;
constexpr std::int32_t NOTHING_PEEKED = -2;
constexpr std::int32_t REPLACEMENT_CHARACTER = 0xFFFD;  // stands in for a malformed code unit
constexpr std::size_t LONGEST_BYTE_ORDER_MARK = 4;

// One walk through a text file, line by line. The file is opened by the first MoveNext and closed
// at its end, or when the walk is dropped early.
class LineEnumeration final : public ParsedSequence<std::string>::Enumeration {
public:
    explicit LineEnumeration(std::filesystem::path path) : path_(std::move(path)) {}

    bool MoveNext() override {
        if (done_) return false;
        if (!file_.is_open()) Open();
        line_.clear();
        std::int32_t unit = NextUnit();
        if (unit == END) {
            done_ = true;
            file_.close();
            return false;
        }
        while (unit != END && unit != '\n' && unit != '\r') {
            Append(unit);
            unit = NextUnit();
        }
        if (unit == '\r') {
            // "\r\n" ends one line, not two.
            const std::int32_t next = NextUnit();
            if (next != '\n') peeked_ = next;
        }
        return true;
    }

    const std::string& Current() const override { return line_; }

private:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
    struct ByteOrderMark {
        Encoding encoding;
        std::size_t length;
        unsigned char bytes[LONGEST_BYTE_ORDER_MARK];
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with the UTF-16 LE mark.
    static constexpr ByteOrderMark MARKS[] = {
        {Encoding::Utf32LE, 4, {0xFF, 0xFE, 0x00, 0x00}},
        {Encoding::Utf32BE, 4, {0x00, 0x00, 0xFE, 0xFF}},
        {Encoding::Utf8, 3, {0xEF, 0xBB, 0xBF}},
        {Encoding::Utf16LE, 2, {0xFF, 0xFE}},
        {Encoding::Utf16BE, 2, {0xFE, 0xFF}},
    };

    void Open() {
        std::error_code error;
        if (std::filesystem::is_directory(path_, error))
            throw std::filesystem::filesystem_error("cannot read a folder as a text file", path_,
                                                    std::make_error_code(std::errc::is_a_directory));
        errno = 0;
        if (!file_.open(path_, std::ios::in | std::ios::binary)) {
            const int reason = errno != 0 ? errno : EIO;
            throw std::filesystem::filesystem_error("cannot open the text file", path_,
                                                    std::error_code(reason, std::generic_category()));
        }
        // What is read while looking for a byte-order mark and is no mark is text: it stays in
        // `head_` and is read from there first.
        headEnd_ = static_cast<std::size_t>(file_.sgetn(reinterpret_cast<char*>(head_), LONGEST_BYTE_ORDER_MARK));
        for (const ByteOrderMark& mark : MARKS) {
            if (headEnd_ < mark.length || !std::equal(mark.bytes, mark.bytes + mark.length, head_)) continue;
            encoding_ = mark.encoding;
            headBegin_ = mark.length;
            break;
        }
    }

    std::int32_t NextByte() {
        if (headBegin_ < headEnd_) return head_[headBegin_++];
        const auto byte = file_.sbumpc();
        return byte == std::filebuf::traits_type::eof() ? END : static_cast<unsigned char>(byte);
    }

    // The next byte of UTF-8 text, or the next code point of UTF-16 and UTF-32 text.
    std::int32_t NextUnit() {
        if (peeked_ != NOTHING_PEEKED) return std::exchange(peeked_, NOTHING_PEEKED);
        switch (encoding_) {
            case Encoding::Utf8:
                return NextByte();
            case Encoding::Utf16LE:
            case Encoding::Utf16BE:
                return NextUtf16();
            case Encoding::Utf32LE:
            case Encoding::Utf32BE:
                return NextUtf32();
        }
        return END;
    }

    // A UTF-16 code unit, END at the end, or a replacement for a dangling last byte.
    std::int32_t NextCodeUnit16() {
        if (pendingUnit_ != NOTHING_PEEKED) return std::exchange(pendingUnit_, NOTHING_PEEKED);
        const std::int32_t first = NextByte();
        if (first == END) return END;
        const std::int32_t second = NextByte();
        if (second == END) return REPLACEMENT_CHARACTER;
        return encoding_ == Encoding::Utf16LE ? first | second << 8 : first << 8 | second;
    }

    std::int32_t NextUtf16() {
        const std::int32_t unit = NextCodeUnit16();
        if (unit == END) return END;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return REPLACEMENT_CHARACTER;  // a low surrogate alone
        if (unit < 0xD800 || unit > 0xDBFF) return unit;
        const std::int32_t low = NextCodeUnit16();
        if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        pendingUnit_ = low;  // a high surrogate alone: what follows it is read as it is
        return REPLACEMENT_CHARACTER;
    }

    std::int32_t NextUtf32() {
        std::uint32_t bytes[4];
        for (int i = 0; i < 4; ++i) {
            const std::int32_t byte = NextByte();
            if (byte == END) return i == 0 ? END : REPLACEMENT_CHARACTER;
            bytes[i] = static_cast<std::uint32_t>(byte);
        }
        const std::uint32_t value = encoding_ == Encoding::Utf32LE
                                        ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24
                                        : bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return REPLACEMENT_CHARACTER;
        return static_cast<std::int32_t>(value);
    }

    void Append(std::int32_t unit) {
        if (encoding_ == Encoding::Utf8) {
            line_.push_back(static_cast<char>(unit));  // UTF-8 passes through as it is
            return;
        }
        const auto codePoint = static_cast<std::uint32_t>(unit);
        if (codePoint < 0x80) {
            line_.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            line_.push_back(static_cast<char>(0xC0 | codePoint >> 6));
            line_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            line_.push_back(static_cast<char>(0xE0 | codePoint >> 12));
            line_.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
            line_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            line_.push_back(static_cast<char>(0xF0 | codePoint >> 18));
            line_.push_back(static_cast<char>(0x80 | (codePoint >> 12 & 0x3F)));
            line_.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)));
            line_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }

    std::filesystem::path path_;
    std::filebuf file_;
    Encoding encoding_ = Encoding::Utf8;
    unsigned char head_[LONGEST_BYTE_ORDER_MARK] = {};
    std::size_t headBegin_ = 0;
    std::size_t headEnd_ = 0;
    std::int32_t peeked_ = NOTHING_PEEKED;       // a unit read past a "\r" that was not "\n"
    std::int32_t pendingUnit_ = NOTHING_PEEKED;  // a UTF-16 unit read past a lone high surrogate
    std::string line_;
    bool done_ = false;
};

}  // namespace

ParsedSequence<std::string> TxtParser::Parse(const std::filesystem::path& path) const {
    return ParsedSequence<std::string>([path] { return std::make_unique<LineEnumeration>(path); });
}

}  // namespace D_Framework
