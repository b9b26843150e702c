// What is wrong with the scene data: each error names the file, the JSON path and the reason,
// e.g. "levels/farm_2.json: /root/components/1/scoreRequirement: expected an integer".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct DataError {
    std::string file;
    std::string path;
    std::string reason;
    std::string ToString() const;
};

class DataReport {
public:
    void Add(DataError error) { errors_.push_back(std::move(error)); }
    bool Ok() const { return errors_.empty(); }
    const std::vector<DataError>& Errors() const { return errors_; }
    // One error a line.
    std::string ToString() const;

private:
    std::vector<DataError> errors_;
};

// Handed to a type's own data check (a `void CheckData(DataIssues&) const` member): errors about
// its fields land at the field's place in the file.
class DataIssues {
public:
    DataIssues(DataReport& report, std::string file, std::string path)
        : report_(report), file_(std::move(file)), path_(std::move(path)) {}

    void Error(std::string_view field, std::string reason);

private:
    DataReport& report_;
    std::string file_;
    std::string path_;
};

}  // namespace platform
