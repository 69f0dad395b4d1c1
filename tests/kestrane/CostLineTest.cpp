#include "CostLine.h"
#include "CostLineByStrtod.h"

#include "CostReferences.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr double largest = std::numeric_limits<double>::max();

// m × 2^-1075 for an odd m, a halfway point between two doubles below the least normal one,
// written out whole: m × 5^1075 × 10^-1075. The longest halfway points are of this kind.
std::string halfway(unsigned long long m) {
    std::string digits = std::to_string(m); // m × 5^n, most significant digit first
    for (int n = 0; n < 1075; ++n) {
        int carry = 0;
        for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
            const int product = (*digit - '0') * 5 + carry;
            *digit = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        if (carry > 0) {
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
        }
    }
    return "0." + std::string(1075 - digits.size(), '0') + digits;
}

// 2^-1075, the halfway point between 0 and the least denormal: 752 significant digits.
std::string leastHalfway() {
    return halfway(1);
}

// (2^53 - 1) × 2^-1075, the halfway point between the largest denormal and the least normal
// double: 768 significant digits, the most that any halfway point has.
std::string longestHalfway() {
    return halfway((1ULL << 53) - 1);
}

// A cost line, and the cost that formatted input of a double (libstdc++'s, the rule) reads.
struct CostCase {
    std::string line;
    double cost;
};

const CostCase costCases[] = {
    {"250.5", 250.5},
    {"  12.5", 12.5},
    {"\t7", 7},
    {"\v\f\r42", 42},
    {"25 dollars", 25},
    {"$25", 0},
    {"1,500", 1}, // a comma ends the number
    {"1e3", 1e3},
    {"1E3", 1e3},
    {"-5", -5},
    {"+3", 3},
    {".5", .5},
    {"-.5", -.5},
    {"+.5", .5},
    {"5.", 5},
    {"0", 0},
    {"-0", -0.0},
    {"007", 7},
    {"00.5", .5},
    // Nothing, or what cannot be read whole, reads as 0.
    {"", 0},
    {" ", 0},
    {"abc", 0},
    {"-", 0},
    {"+", 0},
    {".", 0},
    {"-.", 0},
    {"e5", 0},
    {"1e", 0},
    {"1e+", 0},
    {"1e-", 0},
    {"--5", 0},
    {"+-5", 0},
    // What follows the number is ignored.
    {"1.e5", 1e5},
    {"1.5.5", 1.5},
    {"1e5e5", 1e5},
    {"1e5.5", 1e5},
    {"1\xff", 1},
    {"\xe9\x31", 0},
    // Hexadecimal numbers, infinities and NaN are no numbers: the 0 before the x is one.
    {"0x10", 0},
    {"0x1p3", 0},
    {"inf", 0},
    {"-infinity", 0},
    {"nan", 0},
    {"NAN(1)", 0},
    // Beyond a double's range: the largest double, or what strtod makes of an underflow.
    {"1e400", largest},
    {"-1e400", -largest},
    {"  +1e400 and more", largest},
    {"1.7976931348623159e308", largest},
    {"1e99999999999999999999", largest},
    {"1e-400", 0},
    {"-1e-400", -0.0},
    {"-0.5e-99999999999999999999", -0.0},
    {"0.000000000000000000000000000000001e-300", 0},
    // Correctly rounded.
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"2.2250738585072011e-308", 2.2250738585072011e-308},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"0.1", 0.1},
    {"0.3", 0.3},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"9007199254740993", 9007199254740992.0}, // halfway: to even
    // Long digit strings, which the strtod reading brings to a few hundred digits first.
    {"9007199254740993." + std::string(1000, '0') + "1", 9007199254740994.0},
    {"9007199254740993." + std::string(1000, '0'), 9007199254740992.0},
    {std::string(1000, '0') + "1.5", 1.5},
    {"0." + std::string(1000, '0') + "15e1002", 15},
    {"1" + std::string(1000, '0') + "e-1000", 1},
    {"1" + std::string(1000, '0'), largest},
    {"0." + std::string(1000, '0') + "1", 0},
    {"1." + std::string(2000, '9'), 2},
    // Just past a tie, far down: only a dropped digit that is not the last one tells.
    {"9007199254740993." + std::string(1000, '0') + "10", 9007199254740994.0},
    // Just past a tie that takes 55 and 752 significant digits to write: fewer kept digits
    // would round to even, down.
    {"1.000000000000000111022302462515654042363166809082031250001", 1.0000000000000002},
    {leastHalfway() + "1", std::numeric_limits<double>::denorm_min()},
    {leastHalfway(), 0},
    // The longest tie, which goes to even, up to the least normal double: kept to 760 digits
    // and a 1 for the rest, it would read as below the tie, and round down.
    {longestHalfway(), std::numeric_limits<double>::min()},
    // 800 digits and an exponent that together stay in range, far as each alone goes.
    {std::string(800, '1') + "e-1100", 1.1111111111111111e-301},
    // A written exponent of 2,000,001 that makes up for two million zeros.
    {"0." + std::string(2000000, '0') + "1e2000001", 1},
    // Lines of 100 KB and more, whose long runs of zeros the written exponent makes up for:
    // the digits' count must not be limited before the exponent is added.
    {"1" + std::string(200000, '0') + "e-200000", 1},
    {"1" + std::string(200000, '0') + "e-199990", 1e10},
    {"0." + std::string(150000, '0') + "1e150010", 1e9},
    {"0." + std::string(100001, '0') + "1e100010", 1e8},
    {"-0." + std::string(100001, '0') + "1e100010", -1e8},
    // And what it does not make up for stays out of range.
    {"0." + std::string(200000, '0') + "1e100000", 0},
    {"0." + std::string(200000, '0') + "1e100300", 0},
    {"1" + std::string(200000, '0') + "e-100000", largest},
};

TEST(ReadCost, ReadsEachLineAsTheRuleDoes) {
    for (const CostCase& row : costCases) {
        const double cost = readCost(row.line);
        EXPECT_TRUE(sameDouble(cost, row.cost))
            << "line of " << row.line.size() << " bytes \"" << row.line.substr(0, 40)
            << "\": " << cost << ", not " << row.cost;
    }
}

TEST(ReadCost, TheStrtodReadingGivesTheSame) {
    for (const CostCase& row : costCases) {
        const double cost = readCostByStrtod(row.line);
        EXPECT_TRUE(sameDouble(cost, row.cost))
            << "line of " << row.line.size() << " bytes \"" << row.line.substr(0, 40)
            << "\": " << cost << ", not " << row.cost;
    }
}

#if defined(__GLIBCXX__)
// libstdc++'s own formatted input is the rule; other libraries' streams read hexadecimal
// numbers, infinities and NaN too. (Where the C library under it cannot read the longest
// lines, those rows hold by the rule alone.)
TEST(ReadCost, GivesWhatLibstdcxxStreamsGive) {
    for (const CostCase& row : costCases) {
        if (!strtodReads(row.line)) {
            continue;
        }
        EXPECT_TRUE(sameDouble(row.cost, costByTheStream(row.line)))
            << "line \"" << row.line.substr(0, 40) << "\"";
    }
}
#endif

} // namespace
