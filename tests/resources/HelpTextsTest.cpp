// The two data-structure help texts, as the help dialog receives them.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "resources/Resources.h"

namespace {

// UTF-8 spellings of the two non-ASCII characters of the texts.
#define IDSP "\xE3\x80\x80"      // U+3000 ideographic space
// Kept as separate literals that the compiler joins to their neighbours. A \x escape takes in
// every hex digit after it, so text written straight behind one could change the character.
#define ELLIPSIS "\xE2\x80\xA6"  // U+2026 horizontal ellipsis

// The lines of a text without their CR LF ends; a line break of any other
// kind shows up as a line that still holds '\r' or '\n'.
QStringList Lines(const QString& text)
{
    // "a\r\n\r\n" splits into "a", "" and a final "". Only that last rest is removed below, so
    // blank lines at the end of a text still count as lines.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so the split leaves one empty rest.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The text is given as a function and not as a string, so it is fetched when the test runs and not
// while the parameter list is being built.
struct CTextShape
{
    const char* name;
    QString (*text)();
    int lines;
    int nonEmptyLines;
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const CTextShape& shape, std::ostream* os) { *os << shape.name; }

class HelpTextShape : public ::testing::TestWithParam<CTextShape>
{
};

TEST_P(HelpTextShape, HasItsLinesEachEndedByCrLf)
{
    const CTextShape& shape = GetParam();
    const QString text = shape.text();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), shape.lines);
    // No bare CR or LF anywhere.
    EXPECT_EQ(text.count(QLatin1Char('\r')), shape.lines);
    // With as many CRs and LFs as CR LF pairs, each of them belongs to a pair, so a single stray
    // one of either kind breaks an equality.
    EXPECT_EQ(text.count(QLatin1Char('\n')), shape.lines);
    // Decoded cleanly: no replacement characters, no byte-order mark.
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
    EXPECT_FALSE(text.contains(QChar(0xFEFF)));

    const QStringList lines = Lines(text);
    // Agrees with the count of line breaks only because the text ends with one; a last line
    // without a break would add one more.
    ASSERT_EQ(lines.size(), shape.lines);
    int nonEmpty = 0;
    for (const QString& line : lines)
        nonEmpty += line.isEmpty() ? 0 : 1;
    // A line counts as empty only when it has no characters at all, so one that holds just an
    // ideographic space is not empty.
    EXPECT_EQ(nonEmpty, shape.nonEmptyLines);
}

// The numbers are all lines and then the non-empty ones: 75 - 56 = 19 empty lines in the 2D text
// and 103 - 76 = 27 in the 3D text.
INSTANTIATE_TEST_SUITE_P(HelpTexts, HelpTextShape,
                         ::testing::Values(CTextShape{"Text2D", &HelpText2D, 75, 56},
                                           CTextShape{"Text3D", &HelpText3D, 103, 76}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpTexts, LastThreeLinesOf3DTextAreEmpty)
{
    EXPECT_TRUE(HelpText3D().endsWith(
        QStringLiteral("FN(ilist), FT(ilist): normal and tangential contact force\r\n\r\n\r\n\r\n")));
}

struct CLineCase
{
    bool is3D;
    int line;          // 1-based
    const char* text;  // UTF-8, without the line break
};

void PrintTo(const CLineCase& c, std::ostream* os) { *os << (c.is3D ? "3D" : "2D") << " line " << c.line; }

class HelpTextLine : public ::testing::TestWithParam<CLineCase>
{
};

TEST_P(HelpTextLine, IsExactlyAsDocumented)
{
    const CLineCase& c = GetParam();
    const QStringList lines = Lines(c.is3D ? HelpText3D() : HelpText2D());
    // Guards the index below: a text that is too short fails here instead of being read past its
    // end.
    ASSERT_LE(c.line, lines.size());
    // Compared character by character, so tabs, trailing spaces and misspellings in the expected
    // lines are part of the check and must not be tidied up.
    EXPECT_EQ(lines[c.line - 1], QString::fromUtf8(c.text))
        << (c.is3D ? "3D" : "2D") << " line " << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    HelpTexts, HelpTextLine,
    ::testing::Values(
        CLineCase{false, 1, "Data structure for 2D Tessaflux animation"},
        CLineCase{false, 2, ""},
        CLineCase{false, 12, IDSP "iB \tline    x1(iB)   -y1(iB)   x2(iB)  y2(iB)"},
        CLineCase{false, 13, IDSP IDSP IDSP "...\t"},
        CLineCase{false, 15, IDSP},
        CLineCase{false, 21, "i, x(i), -y(i), d(i), ang(i), u(i), v(i), w(i) , P(i)"},
        CLineCase{false, 27, ELLIPSIS " \t(Loop of time step)"},
        CLineCase{false, 29, ""},
        CLineCase{false, 31, "2DA:\t\tidentifier for animation data in 3D"},
        CLineCase{false, 33, "Xmax:  \t\tright boundary"},
        CLineCase{false, 36, " (Here, a and b mean the domain size in x and y directions respectively)"},
        CLineCase{false, 43, "NB_static: \tTotal static boundary number "},
        CLineCase{false, 47, "x1(iB)   y1(iB) x2(iB)  y2(iB):\tthe coordination of two ends of line"},
        CLineCase{false, 63, IDSP IDSP IDSP "...\t(Loop of contact number ilist, ilist=1,Nlist)"},
        CLineCase{false, 66, ELLIPSIS " \t(Loop of time step itime, itime =1, nstep)"},
        CLineCase{false, 75, "FN(ilist), FT(ilist): normal and tangential contact force"},
        CLineCase{true, 1, "Data structure for 3D Tessaflux animation"},
        CLineCase{true, 9, "iB   line       x1(iB)  z1(iB) y1(iB)  x2(iB)  z2(iB) y2(iB)"},
        CLineCase{true, 16, ""},
        CLineCase{true, 19, "iB   line        \tx1(iB)     z1(iB) y1(iB )   x2(iB)  z2(iB) y2(iB)"},
        CLineCase{true, 29, ELLIPSIS "\t(Loop of particle number i, i=1, N)"},
        CLineCase{true, 33, ELLIPSIS " \t(Loop of time step itime)"},
        CLineCase{true, 39, "Xmax:  \tright"},
        CLineCase{true, 57, "cplate:\t\t\t\tcircular plate boundary"},
        CLineCase{true, 63,
                  "x1(iB)   y1(iB)  z1(iB)  R1(iB) x2(iB)   y2(iB)  z2(iB)  R2(iB: the two center "
                  "coordination  and radius of the cylinder end"},
        CLineCase{true, 78, "u(i), v(i), w(i):\tparticle velocity in in x, y and z directions"},
        CLineCase{true, 79, "omx(i),omy(i),omz(i): partilce rotation velocity around x, y and z axes"},
        CLineCase{true, 88, IDSP IDSP IDSP "...\t(Loop of contact number ilist, ilist=1,Nlist)"},
        CLineCase{true, 100, "FN(ilist), FT(ilist): normal and tangential contact force"},
        CLineCase{true, 101, ""}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, so they are built from text and line number, as in "Text3D_Line101". Listing the
        // same line of a text twice would make two names clash.
        return std::string(info.param.is3D ? "Text3D" : "Text2D") + "_Line" + std::to_string(info.param.line);
    });

} // namespace
