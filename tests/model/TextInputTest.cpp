/*
 * Checks number parsing, number formatting, truncation to integers and the token reader against
 * fixed tables, generated text and files written to temporary directories. The reader tests rest
 * on the conversion tests: ParseFloat supplies the expected value for reals read through
 * CTokenReader, and FormatReal writes part of the generated text. Several reader tests build a
 * content string next to the list of its tokens, write it to a file, drain that file with
 * ReadAllTokens and compare the two lists. Generated cases draw on XorShift with fixed seeds, so a
 * failing token turns up again on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/Numeric.h"
#include "platform/TextInput.h"
#include "tests/model/ModelTestSupport.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(ParseReal, AcceptsSignPointAndExponent)
{
    float f = 0;
    EXPECT_TRUE(ParseFloat("+1.5e2", f));
    EXPECT_EQ(f, 150.0f);
}

TEST(ParseInt, AcceptsOnlyDecimalIntegersWithin32Bits)
{
    struct Case { const char* text; bool ok; std::int32_t value; };
    // Both limits are accepted and the next integer beyond either is refused, not clamped. Reals
    // differ: there a token outside the range still converts.
    const Case cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"+5", true, 5},
        {"-17", true, -17},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"++1", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"line", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("token '") + c.text + "'");
        // No case expects 12345, so a refused token that wrote anything, even 0, would show.
        std::int32_t v = 12345;
        EXPECT_EQ(ParseInt(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 12345) << "a refused token must leave the value alone";
    }
}

TEST(ParseReal, ConvertsWholeTokensAndSaturatesOutOfRange)
{
    // Here the form misleads about the size: 1e50 times e-5 is still far above the float range,
    // and 1e-61 times e+5 is still far below it.
    const std::string tinyPositional = "0." + std::string(50, '0') + "1";       // 1e-51
    const std::string hugeNegExponent = "1" + std::string(50, '0') + "e-5";     // 1e45
    const std::string tinyPosExponent = "0." + std::string(60, '0') + "1e+5";   // 1e-56
    // The text is a std::string so that the last case can hold a NUL as its second character. A
    // conversion that stopped at the NUL would accept that token as 1.
    struct Case { std::string text; bool ok; float f; double d; };
    const Case cases[] = {
        {"1.5", true, 1.5f, 1.5},
        {"-2", true, -2.0f, -2.0},
        {"+.5", true, 0.5f, 0.5},
        {"5.", true, 5.0f, 5.0},
        {"1e3", true, 1000.0f, 1000.0},
        {"1E-2", true, 0.01f, 0.01},
        {"-0.1e+1", true, -1.0f, -1.0},
        {"inf", true, kInfF, kInf},
        {"-inf", true, -kInfF, -kInf},
        {"Infinity", true, kInfF, kInf},
        // Beyond the type's range: infinity; too small for it: zero.
        {"1e39", true, kInfF, 1e39},
        {"-1e39", true, -kInfF, -1e39},
        {"1e-50", true, 0.0f, 1e-50},
        {"1e400", true, kInfF, kInf},
        {"-1e400", true, -kInfF, -kInf},
        {"1e-400", true, 0.0f, 0.0},
        {tinyPositional, true, 0.0f, 1e-51},
        {hugeNegExponent, true, kInfF, 1e45},
        {tinyPosExponent, true, 0.0f, 1e-56},
        // Not reals.
        {"1,5", false, 0, 0},
        {"1.5.3", false, 0, 0},
        {"e5", false, 0, 0},
        {".", false, 0, 0},
        {"1e", false, 0, 0},
        {"--1", false, 0, 0},
        {"+-1", false, 0, 0},
        {"", false, 0, 0},
        {"line", false, 0, 0},
        {std::string("1\0", 2), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("token '" + c.text.substr(0, 70) + "'");
        // No accepted case has the value 7, so it shows both a result that was not stored and a
        // refused token that wrote something.
        float f = 7.0f;
        double d = 7.0;
        EXPECT_EQ(ParseFloat(c.text, f), c.ok);
        EXPECT_EQ(ParseDouble(c.text, d), c.ok);
        if (c.ok) {
            EXPECT_EQ(f, c.f);
            // The double may differ by a few units in the last place, while the float above must
            // match exactly.
            EXPECT_DOUBLE_EQ(d, c.d);
        } else {
            EXPECT_EQ(f, 7.0f);
            EXPECT_EQ(d, 7.0);
        }
    }
    float f = 0;
    ASSERT_TRUE(ParseFloat("-1e-50", f));
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(f == 0.0f && std::signbit(f)) << "a tiny negative value keeps its sign";
    ASSERT_TRUE(ParseFloat("nan", f));
    // NaN is unequal even to itself, so a comparison with an expected value could not pass.
    EXPECT_TRUE(std::isnan(f));
}

// The conversions take any token, not only the ones the token reader hands
// out: a long positional number beyond even the double range must still be
// judged by its magnitude, not by the sign of an exponent it may not have.
TEST(ParseReal, LongTokensBeyondTheDoubleRangeAreJudgedByMagnitude)
{
    const std::string tiny = "0." + std::string(400, '0') + "1";   // 1e-401
    const std::string huge = "1" + std::string(400, '0') + "e-5";  // 1e395
    float f = 7;
    double d = 7;
    ASSERT_TRUE(ParseFloat(tiny, f));
    ASSERT_TRUE(ParseDouble(tiny, d));
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(ParseFloat(huge, f));
    ASSERT_TRUE(ParseDouble(huge, d));
    EXPECT_EQ(f, kInfF);
    EXPECT_EQ(d, kInf);
}

TEST(FormatReal, ShortestRoundTripTextWithAPoint)
{
    struct Case { double value; const char* text; };
    // Whole values carry no decimal point (100.0 gives "100"), the sign of zero is kept, and a
    // large value switches to exponent form.
    const Case doubles[] = {
        {1.5, "1.5"}, {-0.25, "-0.25"}, {0.1, "0.1"}, {100.0, "100"}, {-0.0, "-0"},
        {1e300, "1e+300"}, {kInf, "inf"}, {-kInf, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatReal(c.value), c.text);
    }
    // The float must be formatted as a float. Widened to double, 0.1f is about 0.10000000149, and
    // its shortest double text would show those extra digits.
    EXPECT_EQ(FormatReal(0.1f), "0.1");
    EXPECT_EQ(FormatReal(2.236068f), "2.236068");

    // Besides everyday values, the list holds the largest finite float and the smallest subnormal
    // one, where a digit too few would read back as another value or as infinity.
    const float floats[] = {0.1f, 1.0f / 3.0f, 65535.0f, -65535.0f, 3.4028235e38f,
                            std::numeric_limits<float>::denorm_min(), 2.236068f, 1e-7f};
    for (float v : floats) {
        float back = 0;
        ASSERT_TRUE(ParseFloat(FormatReal(v), back)) << FormatReal(v);
        // Equality is exact on purpose: the text must identify the very same float, not a close
        // one.
        EXPECT_EQ(back, v) << FormatReal(v);
    }
    // The last two are the smallest normal and the largest finite double.
    const double reals[] = {0.1, 1.0 / 3.0, 5242800.0, 1e-300, 2.2250738585072014e-308,
                            1.7976931348623157e308};
    for (double v : reals) {
        double back = 0;
        ASSERT_TRUE(ParseDouble(FormatReal(v), back)) << FormatReal(v);
        EXPECT_EQ(back, v) << FormatReal(v);
    }
}

TEST(TruncToInt, TruncatesTowardZeroAndSaturates)
{
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case { double v; std::int32_t expected; };
    // The values lie on both sides of each limit: 2147483647.9 reaches the maximum by dropping its
    // fraction, 2147483648.0 by saturating. A plain cast of an out-of-range double or a NaN is
    // undefined in C++, so these results have to be chosen explicitly.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {0.0, 0},
        {127.5, 127},
        {-3.1875, -3},
        {2147483647.9, kMax},
        {2147483648.0, kMax},
        {1e300, kMax},
        {kInf, kMax},
        {-2147483648.9, kMin},
        {-2147483649.0, kMin},
        {-1e300, kMin},
        {-kInf, kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatReal(c.v));
        EXPECT_EQ(TruncToInt(c.v), c.expected);
    }
    // The result is the value modulo 256, taken as non-negative: -3 + 256 = 253, 510 - 256 = 254,
    // -255 + 256 = 1.
    EXPECT_EQ(LowByte(-3), 253);
    EXPECT_EQ(LowByte(510), 254);
    EXPECT_EQ(LowByte(-255), 1);
    EXPECT_EQ(LowByte(kMax), 255);
    EXPECT_EQ(LowByte(kMin), 0);
}

// ---------------------------------------------------------------------------
// The token reader

namespace {

struct Token { std::string text; bool overlong; };

// Uses EXPECT for a failed Open because the ASSERT macros return without a value and so cannot be
// used in a function that returns a vector.
std::vector<Token> ReadAllTokens(const std::string& path)
{
    std::vector<Token> out;
    CTokenReader in;
    EXPECT_TRUE(in.Open(path));
    std::string_view t;
    bool overlong = false;
    // Each view is copied into a string of its own, so the list does not depend on the reader,
    // which is destroyed on return.
    while (in.ReadToken(t, overlong))
        out.push_back({std::string(t), overlong});
    // The end must be reported once ReadToken has returned false.
    EXPECT_TRUE(in.AtEnd());
    return out;
}

} // namespace

TEST(TokenReader, SplitsOnEveryKindOfWhiteSpace)
{
    tftest::TempDir dir;
    // Vertical tab and form feed separate too, so "2DA:\v1\f-2.5" is three tokens. Runs of white
    // space and the leading and trailing blanks must not produce empty tokens.
    const std::string path = dir.Write("ws.txt", " \t\r\n2DA:\v1\f-2.5\r\n\n\tline  x\r\n");
    const std::vector<Token> tokens = ReadAllTokens(path);
    const std::vector<std::string> expected = {"2DA:", "1", "-2.5", "line", "x"};
    // Stops here on a wrong count, since the loop indexes tokens by the expected size.
    ASSERT_EQ(tokens.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tokens[i].text, expected[i]);
        EXPECT_FALSE(tokens[i].overlong);
    }
}

TEST(TokenReader, ReadFunctionsConsumeTheTokenEvenWhenItIsOfTheWrongKind)
{
    tftest::TempDir dir;
    CTokenReader in;
    ASSERT_TRUE(in.Open(dir.Write("kinds.txt", "abc 1.5 2147483648 7 2.5")));
    std::int32_t n = 0;
    float f = 0;
    double d = 0;
    // Three refusals must use up exactly three tokens. If one were left in place, the ReadFloat
    // below would meet it instead of "7".
    EXPECT_FALSE(in.ReadInt(n));       // "abc"
    EXPECT_FALSE(in.ReadInt(n));       // "1.5"
    EXPECT_FALSE(in.ReadInt(n));       // too large for 32 bits
    EXPECT_TRUE(in.ReadFloat(f));      // "7"
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(in.AtEnd());
    EXPECT_TRUE(in.ReadDouble(d));
    EXPECT_EQ(d, 2.5);
    // The file ends right after "2.5", with no newline, and the end is already known without
    // another read attempt.
    EXPECT_TRUE(in.AtEnd());
    // A read at the end fails like a token of the wrong kind and leaves d at 2.5.
    EXPECT_FALSE(in.ReadDouble(d));
    EXPECT_EQ(d, 2.5);
    std::string_view w;
    EXPECT_FALSE(in.ReadWord(w));
}

TEST(TokenReader, OpenFailsForAMissingFile)
{
    tftest::TempDir dir;
    CTokenReader in;
    EXPECT_FALSE(in.Open(dir.Path("missing.dat")));
    // After a failed Open the reader behaves as if at the end, so a loop over ReadToken stops at
    // once.
    EXPECT_TRUE(in.AtEnd());
    std::string_view t;
    bool overlong = true;
    EXPECT_FALSE(in.ReadToken(t, overlong));
}

// Tokens up to the longest readable length come back whole; longer ones are
// skipped whole and flagged, wherever they lie relative to the reader's
// chunks, and reading goes on with the next token.
TEST(TokenReader, LongTokensAroundTheChunkBoundary)
{
    tftest::TempDir dir;
    const std::size_t max = CTokenReader::kMaxToken;
    // This token has exactly the longest readable length; the next one exceeds it by a single
    // character.
    const std::string exact(max, '7');
    std::string longer(max + 1, '8');
    // The '9' is the first character past the limit. If it appeared in the returned text, the cut
    // would be one too late.
    longer[max] = '9';
    // Where the long token starts; "head" and a blank come first.
    const std::size_t offsets[] = {5, 100, kMiB - max - 1, kMiB - max, kMiB - 200, kMiB - 1,
                                   kMiB, kMiB + 1, kMiB + 100, kMiB + max, kMiB + max + 1,
                                   2 * kMiB - 3};
    // Some offsets are exact fits: at kMiB - max the shorter token ends right at 1 MiB, at kMiB -
    // max - 1 the longer one does. The smallest offset, 5, leaves one blank after "head".
    for (std::size_t offset : offsets) {
        for (int which = 0; which < 2; ++which) {
            const std::string& token = which == 0 ? exact : longer;
            SCOPED_TRACE("token of " + std::to_string(token.size()) + " at offset " +
                         std::to_string(offset));
            const std::string content = "head" + std::string(offset - 4, ' ') + token + " tail 1.5\n";
            const std::vector<Token> tokens = ReadAllTokens(dir.Write("long.txt", content));
            // An overlong token must count once; if its remainder came back as another token,
            // there would be five.
            ASSERT_EQ(tokens.size(), 4u);
            EXPECT_EQ(tokens[0].text, "head");
            EXPECT_EQ(tokens[1].overlong, which == 1);
            // One expectation serves both tokens: substr returns the shorter one whole and the
            // first max characters of the longer one.
            EXPECT_EQ(tokens[1].text, token.substr(0, max));
            EXPECT_EQ(tokens[2].text, "tail");
            EXPECT_EQ(tokens[3].text, "1.5");
        }
    }
}

// Dense tokens of every length up to a few dozen characters, shifted over the
// 1 MiB offset one byte at a time: the reader sees exactly the tokens of the
// unpadded text.
TEST(TokenReader, TokensStraddlingOneMebibyteReadAsWritten)
{
    tftest::TempDir dir;
    std::string body;
    std::vector<std::string> expected;
    for (int i = 0; body.size() < 6000; ++i) {
        // Gives i % 37 fives after the point: i = 38 makes "38.5", and i = 37 makes "37.", which
        // ends in its point.
        std::string t = std::to_string(i) + "." + std::string(static_cast<std::size_t>(i % 37), '5');
        if (i % 5 == 0)
            t = "line";
        expected.push_back(t);
        body += t;
        body += (i % 3 == 0) ? "\n" : " ";
    }
    // The tokens are at most 40 characters long, so 48 shifts cannot all fall within one token:
    // the boundary meets a separator as well.
    for (std::size_t shift = 0; shift < 48; ++shift) {
        SCOPED_TRACE("shift " + std::to_string(shift));
        // Offset 1 MiB falls at byte 1000 + shift of the body.
        const std::string content = std::string(kMiB - 1000 - shift, ' ') + body;
        const std::vector<Token> tokens = ReadAllTokens(dir.Write("dense.txt", content));
        ASSERT_EQ(tokens.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(tokens[i].text, expected[i]) << "token " << i;
            ASSERT_FALSE(tokens[i].overlong);
        }
    }
}

// A 10 MB token is skipped without being held: reading goes on after it and
// no allocation anywhere near its size is made.
TEST(TokenReader, SkipsATenMegabyteTokenWithoutHoldingIt)
{
    tftest::TempDir dir;
    // The content is built and written before the watch starts, so its own ten million bytes are
    // not counted.
    const std::string content = "a " + std::string(10'000'000, 'x') + " b\n";
    const std::string path = dir.Write("huge.txt", content);
    std::vector<Token> tokens;
    std::size_t largest = 0;
    {
        tftest::AllocationWatch watch;
        CTokenReader in;
        ASSERT_TRUE(in.Open(path));
        std::string_view t;
        bool overlong = false;
        while (in.ReadToken(t, overlong))
            tokens.push_back({std::string(t), overlong});
        // Must be taken inside the block, while the watch still exists.
        largest = watch.Largest();
    }
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text, "a");
    EXPECT_TRUE(tokens[1].overlong);
    EXPECT_EQ(tokens[1].text, std::string(CTokenReader::kMaxToken, 'x'));
    EXPECT_EQ(tokens[2].text, "b");
    // The bound leaves room for the reader's own buffers but is under half the token's ten million
    // bytes, so holding the token in one piece would fail here.
    EXPECT_LT(largest, 4 * kMiB);
}

TEST(ReadFirstWord, SkipsLeadingWhiteSpaceAndCutsAtTheLimit)
{
    tftest::TempDir dir;
    struct Case { std::string content; std::string word; };
    const Case cases[] = {
        {"2DA:\n1 2", "2DA:"},
        {"\n\n \t 3DA: x", "3DA:"},
        {"abcdefghijklmnop rest", "abcdefghijk"},
        {"2DA:", "2DA:"},
        {"", ""},
        {" \n\t\r\n", ""},
        {std::string(5000, 'q') + " x", std::string(11, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("content '" + c.content.substr(0, 20) + "'");
        // The limit is 11 characters: the 16 letters "abcdefghijklmnop" come back as
        // "abcdefghijk".
        EXPECT_EQ(ReadFirstWord(dir.Write("w.txt", c.content), 11), c.word);
    }
    // A missing file gives the same empty result as an empty or blank one, so a caller cannot tell
    // them apart by the word.
    EXPECT_EQ(ReadFirstWord(dir.Path("missing.txt"), 11), "");
}

// A small deterministic source of random numbers for generated fixtures.
struct XorShift
{
    // Must start at a non-zero value: shifts and exclusive-ors turn zero into zero, and the
    // sequence would never leave it.
    std::uint64_t state;
    std::uint64_t operator()()
    {
        // Each step works on the result of the one before, so their order is part of the sequence.
        // The type is unsigned, so bits shifted out are simply dropped.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// The reader's fast path for reals must give exactly what the whole-token
// conversion gives: random decimals of every length and exponent, and the
// exact midpoints between neighbouring floats (where rounding to a double
// first would go wrong), read through a file.
TEST(TokenReaderReals, FastPathAgreesWithTheGeneralConversion)
{
    XorShift next{12345};
    std::vector<std::string> tokens;
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        if (next() % 2)
            t += '-';
        const int intDigits = static_cast<int>(next() % 6);
        const int fracDigits = static_cast<int>(next() % 12);
        for (int d = 0; d < intDigits; ++d)
            t += static_cast<char>('0' + next() % 10);
        // Without digits before the point there must be one after it; otherwise the token could be
        // empty, a lone "-" or just an exponent, none of which is a real.
        if (fracDigits > 0 || intDigits == 0) {
            t += '.';
            for (int d = 0; d < std::max(fracDigits, 1); ++d)
                t += static_cast<char>('0' + next() % 10);
        }
        // About a third get an exponent from -30 to 29, which takes some values out of the float
        // range.
        if (next() % 3 == 0)
            t += "e" + std::to_string(static_cast<int>(next() % 60) - 30);
        tokens.push_back(t);
    }
    for (int i = 0; i < 5000; ++i) {
        float f = 0.0f;
        // The sum runs from 0x00800000 to 0x7F7FFFFF, the bit patterns from the smallest normal to
        // the largest finite positive float.
        const std::uint32_t bits = static_cast<std::uint32_t>(next() % 0x7F000000u) + 0x00800000u;
        std::memcpy(&f, &bits, 4);
        // Above the largest finite float the neighbour is infinity; the midpoint is then written
        // as "inf", which is still a valid token.
        const float g = std::nextafter(f, std::numeric_limits<float>::infinity());
        // The midpoint needs just one bit more than a float holds, so it is exact in double:
        // 16777216 and 16777218 give 16777217.
        const double mid = (static_cast<double>(f) + static_cast<double>(g)) / 2.0;
        char buf[64];
        // Seventeen digits identify the double, but the decimal text may lie slightly beside the
        // true midpoint. Going through double loses that difference and can then round to the
        // wrong neighbour.
        const auto r = std::to_chars(buf, buf + sizeof buf, mid, std::chars_format::general, 17);
        // to_chars writes no terminating NUL, so r.ptr marks where the text ends.
        tokens.emplace_back(buf, r.ptr);
        tokens.emplace_back(FormatReal(f));
    }
    // 16777217 lies halfway between two floats and appears in three spellings; the others include
    // values near the float limits and more digits than a 64-bit integer can hold.
    tokens.insert(tokens.end(), {"0", "-0", "00", "0.0", "1e38", "3.4028235e38", "1.17549435e-38",
                                 "1e-39", "123456789012345678901", "0.000000000000000000000001",
                                 "16777217", "16777219", "-33554435", "1.6777217e7", "167772170e-1"});

    std::string text;
    for (const std::string& t : tokens)
        text += t + (text.size() % 7 == 0 ? "\n" : " ");
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tessaflux_fast_reals.txt";
    {
        // The stream closes at the end of this block, so the whole text is in the file before the
        // reader opens it.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    CTokenReader reader;
    ASSERT_TRUE(reader.Open(path.string()));
    for (const std::string& t : tokens) {
        float expected = 0.0f, got = 0.0f;
        ASSERT_TRUE(ParseFloat(t, expected)) << t;
        ASSERT_TRUE(reader.ReadFloat(got)) << t;
        // Comparing bits also tells -0 from 0, which == would treat as equal.
        std::uint32_t a = 0, b = 0;
        std::memcpy(&a, &expected, 4);
        std::memcpy(&b, &got, 4);
        EXPECT_EQ(a, b) << t;
    }
    EXPECT_TRUE(reader.AtEnd());
    // Closed before the removal because some systems refuse to delete an open file.
    reader.Close();
    std::filesystem::remove(path);
}

// A file large enough to be cut into tokens on worker threads reads exactly
// as written: words, integers, reals (through ReadFloats, against the
// whole-token conversion) and overlong tokens, in order, across all chunks.
TEST(TokenReader, LargeFilesReadInOrderAcrossWorkerChunks)
{
    tftest::TempDir dir;
    XorShift next{99};
    std::vector<std::string> expected;
    std::string content;
    while (content.size() < 6 * kMiB) {
        std::string t;
        // Three of the six outcomes fall to the default, so about half the tokens start out as
        // reals.
        switch (next() % 6) {
        case 0: t = "line"; break;
        case 1: t = std::to_string(static_cast<int>(next() % 200000) - 100000); break;
        case 2: t = std::string(CTokenReader::kMaxToken + 1 + next() % 400, 'q'); break;
        default: t = FormatReal(static_cast<float>(static_cast<double>(next() % 2000000) / 7919.0 - 100.0));
        }
        if (next() % 50 == 0)
            t = std::string(300000, 'z');  // longer than a third of a chunk
        expected.push_back(t);
        content += t;
        content += (next() % 4 == 0) ? "\n" : (next() % 2 ? " " : "\t  ");
    }
    const std::string path = dir.Write("large.txt", content);

    CTokenReader in;
    ASSERT_TRUE(in.Open(path));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& e = expected[i];
        const bool overlong = e.size() > CTokenReader::kMaxToken;
        float expectedValue = 0.0f;
        // Integers parse as reals too and take this path; "line" and the overlong tokens go
        // through ReadToken below.
        if (!overlong && ParseFloat(e, expectedValue)) {
            float v = 0.0f;
            // Asks for one value per call so that reals and other tokens can alternate in any
            // order.
            ASSERT_TRUE(in.ReadFloats(&v, 1)) << "token " << i << ": " << e;
            ASSERT_EQ(std::memcmp(&v, &expectedValue, 4), 0) << "token " << i << ": " << e;
            continue;
        }
        std::string_view t;
        bool bOverlong = false;
        ASSERT_TRUE(in.ReadToken(t, bOverlong)) << "token " << i;
        ASSERT_EQ(bOverlong, overlong) << "token " << i;
        // For a short token substr returns all of it, so one comparison covers both whole and cut
        // tokens.
        ASSERT_EQ(t, std::string_view(e).substr(0, CTokenReader::kMaxToken)) << "token " << i;
    }
    // The content ends in a separator, so trailing white space must not keep the reader from the
    // end or count as bytes left.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(in.BytesLeft(), 0u);
}
