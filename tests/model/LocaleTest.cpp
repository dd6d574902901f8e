// Number reading and printing must not depend on the user's locale: under a
// locale whose decimal separator is a comma the readers build the same store
// and FormatReal prints the same text as under the "C" locale.
#include <gtest/gtest.h>

#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstring>
#include <locale>
#include <string>

#include "forces/ForceReader.h"
#include "platform/TextInput.h"
#include "tests/model/ModelTestSupport.h"

namespace {

// Fractions, signs and the exponent form 2.5e-1 occur in bounds, shapes and particles: a reader
// that followed a comma locale would stop at the point and take 0.5 as 0.
const char* const k2D =
    "2DA:\n-0.5 9.5 0.25 5.25\n0.6 0.01 0.9 0.5\n1\n1 line 0.5 5.25 9.5 5.25\n"
    "10 2 1\n1 line 0.125 0 1.75 0.5\n"
    "1 2.5 3.0 0.5 0.1 1.0 -2.0 7 3.5\n2 5.75 2.5e-1 1.0 -0.3 3 4 0 1.25\n";
const char* const k2DF = "2DF:\n1 1\n1.0 1 2 12.5 -0.75\n";
const char* const k3D =
    "3DA:\n0 10.5 0 20.25 0 5.125\n0.5 0.1 0.8 0.3\n1\n1 cylinder 5.5 0 2.5 1.5 5.5 20 2.5 1.5\n"
    "7 2 0\n1 1.5 2.5 3.5 0.5 1.25 2 2 0 0 0 0.1 0.2 0.3 2.9\n"
    "2 4.5 5 1 1.0 0.5 0 0 0 0 0 0 0 0 1.1\n";
const char* const k3DF = "3DF:\n1 1\n1.5 1 2 2.5e1 -0.125\n";

// The flags start at the failing values, so ExpectSame passes only if Take has set them.
struct Snapshot
{
    std::string store2d, store3d, text;
    bool parsesPoint = false, parsesComma = true;
};

// Rewrites and rereads the same four files under the locale in force at the time of the call. The
// checks are EXPECT, because ASSERT returns without a value and cannot be used in a function that
// returns one.
Snapshot Take(const tftest::TempDir& dir)
{
    Snapshot s;
    auto a = tftest::Read2D(dir.Write("a.dat", k2D));
    std::string message;
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(Read2DForceFile(dir.Write("af.dat", k2DF), *a.info, message));
    auto b = tftest::Read3D(dir.Write("b.dat", k3D));
    EXPECT_TRUE(b.ok);
    EXPECT_TRUE(Read3DForceFile(dir.Write("bf.dat", k3DF), *b.info, message));
    s.store2d = tftest::Dump(*a.info);
    s.store3d = tftest::Dump(*b.info);
    s.text = FormatReal(1.5) + " " + FormatReal(-0.25f) + " " + FormatReal(2.5e-7) + " " +
             FormatReal(12345.678f);
    float f = 0;
    s.parsesPoint = ParseFloat("2.5", f) && f == 2.5f;
    s.parsesComma = ParseFloat("2,5", f);
    return s;
}

void ExpectSame(const Snapshot& got, const Snapshot& reference)
{
    EXPECT_EQ(got.store2d, reference.store2d);
    EXPECT_EQ(got.store3d, reference.store3d);
    EXPECT_EQ(got.text, reference.text);
    EXPECT_TRUE(got.parsesPoint);
    EXPECT_FALSE(got.parsesComma);
}

// Puts the "C" locales back whatever the test did.
struct LocaleRestorer
{
    // Runs also when ASSERT or GTEST_SKIP leaves the test early, so no later test inherits the
    // comma.
    ~LocaleRestorer()
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream with this facet prints the integer 12345 as 12.345, so
    // integer output could change as well as reals.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(Locale, CommaLocaleOfTheCLibraryChangesNothing)
{
    LocaleRestorer restore;
    tftest::TempDir dir;
    // Must come before any locale change, as the later snapshot is compared with it.
    const Snapshot reference = Take(dir);
    ASSERT_EQ(reference.text, "1.5 -0.25 2.5e-07 12345.678");
    const std::string name = CommaLocale(dir.Path(""));
    if (name.empty())
        GTEST_SKIP() << "no locale with a decimal comma is installed, and localedef could not make one";
    RecordProperty("comma_locale", name);
    ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr);
    // Also make it the C++ global locale, as a program that honours the
    // user's settings would.
    std::locale::global(std::locale(name));
    ExpectSame(Take(dir), reference);
}

TEST(Locale, CommaNumpunctAsTheGlobalCppLocaleChangesNothing)
{
    LocaleRestorer restore;
    tftest::TempDir dir;
    const Snapshot reference = Take(dir);
    // The locale owns the facet and deletes it, so the bare new needs no delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Shows that the comma is in force; otherwise the comparison below could pass without testing
    // anything.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    ExpectSame(Take(dir), reference);
}
