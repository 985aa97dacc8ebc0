// Feeds outside text to the calculator: integer and double terms, terms with
// variables and both kinds of equation. Error boxes go to the discarding sink.

#include <corelib/Calculator.h>

#include <platform/MessageBox.h>

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool discarding = (platform::discardMessageBoxes(), true);
    (void)discarding;
    if (size > (1u << 14))
        return 0;
    // A copy of exactly `size` bytes, so reading past the text is caught.
    std::vector<char> bytes(data, data + size);
    const MCString term(bytes.data(), static_cast<int32_t>(size));

    math_calcTermInt(term);
    math_calcTermDouble(term);
    math_checkEquationInt(term);
    math_checkEquationDouble(term, 0.001);

    Math_calcVarArray vars;
    math_setVar("a", 1.5, &vars);
    math_setVar(term, 2.0, &vars);
    math_calcTermDoubleVars(term, &vars);
    math_removeVar(term, &vars);
    return 0;
}
