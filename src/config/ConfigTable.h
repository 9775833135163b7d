#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Config {

// Something wrong in a table's text: the resource, the physical line (0 when the whole table is
// meant) and, where one cell is at fault, its column name.
struct TableProblem {
    std::string resource;
    int line = 0;
    std::string column;
    std::string message;
};

// Every table class fills itself from the CSV text of one resource.
class IConfigLoad {
public:
    virtual ~IConfigLoad() = default;
    // `resource` only names the text in reports ("CSV/Level").
    virtual void Load(std::string_view csv, std::string_view resource = {}) = 0;
    virtual bool IsLoaded() const = 0;
    virtual std::size_t NumRows() const = 0;
    // Problems found by the last Load, also written to the engine log.
    const std::vector<TableProblem>& problems() const { return problems_; }

protected:
    std::vector<TableProblem> problems_;
};

namespace Detail {
// Parses `csv` and binds every data record to `columns` members by position. A record with
// fewer fields than there are columns (a blank line is one with none) is reported and left out
// rather than read past; extra fields are dropped. A header that differs from the columns the
// class was generated from is reported too, but binding stays positional.
void LoadRows(std::string_view csv, std::string_view resource,
              std::span<const std::string_view> columns,
              const std::function<void(std::vector<std::string>&, int line)>& addRow,
              std::vector<TableProblem>& problems);
}  // namespace Detail

// The shape every generated table shares. `Derived::Row` has one string member per column and
// `Derived::kMembers` lists them in column order.
template <class Derived, class RowT>
class ConfigTable : public IConfigLoad {
public:
    using Row = RowT;

    void Load(std::string_view csv, std::string_view resource = {}) override {
        rowList.clear();
        rowLines.clear();
        problems_.clear();
        Detail::LoadRows(
            csv, resource.empty() ? std::string_view(Derived::kResource) : resource,
            Derived::kColumns,
            [this](std::vector<std::string>& fields, int line) {
                Row row;
                std::size_t k = 0;
                for (auto member : Derived::kMembers)
                    row.*member = std::move(fields[k++]);
                rowList.push_back(std::move(row));
                rowLines.push_back(line);
            },
            problems_);
        isLoaded = true;
    }
    bool IsLoaded() const override { return isLoaded; }
    const std::vector<Row>& GetRowList() const { return rowList; }
    std::size_t NumRows() const override { return rowList.size(); }
    // Null past the end.
    const Row* GetAt(std::size_t i) const { return i < rowList.size() ? &rowList[i] : nullptr; }

    // The first row whose `member` equals `find` exactly, or null.
    const Row* FindBy(std::string Row::*member, std::string_view find) const {
        for (const Row& r : rowList)
            if (r.*member == find)
                return &r;
        return nullptr;
    }
    // Every such row, in file order.
    std::vector<const Row*> FindAllBy(std::string Row::*member, std::string_view find) const {
        std::vector<const Row*> out;
        for (const Row& r : rowList)
            if (r.*member == find)
                out.push_back(&r);
        return out;
    }

    // The line of the file a row was read from (0 for a row not of this table).
    int LineOf(const Row& row) const {
        if (rowList.empty() || &row < rowList.data() || &row >= rowList.data() + rowList.size())
            return 0;
        return rowLines[static_cast<std::size_t>(&row - rowList.data())];
    }

    // Column index of a header name, or -1.
    static int ColumnIndex(std::string_view column) {
        for (std::size_t k = 0; k < Derived::kColumns.size(); ++k)
            if (Derived::kColumns[k] == column)
                return static_cast<int>(k);
        return -1;
    }
    // A row's cell by column name (the AI roster picks "Entity" + n this way), or null.
    static const std::string* Cell(const Row& row, std::string_view column) {
        int k = ColumnIndex(column);
        return k < 0 ? nullptr : &(row.*Derived::kMembers[static_cast<std::size_t>(k)]);
    }

protected:
    std::vector<Row> rowList;
    std::vector<int> rowLines;
    bool isLoaded = false;
};

}  // namespace Tovu::Config
