/*
 * Checks that DecideAnimationKind goes by the first word of a file: exactly 2DA: gives k2D,
 * exactly 3DA: gives k3D, and the other contents in the table give kNeither. A table-driven test
 * writes each content to a temporary file; the calls after the loop cover another extension, a
 * missing file and a folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/FileKind.h"
#include "tests/model/ModelTestSupport.h"

TEST(DecideAnimationKind, ByTheExactFirstWord)
{
    tftest::TempDir dir;
    using K = EAnimationKind;
    struct Case { const char* name; std::string content; K kind; };
    // The NUL case states its length, 6, because a string built from the literal alone would stop
    // at the NUL and hold a plain 2DA: tag.
    const Case cases[] = {
        {"2D tag", "2DA:\n0 10 0 5\n", K::k2D},
        {"3D tag", "3DA:\n0 1 0 1 0 1\n", K::k3D},
        {"tag without line end", "2DA:", K::k2D},
        {"blank lines and blanks first", "\n\n  \t\r\n 3DA:\n1\n", K::k3D},
        {"tag in lower case", "2da:\n", K::kNeither},
        {"3D tag in lower case", "3da:\n", K::kNeither},
        {"tag without colon", "2DA\n", K::kNeither},
        {"tag followed by characters", "2DA:0 10\n", K::kNeither},
        {"3D tag followed by characters", "3DA:x\n", K::kNeither},
        {"characters before the tag", "x2DA:\n", K::kNeither},
        {"2D force file", "2DF:\n1 0\n", K::kNeither},
        {"3D force file", "3DF:\n1 0\n", K::kNeither},
        {"empty file", "", K::kNeither},
        {"white space only", " \n\t\n", K::kNeither},
        {"first word of 12 characters", "2DA:12345678 1\n", K::kNeither},
        {"first word of 5000 characters", std::string(5000, '2') + "\n2DA:\n", K::kNeither},
        {"tag after a first word", "hello 2DA:\n", K::kNeither},
        {"tag glued to a NUL byte", std::string("2DA:\0\n", 6), K::kNeither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideAnimationKind(dir.Write("file.dat", c.content)), c.kind);
    }
    // Another extension with a correct tag: only the content counts.
    EXPECT_EQ(DecideAnimationKind(dir.Write("anim.txt", "2DA:\n")), K::k2D);
    EXPECT_EQ(DecideAnimationKind(dir.Path("missing.dat")), K::kNeither);
    // An empty name makes Path return the folder itself.
    EXPECT_EQ(DecideAnimationKind(dir.Path("")), K::kNeither) << "a folder is not a file";
}
