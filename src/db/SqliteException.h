#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tovu::DB {

// A failure of the storage layer: the SQLite (or layer) error code and what was being done.
class SqliteException : public std::runtime_error {
public:
    SqliteException(const std::string& message, std::int32_t errorCode)
        : std::runtime_error(message + "(ErrorCode:" + std::to_string(errorCode) + ")"),
          _errorCode(errorCode) {}

    std::int32_t ErrorCode() const { return _errorCode; }

private:
    std::int32_t _errorCode;
};

}  // namespace Tovu::DB
