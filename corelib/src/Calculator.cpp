/*
 * Evaluates arithmetic terms and simple equations given as text, in 32-bit integers or in doubles,
 * and keeps a list of named values that double terms can use. Control runs from sum through
 * product to the number reader of an arithmetic object; foldPieces does the splitting on both
 * levels, so products bind tighter than sums. The arithmetic object carries the term for messages
 * and an ok flag that errors clear. An error opens a message box, counts as 0 and lets the
 * evaluation go on.
 */
#include <corelib/Calculator.h>

#include <corelib/MCharset.h>

#include <platform/MessageBox.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Being a char, the constant equals a text byte of the same bits whether char is signed or not.
constexpr char kMiddleDot = '\xB7';
constexpr char const* kCaption = "RuvuDodu";

// Trimming, sign removal and the operator test in sum share this set, so they agree on what is
// blank.
MCharset const& whiteSpace() { return MCharset::getSet(16); }

bool isSumOperator(char c) { return c == '+' || c == '-'; }
bool isProductOperator(char c) { return c == '*' || c == kMiddleDot || c == ':' || c == '/'; }
bool isDivision(char c) { return c == ':' || c == '/'; }

std::string toText(MCString const& s)
{
    // A null start address is replaced because std::string must not be built from a null pointer.
    return std::string(s.getStartAdr() ? s.getStartAdr() : "", static_cast<size_t>(s.strLen()));
}

void showError(char const* format, MCString const& detail)
{
    // The format must hold one %s. The temporary behind c_str() lives until the end of this
    // statement, long enough for printf.
    const MString text = MString().printf(format, toText(detail).c_str());
    MessageBox(nullptr, text.getStr(), kCaption, MB_OK | MB_ICONERROR);
}

MCString trimmed(MCString s)
{
    s.removeHead(whiteSpace());
    s.removeTail(whiteSpace());
    return s;
}

bool allowedName(MCString const& name)
{
    // The first character must be in set 3, which unsignedNumber also uses to recognise a
    // variable.
    if (name.strLen() == 0 || !MCharset::getSet(3).isInSet(name.getChr(0)))
        return false;
    for (int32_t i = 1; i < name.strLen(); ++i)
        if (!MCharset::getSet(18).isInSet(name.getChr(i)))
            return false;
    return true;
}

// Linear search that ignores case and blanks around the wanted name. It answers -1 when nothing
// matches and also for a null list, and the callers rely on that to leave a null list alone.
int32_t findVar(MCString const& name, Math_calcVarArray* vars)
{
    if (!vars)
        return -1;
    const MCString wanted = trimmed(name);
    for (int32_t i = 0; i < vars->getSize(); ++i) {
        Math_calcVars* v = vars->getElemAt(i);
        if (v && strcmpci(MCString(v->name), wanted) == 0)
            return i;
    }
    return -1;
}

// Removes the leading signs (blanks between them allowed); true when they
// negate what follows.
bool takeSigns(MCString& piece)
{
    bool negative = false;
    for (;;) {
        piece.removeHead(whiteSpace());
        const char c = piece.getChr(0);
        if (!isSumOperator(c) || piece.strLen() == 0)
            return negative;
        // Each minus flips the sign, so "- -3" comes out positive.
        negative ^= c == '-';
        piece.removeHead(1);
    }
}

// Integer arithmetic modulo 2^32, numbers read like a 32-bit strtol.
struct IntArithmetic {
    using Value = int32_t;

    MCString term;
    bool ok = true;

