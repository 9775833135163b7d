/*
 * Splits CSV text into records of fields with a small state machine. Parse walks the input one
 * physical line at a time and hands each character to the current state, which stores text in the
 * ParserContext and returns the state to go on with. The context gathers characters into fields,
 * fields into records, and notes the line on which each record began. Quoted fields may hold
 * commas, doubled quotes and line breaks.
 */
#include "config/CsvParser2.h"

namespace Tovu::Config {

void ParserContext::AddValue() {
    _currentLine.push_back(std::move(_currentValue));
    // A moved-from string has no guaranteed content, so it is cleared before the next field is
    // built in it.
    _currentValue.clear();
}

void ParserContext::AddLine() {
    _lines.push_back(std::move(_currentLine));
    _currentLine.clear();
    // Keeps recordLines parallel to _lines, one entry per record.
    recordLines.push_back(currentRecordLine);
}

CsvGrid ParserContext::GetAllLines() {
    // Every state but the quoted one closes its record at a line end, so something is left here
    // only when the input ends inside an open quote. That text is kept as a last field and record.
    if (!_currentValue.empty())
        AddValue();
    if (!_currentLine.empty())
        AddLine();
    return std::move(_lines);
}

namespace {

// Declared ahead so that the states can name one another before the objects behind them exist.
const ParserState& LineStart();
const ParserState& ValueStart();
const ParserState& Value();
const ParserState& QuotedValue();
const ParserState& QuoteAfterQuoted();

class LineStartState : public ParserState {
public:
    const ParserState& AnyChar(char ch, ParserContext& c) const override {
        c.AddChar(ch);
        return Value();
    }
    const ParserState& Comma(ParserContext& c) const override {
        c.AddValue();
        return ValueStart();
    }
    const ParserState& Quote(ParserContext&) const override { return QuotedValue(); }
    // A blank line becomes a record with no fields, not a record with one empty field.
    const ParserState& EndOfLine(ParserContext& c) const override {
        c.AddLine();
        return LineStart();
    }
};

// Like the start of a line, except that a line end closes the (empty) field first.
class ValueStartState : public LineStartState {
public:
    // The comma before promised another field, so "a," gives two fields, the second one empty.
    const ParserState& EndOfLine(ParserContext& c) const override {
        c.AddValue();
        c.AddLine();
        return LineStart();
    }
};

class ValueState : public ParserState {
public:
    const ParserState& AnyChar(char ch, ParserContext& c) const override {
        c.AddChar(ch);
        return Value();
    }
    const ParserState& Comma(ParserContext& c) const override {
        c.AddValue();
        return ValueStart();
    }
    // A quote inside an unquoted field is plain text: 5"x stays 5"x.
    const ParserState& Quote(ParserContext& c) const override {
        c.AddChar('"');
        return Value();
    }
    const ParserState& EndOfLine(ParserContext& c) const override {
        c.AddValue();
        c.AddLine();
        return LineStart();
    }
};

class QuotedValueState : public ParserState {
public:
    const ParserState& AnyChar(char ch, ParserContext& c) const override {
        c.AddChar(ch);
        return QuotedValue();
    }
    const ParserState& Comma(ParserContext& c) const override {
        c.AddChar(',');
        return QuotedValue();
    }
    const ParserState& Quote(ParserContext&) const override { return QuoteAfterQuoted(); }
    // A line break inside quotes is always stored as CR LF, whatever the file uses.
    const ParserState& EndOfLine(ParserContext& c) const override {
        c.AddChar('\r');
        c.AddChar('\n');
        return QuotedValue();
    }
};

// Entered after a quote inside a quoted field, when it is still open whether that quote closes the
// field. A second quote makes it a literal one, so "a""b" reads as a"b. Any other character goes
// back to quoted text, so "ab"c,d" is the single field abc,d.
class QuoteState : public ParserState {
public:
    const ParserState& AnyChar(char ch, ParserContext& c) const override {
        c.AddChar(ch);
        return QuotedValue();
    }
    const ParserState& Comma(ParserContext& c) const override {
        c.AddValue();
        return ValueStart();
    }
    const ParserState& Quote(ParserContext& c) const override {
        c.AddChar('"');
        return QuotedValue();
    }
    const ParserState& EndOfLine(ParserContext& c) const override {
        c.AddValue();
        c.AddLine();
        return LineStart();
    }
};

// The states hold no data, so one shared object of each is enough, and Parse can tell states apart
// by address.
const LineStartState kLineStart;
const ValueStartState kValueStart;
const ValueState kValue;
const QuotedValueState kQuotedValue;
const QuoteState kQuote;

const ParserState& LineStart() {
    return kLineStart;
}
const ParserState& ValueStart() {
    return kValueStart;
}
const ParserState& Value() {
    return kValue;
}
const ParserState& QuotedValue() {
    return kQuotedValue;
}
const ParserState& QuoteAfterQuoted() {
    return kQuote;
}

}  // namespace

CsvGrid CsvParser2::Parse(std::string_view input) {
    std::vector<int> lines;
    return Parse(input, lines);
}

CsvGrid CsvParser2::Parse(std::string_view input, std::vector<int>& recordLines, OpenQuote* open) {
    ParserContext context;
    const ParserState* state = &LineStart();
    std::size_t i = 0;
    int physical = 0;
    OpenQuote lastOpened;
    // Lines end at LF, CR or CR LF, as a standard line reader splits them; a terminator at the
    // very end does not open a further empty line.
    while (i < input.size()) {
        ++physical;
        if (state == &LineStart())
            context.currentRecordLine = physical;
        while (i < input.size() && input[i] != '\n' && input[i] != '\r') {
            char ch = input[i++];
            const ParserState* before = state;
            if (ch == '"')
                state = &state->Quote(context);
            else if (ch == ',')
                state = &state->Comma(context);
            else
                state = &state->AnyChar(ch, context);
            // A field opens with a quote at its start, or again with any other character right
            // after its closing quote (a doubled quote is only an escaped one).
            const bool opens =
                state == &QuotedValue() && (before == &LineStart() || before == &ValueStart() ||
                                            (before == &QuoteAfterQuoted() && ch != '"'));
            if (opens)
                lastOpened = {physical, context.FieldsInRecord()};
        }
        if (i < input.size()) {
            if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
                ++i;
            ++i;
        }
        state = &state->EndOfLine(context);
    }
    // The line end has already been fed in, so a field closed at the very end of the text is back
    // at the line start. Only an open quote is still in the quoted state.
    if (open)
        *open = state == &QuotedValue() ? lastOpened : OpenQuote{};
    // Must run before recordLines is moved out, because it may still add the last record and its
    // line.
    CsvGrid grid = context.GetAllLines();
    recordLines = std::move(context.recordLines);
    return grid;
}

}  // namespace Tovu::Config
