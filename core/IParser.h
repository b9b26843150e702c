// IParser<T>: reads a file into a lazy sequence of T. ParsedSequence<T> is that sequence: an input
// range that opens nothing until it is first advanced, and that starts over from the top of the
// file each time it is enumerated again.
//
//     for (const std::string& line : TxtParser{}.Parse("notes.txt")) {
//         if (line.empty()) break;   // leaving the loop closes the file at once
//     }
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace D_Framework {

template <class T>
class ParsedSequence {
public:
    // One walk through the file; the file is open while it lives.
    class Enumeration {
    public:
        virtual ~Enumeration() = default;
        // Reads the next value; false at the end (and then the file is closed).
        virtual bool MoveNext() = 0;
        virtual const T& Current() const = 0;
    };
    using Opener = std::function<std::unique_ptr<Enumeration>()>;

    // Owns the enumeration it walks: when the iterator goes, as when a loop is left early, the
    // file is closed.
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        iterator(iterator&&) noexcept = default;
        iterator& operator=(iterator&&) noexcept = default;

        const T& operator*() const { return enumeration_->Current(); }
        const T* operator->() const { return &enumeration_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return !it.enumeration_; }

    private:
        friend class ParsedSequence;
        explicit iterator(std::unique_ptr<Enumeration> enumeration) : enumeration_(std::move(enumeration)) {
            Advance();
        }
        void Advance() {
            bool more = false;
            try {
                more = enumeration_->MoveNext();
            } catch (...) {
                enumeration_.reset();  // a failed read ends the sequence
                throw;
            }
            if (!more) enumeration_.reset();
        }
        std::unique_ptr<Enumeration> enumeration_;
    };

    explicit ParsedSequence(Opener open) : open_(std::move(open)) {}

    // The first advance: opens the file and reads the first value. Throws what opening throws.
    iterator begin() const { return iterator(open_()); }
    std::default_sentinel_t end() const { return {}; }

private:
    Opener open_;
};

template <class T>
class IParser {
public:
    virtual ~IParser() = default;
    virtual ParsedSequence<T> Parse(const std::filesystem::path& path) const = 0;
};

}  // namespace D_Framework