    // Reads digits up to the first other character: "12abc" gives 12, and a piece that does not
    // start with a digit after its signs gives 0, without a message.
    Value number(MCString piece)
    {
        const bool negative = takeSigns(piece);
        int64_t magnitude = 0;
        for (int32_t i = 0; i < piece.strLen(); ++i) {
            const char c = piece.getChr(i);
            if (c < '0' || c > '9')
                break;
            // The cap keeps magnitude * 10 far inside 64 bits however many digits follow. It is
            // 2^31, not 2^31 - 1, because -2147483648 needs it.
            magnitude = std::min<int64_t>(magnitude * 10 + (c - '0'), int64_t{1} << 31);
        }
        const int64_t value = negative ? -magnitude : magnitude;
        // Only the positive side can still be too large: 3000000000 was capped to 2147483648 and
        // becomes 2147483647, while -3000000000 becomes -2147483648.
        return static_cast<Value>(std::min<int64_t>(value, std::numeric_limits<Value>::max()));
    }
    // Unsigned sums wrap by definition, where signed overflow would be undefined: 2147483647 + 1
    // gives -2147483648.
    static Value wrap(uint32_t v) { return static_cast<Value>(v); }
    Value add(Value a, Value b) const { return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    Value sub(Value a, Value b) const { return wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    Value mul(Value a, Value b) const { return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
    Value div(Value a, Value b)
    {
        // The smallest value divided by -1 would be 2147483648, which does not fit, so it is
        // handled together with the zero divisor.
        if (b == 0 || (a == std::numeric_limits<Value>::min() && b == -1)) {
            showError("Devision by Zero!\r\nTerm:%s\n", term);
            ok = false;
            return 0;
        }
        return a / b;
    }
};

struct DoubleArithmetic {
    using Value = double;

    MCString term;
    Math_calcVarArray* vars = nullptr;
    bool ok = true;

    Value number(MCString piece)
    {
        const bool negative = takeSigns(piece);
        piece = trimmed(piece);
        const Value value = unsignedNumber(piece);
        return negative ? -value : value;
    }
    Value unsignedNumber(MCString const& piece)
    {
        if (piece.strLen() == 0)
            return 0.0;
        const char first = piece.getChr(0);
        // Tested first, so that a percent sign works after numbers and variables alike. One sign
        // is removed per recursion: "50%" gives 0.5 and "50%%" gives 0.005.
        if (piece.getChr(piece.strLen() - 1) == '%' && piece.strLen() > 1) {
            MCString base = piece;
            base.removeTail(1);
            base = trimmed(base);
            if (base.strLen() > 0)
                return unsignedNumber(base) / 100.0;
        } else if (MCharset::getSet(4).isInSet(first)) {
            // atof stops at the first character that does not fit, so text after the number is
            // ignored.
            return std::atof(toText(piece).c_str());
        } else if (vars && MCharset::getSet(3).isInSet(first)) {
            // math_getVar reports a missing name but returns 0, which could be a real value, so
            // the lookup is made here too in order to clear ok. Once false, ok stays false.
            ok = ok && findVar(piece, vars) >= 0;
            return math_getVar(piece, vars);
        }
        showError("Token was unexpected!\r\nName:%s\n", piece);
        ok = false;
        return 0.0;
    }
    Value add(Value a, Value b) const { return a + b; }
    Value sub(Value a, Value b) const { return a - b; }
    Value mul(Value a, Value b) const { return a * b; }
    Value div(Value a, Value b)
    {
        // Negative zero compares equal to 0.0 and is caught as well.
        if (b == 0.0) {
            showError("Devision by Zero!\r\nTerm:%s\n", term);
            ok = false;
            return 0.0;
        }
        return a / b;
    }
};

// Splits `text` before each character `splitsAt` accepts and folds the
// pieces from the left: the first piece's value, then combine(value, operator,
// next piece's value) for each split.
template <class Value, class SplitsAt, class Evaluate, class Combine>
Value foldPieces(MCString const& text, SplitsAt splitsAt, Evaluate evaluate, Combine combine)
{
    char const* s = text.getStartAdr();
    const int32_t n = text.strLen();
    Value value{};
    char op = 0;
    int32_t start = 0;
    // Running to n inclusive evaluates the last piece, which no operator ends; empty text gives
    // one empty piece. Until the first split op is 0, so the first value is taken as it is.
    for (int32_t i = 0; i <= n; ++i) {
        if (i < n && !splitsAt(s[i]))
            continue;
        const Value piece = evaluate(MCString(s + start, i - start));
        value = op == 0 ? piece : combine(value, op, piece);
        if (i < n)
            op = s[i];
        start = i + 1;
    }
    return value;
}

// Factors combine strictly from the left: in integers "7/2*2" is 3*2 = 6.
template <class Arithmetic>
typename Arithmetic::Value product(MCString const& piece, Arithmetic& arith)
{
    using Value = typename Arithmetic::Value;
    const auto evaluate = [&](MCString const& factor) { return arith.number(factor); };
    const auto combine = [&](Value value, char op, Value factor) {
        return isDivision(op) ? arith.div(value, factor) : arith.mul(value, factor);
    };
    return foldPieces<Value>(piece, isProductOperator, evaluate, combine);
}

template <class Arithmetic>
typename Arithmetic::Value sum(MCString const& term, Arithmetic& arith)
{
    using Value = typename Arithmetic::Value;
    // A '+' or '-' is an operator only after an operand: at the start or
    // after another operator it is a sign and stays in the piece.
    bool afterOperand = false;
    MCharset const& ws = whiteSpace();
    // Keeps state between calls, so it must see each character exactly once and in order, as
    // foldPieces does. Blanks leave the state alone. In "5 - -3" the first minus follows an
    // operand and splits, the second stays with the 3, and the result is 5 - (-3) = 8.
    const auto splitsAt = [&](char c) {
        if (ws.isInSet(c))
            return false;
        const bool isOperator = isSumOperator(c) && afterOperand;
        afterOperand = !isSumOperator(c) && !isProductOperator(c);
        return isOperator;
    };
    const auto evaluate = [&](MCString const& piece) { return product(piece, arith); };
    const auto combine = [&](Value value, char op, Value piece) {
        return op == '-' ? arith.sub(value, piece) : arith.add(value, piece);
    };
    return foldPieces<Value>(term, splitsAt, evaluate, combine);
}

double calcDouble(MCString const& term, Math_calcVarArray* vars, bool& ok)
{
    DoubleArithmetic arith{term, vars};
    const double value = sum(term, arith);
    ok = arith.ok;
    return value;
}

} // namespace

int32_t math_calcTermInt(MCString const& term)
{
    IntArithmetic arith{term};
    return sum(term, arith);
}

// Drops the status; a caller that must tell an error from a real 0 needs math_calcTermDouble2.
double math_calcTermDouble(MCString const& term)
{
    bool ok = true;
    return calcDouble(term, nullptr, ok);
}

double math_calcTermDouble2(MCString const& term, bool& ok) { return calcDouble(term, nullptr, ok); }

double math_calcTermDoubleVars(MCString const& term, Math_calcVarArray* vars)
{
    bool ok = true;
    return calcDouble(term, vars, ok);
}

bool math_checkEquationInt(MCString const& text)
{
    char const* s = text.getStartAdr();
    const int32_t n = text.strLen();
    int32_t at = 0;
    while (at < n && s[at] != '<' && s[at] != '>' && s[at] != '=')
        ++at;
    if (at == n)
        return false;
    const char first = s[at];
    // For "2+1<=3" at is 3 and orEqual holds, so the right side starts at 5 and 3 <= 3 is true.
    const bool orEqual = first != '=' && at + 1 < n && s[at + 1] == '=';
    const int32_t rightStart = at + (orEqual ? 2 : 1);
    const int32_t left = math_calcTermInt(MCString(s, at));
    const int32_t right = math_calcTermInt(MCString(s + rightStart, n - rightStart));
    switch (first) {
    case '=': return left == right;
    case '<': return orEqual ? left <= right : left < right;
    default: return orEqual ? left >= right : left > right;
    }
}

bool math_checkEquationDouble(MCString const& text, double eps)
{
    char const* s = text.getStartAdr();
    const int32_t n = text.strLen();
    int32_t at = 0;
    while (at < n && s[at] != '=')
        ++at;
    if (at == n)
        return false;
    const double left = math_calcTermDouble(MCString(s, at));
    const double right = math_calcTermDouble(MCString(s + at + 1, n - at - 1));
    // The bound is strict: with an eps of 0 even equal sides fail.
    return std::fabs(left - right) < eps;
}

bool math_setVar(MCString const& name, double value, Math_calcVarArray* vars)
{
    const MCString wanted = trimmed(name);
    if (!vars || !allowedName(wanted)) {
        showError("Variablename not allowed!\r\nName:%s\n", name);
        return false;
    }
    // Setting "X" after "x" changes the value of the existing entry, which keeps its spelling, and
    // adds no second one.
    const int32_t index = findVar(wanted, vars);
    if (index >= 0) {
        vars->getElemAt(index)->value = value;
        return true;
    }
    return vars->addTail(new Math_calcVars(wanted, value));
}

bool math_removeVar(MCString const& name, Math_calcVarArray* vars)
{
    const int32_t index = findVar(name, vars);
    // For a null list the index is -1, and && then skips the removal.
    return index >= 0 && vars->removeElemAt(index);
}

double math_getVar(MCString const& name, Math_calcVarArray* vars)
{
    const int32_t index = findVar(name, vars);
    if (index < 0) {
        showError("Variable not found!\r\nName:%s\n", name);
        return 0.0;
    }
    return vars->getElemAt(index)->value;
}

void math_traceVars(Math_calcVarArray* vars)
{
    DMSG("----------------- RUVUDODU VARIABLES: --------------------------\n");
    if (!vars)
        return;
    for (int32_t i = 0; i < vars->getSize(); ++i)
        if (Math_calcVars* v = vars->getElemAt(i))
            DMSG("%-30s = %10.2f\n", v->name.getStr(), v->value);
}
