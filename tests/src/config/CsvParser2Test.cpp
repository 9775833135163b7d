/*
 * Pins down the CSV dialect by parsing short texts and comparing the whole grid of records and
 * fields. The parameterised cases cover quoting, line ends and empty input; the two tests after
 * them cover what Parse reports on the side, namely the line on which each record starts and the
 * place where an unclosed quote began.
 */
#include "config/CsvParser2.h"

#include <gtest/gtest.h>

namespace Tovu::Config {
namespace {

struct CsvCase {
    const char* name;
    std::string input;
    CsvGrid expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvParser2Cases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvParser2Cases, GivesTheGrid) {
    EXPECT_EQ(CsvParser2::Parse(GetParam().input), GetParam().expected);
}

// This must stay above the suite below: both are set up during static initialisation, in the order
// in which they stand here.
const std::string Q = "\"";

// Inside quotes each line break becomes CR LF, whatever the input used. A quote closes its field
// only before a comma or line end, so text after it, as in "ab"cd, carries on inside the quotes.
// If the quote is never closed, the last line gets a CR LF too. The case names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvParser2Cases,
    testing::Values(
        CsvCase{"TwoLines", "a,b\nc", {{"a", "b"}, {"c"}}},
        CsvCase{"QuotedComma", "x," + Q + "y,z" + Q + ",", {{"x", "y,z", ""}}},
        CsvCase{"DoubledQuotes", Q + "he" + Q + Q + "said" + Q + Q + Q, {{"he\"said\""}}},
        CsvCase{"QuoteInsideUnquoted", "a" + Q + "b,c", {{"a\"b", "c"}}},
        CsvCase{"QuotedAcrossLines", Q + "one\ntwo" + Q, {{"one\r\ntwo"}}},
        CsvCase{"QuotedAcrossCrLfLines", Q + "one\r\ntwo" + Q + ",3", {{"one\r\ntwo", "3"}}},
        CsvCase{"LfEnds", "h1,h2\n1,2\n3,4\n", {{"h1", "h2"}, {"1", "2"}, {"3", "4"}}},
        CsvCase{"CrLfEnds", "h1,h2\r\n1,2\r\n3,4\r\n", {{"h1", "h2"}, {"1", "2"}, {"3", "4"}}},
        CsvCase{"CrEnds", "h1,h2\r1,2\r3,4\r", {{"h1", "h2"}, {"1", "2"}, {"3", "4"}}},
        CsvCase{"TrailingComma", "a,\n", {{"a", ""}}}, CsvCase{"OnlyAComma", ",", {{"", ""}}},
        CsvCase{"BlankLineIsAnEmptyRecord", "a\n\nb", {{"a"}, {}, {"b"}}}, CsvCase{"Empty", "", {}},
        CsvCase{"ReopenedAfterClosingQuote",
                Q + "ab" + Q + "cd,e\nf" + Q + ",g",
                {{"abcd,e\r\nf", "g"}}},
        CsvCase{"OpenQuoteRunsToTheEnd", "a," + Q + "b\nc", {{"a", "b\r\nc\r\n"}}},
        CsvCase{"SpacesAndTabsKept", " a ,\tb", {{" a ", "\tb"}}},
        CsvCase{"Utf8Untouched", "名字,描述\n小橙,快递员", {{"名字", "描述"}, {"小橙", "快递员"}}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

TEST(CsvParser2, ReportsTheLineOnWhichEachRecordStarts) {
    std::vector<int> lines;
    auto grid = CsvParser2::Parse("h\n\"two\nlines\"\n\nlast", lines);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5}));
}

// Where a quoted field that never closes was opened: its line and its field in the record.
TEST(CsvParser2, NamesWhereAQuoteLeftOpenBegan) {
    struct Case {
        const char* text;
        OpenQuote open;
    } cases[] = {
        {"h\n\"two\nlines\"\nlast", {0, 0}},  // closed on the next line
        {"a,b\nc,\"d\ne,f\ng", {2, 1}},       // opened in field 2 of line 2
        {"\"ab\"cd,e\nf", {1, 0}},            // reopened after its closing quote
        {"x,\"say \"\"hi\"\"\ny", {1, 1}},    // doubled quotes are no closing ones
        {"x,\"ok\"\"\"\ny,\"", {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> lines;
        OpenQuote open{99, 99};
        CsvParser2::Parse(c.text, lines, &open);
        EXPECT_EQ(open.line, c.open.line) << c.text;
        if (c.open.line) {
            EXPECT_EQ(open.field, c.open.field) << c.text;
        }
    }
}

}  // namespace
}  // namespace Tovu::Config
