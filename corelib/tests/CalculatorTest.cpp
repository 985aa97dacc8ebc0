/*
 * Compares the term calculator's results for whole numbers, doubles, comparisons and variables
 * with fixed expectations. A bad term still yields a number, and the complaint goes out as an
 * error box that the platform layer records. That record outlives a single test, so the fixture
 * clears it in SetUp, and errors() empties it again after reading. A test therefore sees just the
 * boxes shown since its last look, in the order they came.
 */
#include <corelib/Calculator.h>

#include <platform/MessageBox.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Calculator : public ::testing::Test {
protected:
    void SetUp() override { platform::clearRecordedMessageBoxes(); }

    // The texts of the boxes shown since the last call; each must be an
    // error box captioned "RuvuDodu".
    std::vector<std::string> errors()
    {
        // The expectations in the loop do not stop it, so a box with a wrong caption or icon fails
        // the test but its text is still collected.
        std::vector<std::string> texts;
        for (const auto& box : platform::recordedMessageBoxes()) {
            EXPECT_EQ(box.caption, "RuvuDodu");
            EXPECT_TRUE(box.type & MB_ICONERROR);
            texts.push_back(box.text);
        }
        platform::clearRecordedMessageBoxes();
        return texts;
    }
};

TEST_F(Calculator, IntegerTerms)
{
    struct Case {
        char const* term;
        int32_t expected;
    };
    // Products and quotients go left to right with truncation: 12/5*2 is 2*2 = 4, and -7/2 is -3.
    // The middle-dot literal is split in two because a hex escape swallows the hex digits after
    // it, so "\xB73" would be read as one character.
    const Case cases[] = {
        {"2+3*4", 14},
        {"12/5*2", 4},
        {"12:5", 2},
        {" \t7\r\n", 7},
        {"", 0},
        {"3\xB7" "3", 9},
        {"-5", -5},
        {"- 5", -5},
        {"3*-2", -6},
        {"3 * - 2", -6},
        {"5--3", 8},
        {"5-+3", 2},
        {"10-2-3", 5},
        {"-7/2", -3},
        {"abc", 0},
        {"12abc+1", 13},
        {"2147483647+1", INT32_MIN},          // modulo 2^32
        {"65536*65536", 0},
        {"99999999999", INT32_MAX},           // clamped like a 32-bit strtol
        {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math_calcTermInt(c.term), c.expected) << c.term;
    EXPECT_TRUE(errors().empty());
}

TEST_F(Calculator, IntegerDivisionByZeroIsReportedAndCountsZero)
{
    // The failed quotient counts as 0 and the term goes on, giving 0+5 = 5. The second quotient
    // would be 2147483648, one more than an int32_t holds, and is reported with the same text as a
    // zero divisor.
    EXPECT_EQ(math_calcTermInt("7/0+5"), 5);
    EXPECT_EQ(math_calcTermInt("-2147483648/-1"), 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Devision by Zero!\r\nTerm:7/0+5\n",
                                                  "Devision by Zero!\r\nTerm:-2147483648/-1\n"}));
}

TEST_F(Calculator, DoubleTerms)
{
    struct Case {
        char const* term;
        double expected;
    };
    const Case cases[] = {
        {"2+3*4", 14},
        {"1.5*2", 3},
        {"7/2", 3.5},
        {"50%", 0.5},
        {"200 % * 3", 6},
        {"-2.5+1", -1.5},
        {"3*-2", -6},
        {"", 0},
    };
    for (const Case& c : cases) {
        // Starts as false so that the check below proves the call sets it on success.
        bool ok = false;
        EXPECT_DOUBLE_EQ(math_calcTermDouble2(c.term, ok), c.expected) << c.term;
        EXPECT_TRUE(ok) << c.term;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(Calculator, DoubleErrorsAreReportedAndTheTermGoesOn)
{
    bool ok = true;
    // Both x and .5 are reported and count as 0, leaving 1+0*2+0 = 1. A number needs a digit
    // before its point.
    EXPECT_DOUBLE_EQ(math_calcTermDouble2("1+x*2+.5", ok), 1);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(math_calcTermDouble2("4/0+1", ok), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Token was unexpected!\r\nName:x\n",
                                                  "Token was unexpected!\r\nName:.5\n",
                                                  "Devision by Zero!\r\nTerm:4/0+1\n"}));
}

TEST_F(Calculator, Equations)
{
    struct Case {
        char const* text;
        bool holds;
    };
    const Case cases[] = {
        {"5>=5", true}, {"4<3", false}, {"4<=4", true}, {"2+2=4", true}, {"2+2=5", false},
        {"3>2", true},  {"2>3", false}, {"1<2", true},  {"no comparison", false}, {"", false},
        {"3*-2=-6", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(math_checkEquationInt(c.text), c.holds) << c.text;
    // The third side of the check is the tolerance: 0.3 and 0.31 differ by 0.01, far above 0.0001.
    // A text without a comparison stays false however wide the tolerance is.
    EXPECT_TRUE(math_checkEquationDouble("0.1+0.2=0.3", 0.0001));
    EXPECT_FALSE(math_checkEquationDouble("0.1+0.2=0.31", 0.0001));
    EXPECT_FALSE(math_checkEquationDouble("0.3", 1.0));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Calculator, Variables)
{
    Math_calcVarArray vars;
    EXPECT_TRUE(math_setVar("a", 2.5, &vars));
    EXPECT_TRUE(math_setVar("Zahl_2", 4, &vars));
    EXPECT_TRUE(math_setVar("A", 3, &vars));   // the same variable
    EXPECT_EQ(vars.getSize(), 2);
    EXPECT_DOUBLE_EQ(math_getVar("a", &vars), 3);
    EXPECT_DOUBLE_EQ(math_calcTermDoubleVars("a*zahl_2+1", &vars), 13);
    // A percent sign divides just its own operand by 100, so this is -3 + 4/100 = -2.96.
    EXPECT_DOUBLE_EQ(math_calcTermDoubleVars("-a+Zahl_2%", &vars), -2.96);
    EXPECT_TRUE(errors().empty());

    EXPECT_FALSE(math_setVar("2x", 1, &vars));
    EXPECT_FALSE(math_setVar("a b", 1, &vars));
    EXPECT_FALSE(math_setVar("", 1, &vars));
    // A missing variable reads as 0, so the box is what tells it from a variable that holds 0.
    EXPECT_DOUBLE_EQ(math_getVar("missing", &vars), 0);
    EXPECT_EQ(errors(), (std::vector<std::string>{"Variablename not allowed!\r\nName:2x\n",
                                                  "Variablename not allowed!\r\nName:a b\n",
                                                  "Variablename not allowed!\r\nName:\n",
                                                  "Variable not found!\r\nName:missing\n"}));

    EXPECT_TRUE(math_removeVar("ZAHL_2", &vars));
    // Removing a name that is already gone answers false without a box, unlike reading it.
    EXPECT_FALSE(math_removeVar("zahl_2", &vars));
    EXPECT_EQ(vars.getSize(), 1);
    math_traceVars(&vars);
    EXPECT_TRUE(errors().empty());
}

} // namespace
