// A calculator for arithmetic terms written as text ("12+3*4"), in 32-bit
// integers or in doubles, with optional named variables, and tests of
// equations ("a+1>=b"). Scripts and game data evaluate conditions with it.
//
// Grammar: sums of products of numbers, no parentheses; "+" and "-" bind
// weaker than "*", the middle dot (0xB7), ":" and "/"; operators of one level
// apply from left to right. A "+" or "-" at the start of a piece or right
// after another operator (blanks allowed) is the sign of what follows, so
// "3*-2" is -6 and "5--3" is 8. White space (character set 16) around numbers
// is ignored.
//
// Integer terms wrap modulo 2^32; a number is read like strtol with a 32-bit
// long (clamped to its range; text that is no number counts 0). Double terms
// take numbers (first character a digit), variables (first character a
// letter; the variable form only) and percentages ("50%" is 0.5: a number or
// variable followed by "%"); an empty piece counts 0.
//
// Errors (an unexpected piece, a division by zero, a missing or refused
// variable) are shown in a message box captioned "RuvuDodu"; the faulty piece
// or quotient counts 0 and the calculation goes on. Call from one thread at a
// time per variable array.
#pragma once

#include <corelib/MCString.h>
#include <corelib/MString.h>
#include <corelib/RBasic.h>
#include <corelib/ZnArray.h>

#include <cstdint>

// One named variable; the array holds it by reference count.
class Math_calcVars : public RBasic {
public:
    Math_calcVars() = default;
    Math_calcVars(MCString const& name, double value) : name(name), value(value) {}

    MString name;
    double value = 0.0;
};

using Math_calcVarArray = ZnArray<Math_calcVars, ImplZnArray>;

int32_t math_calcTermInt(MCString const& term);
double math_calcTermDouble(MCString const& term);
// ok is false when an error was reported while the term was calculated.
double math_calcTermDouble2(MCString const& term, bool& ok);
double math_calcTermDoubleVars(MCString const& term, Math_calcVarArray* vars);

// "left op right" with op one of "=", ">=", ">", "<=", "<" at the first '<',
// '>' or '='; both sides are integer terms. False without an operator.
bool math_checkEquationInt(MCString const& text);
// "left=right": true when the double terms differ by less than eps.
bool math_checkEquationDouble(MCString const& text, double eps);

// Variable names start with a letter (set 3) followed by identifier
// characters (set 18); they are compared ignoring case. math_setVar refuses
// any other name (answering false); math_getVar answers 0 for a missing one.
bool math_setVar(MCString const& name, double value, Math_calcVarArray* vars);
bool math_removeVar(MCString const& name, Math_calcVarArray* vars);
double math_getVar(MCString const& name, Math_calcVarArray* vars);
// Lists every variable through DMSG.
void math_traceVars(Math_calcVarArray* vars);
