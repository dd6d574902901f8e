/*
 * Runs the command line program inside the test process and checks its exit status, standard
 * output and standard error. A test writes small animation and force files into its own temporary
 * folder, passes their paths to Run, and compares the result with values worked out from the
 * fixture text. JSON output goes through RunJson, which feeds it to a strict recursive reader and
 * returns a tree of values; facts are then looked up by key or position. The lookups tolerate
 * absent entries, so a wrong output shows up as a failed expectation rather than a crash. The last
 * test instead loads the bitmaps that render wrote and probes single pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include <QImage>

#include "platform/TextInput.h"
#include "tools/cli/Cli.h"

namespace {

// ---------------------------------------------------------------------------
// A small strict JSON reader: enough to check that output is valid JSON and
// to pick facts out of it. Numbers keep their text, so that they can be read
// back with the project's own float and double conversions.

struct JValue
{
    // kMissing is the state of a value that was not read, so a test can tell an absent key from a
    // key whose value is null.
    enum class EKind { kNull, kBool, kNumber, kString, kArray, kObject, kMissing };
    EKind kind = EKind::kMissing;
    bool b = false;
    // One field serves two kinds, so check kind before trusting it: the string "5" and the number
    // 5 hold the same text.
    std::string text;  // number text or string value
    std::vector<JValue> items;
    std::vector<std::pair<std::string, JValue>> members;

    // An absent key gives a shared kMissing value instead of an error, which lets chains such as
    // v["a"]["b"][0] run to the end. With duplicate keys the first one wins. The reference points
    // into this object and must not outlive it.
    const JValue& operator[](std::string_view key) const
    {
        static const JValue missing;
        for (const auto& [k, v] : members)
            if (k == key)
                return v;
        return missing;
    }
    const JValue& operator[](std::size_t i) const
    {
        static const JValue missing;
        return i < items.size() ? items[i] : missing;
    }
    bool IsNull() const { return kind == EKind::kNull; }
    bool IsString(std::string_view s) const { return kind == EKind::kString && text == s; }
    // A value of another kind records a test failure and gives NaN, which equals nothing, so the
    // caller's EXPECT_EQ fails as well. Non-finite reals are written as JSON strings and therefore
    // have to be checked with IsString, not here.
    double Num() const
    {
        double d = std::nan("");
        if (kind != EKind::kNumber || !ParseDouble(text, d))
            ADD_FAILURE() << "not a number";
        return d;
    }
    // Converts the text straight to float. Going through double first would round twice and could
    // miss the stored float by one unit in the last place.
    float Float() const
    {
        float f = std::nanf("");
        if (kind != EKind::kNumber || !ParseFloat(text, f))
            ADD_FAILURE() << "not a number";
        return f;
    }
};

// Recursive descent over a view of the text, with m_i as the one cursor. The text must outlive the
// parser, but the values own copies of their strings. After a failure the cursor and the
// half-filled value stay as they were, so a parser is good for one Parse.
class JParser
{
public:
    explicit JParser(std::string_view s) : m_s(s) {}

    bool Parse(JValue& v)
    {
        if (!Value(v))
            return false;
        // The whole input must be used up: trailing white space such as the final newline is fine,
        // a second value or stray text is not.
        Space();
        return m_i == m_s.size();
    }

private:
    void Space()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t'))
            ++m_i;
    }
    // Moves the cursor only on a match, so Value can try one word after another. What follows the
    // word is not checked here; "nullx" fails in the caller, which expects a comma, a closing
    // bracket or the end.
    bool Literal(std::string_view word)
    {
        if (m_s.substr(m_i, word.size()) != word)
            return false;
        m_i += word.size();
        return true;
    }
    bool Digits()
    {
        const std::size_t start = m_i;
        while (m_i < m_s.size() && m_s[m_i] >= '0' && m_s[m_i] <= '9')
            ++m_i;
        // False when no digit was there, which is how Number refuses "-", "1." and "1e".
        return m_i > start;
    }
    bool Number(JValue& v)
    {
        const std::size_t start = m_i;
        if (m_i < m_s.size() && m_s[m_i] == '-')
            ++m_i;
        // A leading zero stands alone. For "012" the number ends after the 0, and the caller then
        // fails on the 1. A bare nan or inf has no digit here and is refused too.
        if (m_i < m_s.size() && m_s[m_i] == '0')
            ++m_i;
        else if (!Digits())
            return false;
        if (m_i < m_s.size() && m_s[m_i] == '.') {
            ++m_i;
            if (!Digits())
                return false;
        }
        if (m_i < m_s.size() && (m_s[m_i] == 'e' || m_s[m_i] == 'E')) {
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == '+' || m_s[m_i] == '-'))
                ++m_i;
            if (!Digits())
                return false;
        }
        v.kind = JValue::EKind::kNumber;
        v.text = std::string(m_s.substr(start, m_i - start));
        return true;
    }
    // Appends the decoded text to out and leaves the cursor after the closing quote. When it
    // fails, out keeps what was decoded so far.
    bool String(std::string& out)
    {
        if (m_i >= m_s.size() || m_s[m_i] != '"')
            return false;
        ++m_i;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i++];
            if (c == '"')
                return true;
            // JSON wants control characters escaped, so a raw newline inside a string is an error.
            // The cast keeps UTF-8 bytes of 0x80 and above from counting as negative and being
            // refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_i >= m_s.size())
                return false;
            const char e = m_s[m_i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u':
                // The length check comes first so that the four reads below stay inside the text.
                if (m_i + 4 > m_s.size())
                    return false;
                for (int k = 0; k < 4; ++k)
                    if (!std::isxdigit(static_cast<unsigned char>(m_s[m_i + k])))
                        return false;
                out += "\\u" + std::string(m_s.substr(m_i, 4));  // kept escaped
                m_i += 4;
                break;
            default: return false;
            }
        }
        return false;
    }
    // Chooses the kind from the first character after white space and calls itself for members and
    // items. Anything that is not a bracket, a quote or a known word is left to Number, which
    // refuses what does not start like a number.
    bool Value(JValue& v)
    {
        Space();
        if (m_i >= m_s.size())
            return false;
        const char c = m_s[m_i];
        if (c == '{') {
            ++m_i;
            v.kind = JValue::EKind::kObject;
            Space();
            if (m_i < m_s.size() && m_s[m_i] == '}') {
                ++m_i;
                return true;
            }
            // After a comma the loop demands another key, so a trailing comma as in {"a":1,} fails
            // when String meets the brace.
            for (;;) {
                Space();
                std::string key;
                if (!String(key))
                    return false;
                Space();
                // The cursor steps past the character in the test itself, and only once the bounds
                // check has passed.
                if (m_i >= m_s.size() || m_s[m_i++] != ':')
                    return false;
                JValue member;
                if (!Value(member))
                    return false;
                v.members.emplace_back(std::move(key), std::move(member));
                Space();
                if (m_i >= m_s.size())
                    return false;
                if (m_s[m_i] == ',') {
                    ++m_i;
                    continue;
                }
                if (m_s[m_i++] != '}')
                    return false;
                return true;
            }
        }
        if (c == '[') {
            ++m_i;
            v.kind = JValue::EKind::kArray;
            Space();
            if (m_i < m_s.size() && m_s[m_i] == ']') {
                ++m_i;
                return true;
            }
            // Here too a trailing comma fails: Value is called on the closing bracket and ends in
            // Number, which finds no digit.
            for (;;) {
                JValue item;
                if (!Value(item))
                    return false;
                v.items.push_back(std::move(item));
                Space();
                if (m_i >= m_s.size())
                    return false;
                if (m_s[m_i] == ',') {
                    ++m_i;
                    continue;
                }
                if (m_s[m_i++] != ']')
                    return false;
                return true;
            }
        }
        if (c == '"') {
            v.kind = JValue::EKind::kString;
            return String(v.text);
        }
        if (Literal("null")) {
            v.kind = JValue::EKind::kNull;
            return true;
        }
        if (Literal("true") || Literal("false")) {
            v.kind = JValue::EKind::kBool;
            // The cursor is already past the word. Both words end in e, so the letter before it
            // decides: u in "true", s in "false".
            v.b = m_s[m_i - 1] == 'e' && m_s[m_i - 2] == 'u';
            return true;
        }
        return Number(v);
    }

    std::string_view m_s;
    std::size_t m_i = 0;
};

// ---------------------------------------------------------------------------
// Fixtures: tiny files written into a folder of the test's own.

// Domain 0..10 by 0..5: scale 80, pixel bounds 0, 800, 0, 400. Two steps:
// two particles without moving boundaries, then one particle and one moving
// line.
constexpr std::string_view k2DA = R"(2DA:
0 10 0 5
0.5 1 0.9 0.3
1
1 line 0 0 10 0
1 2 0
1 2.5 3.0 0.5 0.1 1.0 -2.0 7 2
2 5 2.5 1.0 0.5 0 0 0 1
2 1 1
1 line 0 5 10 5
7 1 1 0.5 -0.25 3 4 0 2
)";

// Two lists; the second contact of list 0 and the contact of list 1 name a
// particle that their step does not have.
constexpr std::string_view k2DF = R"(2DF:
5 2
1 1 2 3 4
2 1 3 -1 0
6 1
1 1 2 6 8
)";

// One step of two particles and one moving line, one static cylinder.
constexpr std::string_view k3DA = R"(3DA:
0 10 0 20 0 5
0.4 2 0.8 0.1
1
1 cylinder 5 0 2.5 1 5 20 2.5 1
3 2 1
1 line 0 0 0 10 0 0
1 1 2 3 1 1 2 2 0 0 0 0 0 0 1.9
2 4 5 1 2 0 0 0 0 0 0 0 0 0 -2.5
)";

// Two lists for a one-step animation; the second contact has ia 0.
constexpr std::string_view k3DF = R"(3DF:
3 2
1 2 1 4 -3
2 0 2 1 1
4 1
1 1 2 2 2
)";

// What one run gave. The status starts at -1, a value that the tests do not expect from the
// program.
struct CResult
{
    int status = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run at the same time in separate
        // processes out of each other's folder. Clearing it first removes what an earlier run with
        // the same id may have left.
        m_dir = std::filesystem::temp_directory_path() /
                ("tessaflux_cli_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_dir, ec);
    }

    // Binary mode stores the bytes exactly as given, without newline translation. The stream
    // closes on return, so the file is complete before a command reads it. Writing the same name
    // again replaces the file.
    std::string Write(const std::string& name, std::string_view content)
    {
        const std::string path = (m_dir / name).string();
        std::ofstream f(path, std::ios::binary);
        f.write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }

    // Builds the arguments as main would get them: the program name first, a null pointer after
    // the last one, and a count that leaves the null out. The pointers lead into the strings of
    // all, which must not change until RunCli returns. When pOut is given, output goes there and
    // CResult::out stays empty.
    static CResult Run(const std::vector<std::string>& args, std::ostream* pOut = nullptr)
    {
        std::vector<std::string> all = {"tessaflux-cli"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::ostringstream out, err;
        CResult r;
        r.status = RunCli(static_cast<int>(all.size()), argv.data(), pOut ? *pOut : out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Runs a command that must succeed with valid JSON, and returns the JSON.
    static JValue RunJson(const std::vector<std::string>& args)
    {
        const CResult r = Run(args);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void. After a failure the caller gets whatever was read, and its lookups find missing
        // values.
        EXPECT_EQ(r.status, 0) << r.err;
        JValue v;
        EXPECT_TRUE(JParser(r.out).Parse(v)) << "not valid JSON:\n" << r.out;
        return v;
    }

    std::filesystem::path m_dir;
};

// ---------------------------------------------------------------------------

// Worked out by hand: scale min(800 / 10, 650 / 5) = 80; lines and bounds in
// pixels; diameters 0.5 and 1 become 40 and 80; speeds 0, sqrt 5 and 5.
TEST_F(CliTest, Info2DWithForcesJsonIsExact)
{
    const std::string anim = Write("a.dat", k2DA);
    const std::string forces = Write("f.dat", k2DF);
    const CResult r = Run({"info", anim, "--forces", forces, "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Comparing the whole text also fixes key order, layout and the final newline. The force
    // ranges span both lists: FN is 3, -1 and 6, FT is 4, 0 and 8, and F = sqrt(FN² + FT²) is 5, 1
    // and 10.
    EXPECT_EQ(r.out, R"({
  "format": "2DA",
  "scale": 80,
  "bounds": {"left": 0, "right": 800, "top": 0, "bottom": 400},
  "parameters": {"concentration": 0.5, "shear_rate": 1, "restitution": 0.9, "friction": 0.3},
  "ranges": {"speed": [0, 5], "diameter": [40, 80], "part": [1, 2]},
  "static_shapes": [
    {"kind": "line", "params": [0, 0, 800, 0]}
  ],
  "steps": [
    {"time": 1, "particles": 2, "dynamic_shapes": 0},
    {"time": 2, "particles": 1, "dynamic_shapes": 1}
  ],
  "forces": {"format": "2DF", "lists": 2, "fn": [-1, 6], "ft": [0, 8], "f": [1, 10]}
}
)");
}

TEST_F(CliTest, Info3DWithForcesJson)
{
    const std::string anim = Write("a.dat", k3DA);
    const std::string forces = Write("f.dat", k3DF);
    // Options stand before the file here and after it in the 2D test, so both orders have to work.
    const JValue v = RunJson({"info", "--json", "--forces", forces, anim});
    EXPECT_TRUE(v["format"].IsString("3DA"));
    // 3D output has no scale, and its domain and positions come out in the units of the file.
    EXPECT_EQ(v["scale"].kind, JValue::EKind::kMissing);
    const JValue& d = v["domain"];
    EXPECT_EQ(d["xmin"].Num(), 0);
    EXPECT_EQ(d["xmax"].Num(), 10);
    EXPECT_EQ(d["ymax"].Num(), 20);
    EXPECT_EQ(d["zmax"].Num(), 5);
    EXPECT_EQ(v["parameters"]["concentration"].Float(), 0.4f);
    EXPECT_EQ(v["parameters"]["shear_rate"].Float(), 2.0f);
    EXPECT_EQ(v["parameters"]["restitution"].Float(), 0.8f);
    EXPECT_EQ(v["parameters"]["friction"].Float(), 0.1f);
    const JValue& ranges = v["ranges"];
    EXPECT_EQ(ranges["speed"][0].Num(), 0);
    // The first particle has velocity (1, 2, 2), so its speed is sqrt(1 + 4 + 4) = 3. The second
    // one is at rest.
    EXPECT_EQ(ranges["speed"][1].Num(), 3);
    EXPECT_EQ(ranges["diameter"][0].Num(), 1);
    EXPECT_EQ(ranges["diameter"][1].Num(), 2);
    // Comparing the text, not the value, makes sure that the part is written as a whole number.
    EXPECT_EQ(ranges["part"][0].text, "-2");  // -2.5 truncated toward zero
    EXPECT_EQ(ranges["part"][1].text, "1");   // 1.9
    ASSERT_EQ(v["static_shapes"].items.size(), 1u);
    EXPECT_TRUE(v["static_shapes"][0]["kind"].IsString("cylinder"));
    ASSERT_EQ(v["static_shapes"][0]["params"].items.size(), 8u);
    EXPECT_EQ(v["static_shapes"][0]["params"][5].Num(), 20);
    ASSERT_EQ(v["steps"].items.size(), 1u);
    EXPECT_EQ(v["steps"][0]["time"].Num(), 3);
    EXPECT_EQ(v["steps"][0]["particles"].Num(), 2);
    EXPECT_EQ(v["steps"][0]["dynamic_shapes"].Num(), 1);
    const JValue& f = v["forces"];
    EXPECT_TRUE(f["format"].IsString("3DF"));
    EXPECT_EQ(f["lists"].Num(), 2);  // the list without a step is still read
    EXPECT_EQ(f["fn"][0].Num(), 1);
    EXPECT_EQ(f["fn"][1].Num(), 4);
    EXPECT_EQ(f["ft"][0].Num(), -3);
    // The 2 comes from the second list; the first has only -3 and 1. The ranges thus cover a list
    // that has no step to go with it.
    EXPECT_EQ(f["ft"][1].Num(), 2);
    EXPECT_EQ(f["f"][0].Float(), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(f["f"][1].Num(), 5);
}

TEST_F(CliTest, Particles2DWithContactsOutsideTheStep)
{
    const std::string anim = Write("a.dat", k2DA);
    const std::string forces = Write("f.dat", k2DF);
    // The lists begin with 5 and 6 while the steps have times 1 and 2, so a list goes with the
    // step at the same position, not with an equal time.
    const JValue v = RunJson({"particles", anim, "--step", "0", "--forces", forces, "--json"});
    EXPECT_EQ(v["step"].Num(), 0);
    EXPECT_EQ(v["time"].Num(), 1);
    ASSERT_EQ(v["particles"].items.size(), 2u);
    const JValue& p = v["particles"][0];
    EXPECT_EQ(p["index"].Num(), 1);
    EXPECT_EQ(p["x"].Num(), 200);
    EXPECT_EQ(p["y"].Num(), 240);
    EXPECT_EQ(p["u"].Num(), 1);
    EXPECT_EQ(p["v"].Num(), -2);
    EXPECT_EQ(p["speed"].Float(), static_cast<float>(std::sqrt(5.0)));
    EXPECT_EQ(p["diameter"].Num(), 40);
    // The file has 0.1; the angle comes out with its sign turned.
    EXPECT_EQ(p["angle"].Float(), -0.1f);
    EXPECT_EQ(p["part"].Num(), 2);
    EXPECT_EQ(p["z"].kind, JValue::EKind::kMissing);
    const JValue& c = p["colors"];
    // Colours are numbers with red in the low byte: red + 256 * green + 65536 * blue. The ramp
    // position is sqrt 5 / 5 = 0.447; in the blue to green half, green is 2 * 0.447 * 255 = 228
    // and blue is the remaining 27.
    EXPECT_EQ(c["speed"].text, "1827840");    // RGB(0, 228, 27)
    EXPECT_EQ(c["diameter"].text, "16711680");  // blue: smallest
    EXPECT_EQ(c["part"].text, "255");           // red: largest
    // Red and green follow the position in the domain, cut to whole numbers: 200 / 800 * 255 =
    // 63.75 gives 63, and 240 / 400 * 255 gives 153. Blue is 122 for both particles of this step.
    EXPECT_EQ(c["coord"].text, "8034623");      // RGB(63, 153, 122)
    EXPECT_EQ(c["x"].text, "4144959");          // grey 63
    EXPECT_EQ(c["y"].text, "10066329");         // grey 153
    EXPECT_EQ(v["particles"][1]["index"].Num(), 2);
    EXPECT_EQ(v["particles"][1]["colors"]["coord"].text, "8028031");  // RGB(127, 127, 122)
    EXPECT_EQ(v["dynamic_shapes"].kind, JValue::EKind::kArray);
    EXPECT_TRUE(v["dynamic_shapes"].items.empty());

    ASSERT_EQ(v["contacts"].items.size(), 2u);
    const JValue& c1 = v["contacts"][0];
    EXPECT_EQ(c1["ia"].Num(), 1);
    EXPECT_EQ(c1["ib"].Num(), 2);
    EXPECT_EQ(c1["fn"].Num(), 3);
    EXPECT_EQ(c1["ft"].Num(), 4);
    EXPECT_EQ(c1["f"].Num(), 5);
    ASSERT_EQ(c1["a"].items.size(), 2u);
    EXPECT_EQ(c1["a"][0].Num(), 200);
    EXPECT_EQ(c1["a"][1].Num(), 240);
    ASSERT_EQ(c1["b"].items.size(), 2u);
    EXPECT_EQ(c1["b"][0].Num(), 400);
    EXPECT_EQ(c1["b"][1].Num(), 200);
    // The position is (3 + 1) / (6 + 1) = 0.571, in the green to red half: red is 0.143 * 255 = 36
    // and green the remaining 219. The 6 lies in the other list, so colours use the range of the
    // whole force file.
    EXPECT_EQ(c1["colors"]["fn"].text, "56100");    // RGB(36, 219, 0) over -1 .. 6
    EXPECT_EQ(c1["colors"]["ft"].text, "65280");    // midpoint of 0 .. 8: green
    EXPECT_EQ(c1["colors"]["f"].text, "1958400");   // RGB(0, 226, 29) over 1 .. 10
    const JValue& c2 = v["contacts"][1];
    EXPECT_EQ(c2["ib"].Num(), 3);
    EXPECT_EQ(c2["a"].items.size(), 2u);
    // The step has no third particle. The contact is still listed, with null for the end that
    // cannot be placed.
    EXPECT_TRUE(c2["b"].IsNull());

    // Step 1: its moving line, and a contact whose ib lies beyond its one particle.
    const JValue w = RunJson({"particles", anim, "--step=1", "--forces=" + forces, "--json"});
    EXPECT_EQ(w["time"].Num(), 2);
    ASSERT_EQ(w["dynamic_shapes"].items.size(), 1u);
    EXPECT_TRUE(w["dynamic_shapes"][0]["kind"].IsString("line"));
    ASSERT_EQ(w["dynamic_shapes"][0]["params"].items.size(), 4u);
    EXPECT_EQ(w["dynamic_shapes"][0]["params"][1].Num(), 400);
    EXPECT_EQ(w["dynamic_shapes"][0]["params"][2].Num(), 800);
    ASSERT_EQ(w["contacts"].items.size(), 1u);
    // The particle at x = 1 * 80 carries the number 7 in the file, yet ia 1 finds it. Contacts
    // count particles by position in the step, starting at 1, and do not look at that number.
    EXPECT_EQ(w["contacts"][0]["a"][0].Num(), 80);
    EXPECT_TRUE(w["contacts"][0]["b"].IsNull());

    // A force file without a list for the step gives no contacts.
    const std::string oneList = Write("one.dat", "2DF:\n5 1\n1 1 2 3 4\n");
    const JValue e = RunJson({"particles", anim, "--step", "1", "--forces", oneList, "--json"});
    // An empty array says that forces were given but the step has none; without --forces the key
    // itself is absent.
    EXPECT_EQ(e["contacts"].kind, JValue::EKind::kArray);
    EXPECT_TRUE(e["contacts"].items.empty());
    // Without --forces there is no contact list at all.
    EXPECT_EQ(RunJson({"particles", anim, "--step", "1", "--json"})["contacts"].kind,
              JValue::EKind::kMissing);
}

TEST_F(CliTest, Particles3DWithContacts)
{
    const std::string anim = Write("a.dat", k3DA);
    const std::string forces = Write("f.dat", k3DF);
    const JValue v = RunJson({"particles", anim, "--step", "0", "--forces", forces, "--json"});
    EXPECT_EQ(v["time"].Num(), 3);
    ASSERT_EQ(v["particles"].items.size(), 2u);
    const JValue& p = v["particles"][0];
    EXPECT_EQ(p["x"].Num(), 1);
    EXPECT_EQ(p["y"].Num(), 2);
    EXPECT_EQ(p["z"].Num(), 3);
    EXPECT_EQ(p["w"].Num(), 2);
    EXPECT_EQ(p["speed"].Num(), 3);
    EXPECT_EQ(p["part"].text, "1");
    EXPECT_EQ(p["angle"].kind, JValue::EKind::kMissing);
    EXPECT_EQ(p["colors"]["speed"].text, "255");
    EXPECT_EQ(p["colors"]["diameter"].text, "16711680");
    // As in 2D, but blue follows z: 1 / 10 and 2 / 20 both give 25.5, cut to 25, and 3 / 5 gives
    // 153.
    EXPECT_EQ(p["colors"]["coord"].text, "10033433");  // RGB(25, 25, 153)
    EXPECT_EQ(p["colors"]["x"].text, "1644825");
    EXPECT_EQ(p["colors"]["z"].text, "10066329");
    EXPECT_EQ(v["particles"][1]["part"].text, "-2");
    ASSERT_EQ(v["dynamic_shapes"].items.size(), 1u);
    EXPECT_EQ(v["dynamic_shapes"][0]["params"].items.size(), 6u);

    ASSERT_EQ(v["contacts"].items.size(), 2u);
    const JValue& c1 = v["contacts"][0];
    EXPECT_EQ(c1["ia"].Num(), 2);
    EXPECT_EQ(c1["ft"].Num(), -3);
    ASSERT_EQ(c1["a"].items.size(), 3u);
    EXPECT_EQ(c1["a"][0].Num(), 4);
    EXPECT_EQ(c1["a"][1].Num(), 5);
    EXPECT_EQ(c1["a"][2].Num(), 1);
    ASSERT_EQ(c1["b"].items.size(), 3u);
    // ib is 1, so this is the z of the first particle.
    EXPECT_EQ(c1["b"][2].Num(), 3);
    EXPECT_EQ(c1["colors"]["fn"].text, "255");       // largest FN
    EXPECT_EQ(c1["colors"]["ft"].text, "16711680");  // smallest FT
    const JValue& c2 = v["contacts"][1];
    // Counting starts at 1, so 0 names no particle and its end is null while the other end is
    // still placed.
    EXPECT_TRUE(c2["a"].IsNull());  // ia 0
    EXPECT_EQ(c2["b"].items.size(), 3u);
}

// Fixes the meaning of the status: 0 for success, 1 for a wrong command line, a step that is not
// stored or output that cannot be written, and 2 for an input file that is not usable for the
// command.
TEST_F(CliTest, ExitStatus)
{
    const std::string a2 = Write("a2.dat", k2DA);
    const std::string a3 = Write("a3.dat", k3DA);
    const std::string f2 = Write("f2.dat", k2DF);
    const std::string f3 = Write("f3.dat", k3DF);
    // Wrong only in the small letters of its first word, as the next file is only in its missing
    // colon. Both must be refused as input.
    const std::string lower = Write("lower.dat", "2da:\n0 10 0 5\n0 0 0 0\n0\n");
    const std::string noColon = Write("nocolon.dat", "3DA 0 1 0 1 0 1 0 0 0 0 0\n");
    // This path is not created. A file that cannot be opened gets the same message as one of the
    // wrong format.
    const std::string missing = (m_dir / "missing.dat").string();
    const std::string neither = "file is not a 2D file or a 3D file";

    struct CCase
    {
        std::vector<std::string> args;
        int status;
        std::string message;  // part of standard error; for status 0 part of standard output
    };
    // Some rows fix which rule wins: -h works although --step is missing, "-1" after --step is its
    // value and not an option, and a number too large for the step is reported as not whole. The
    // rows that name x.bmp must all fail, so nothing is written to the working folder.
    const std::vector<CCase> cases = {
        {{"info", a2}, 0, "scale"},
        {{"info", "--json", a3, "--forces", f3}, 0, "\"3DF\""},
        {{"particles", a2, "--step=1"}, 0, "time"},
        {{"info", "--", a2}, 0, "2DA"},
        {{"--help"}, 0, "Usage:"},
        {{"particles", a2, "-h"}, 0, "\"nan\""},
        {{}, 1, "missing command"},
        {{"frobnicate", a2}, 1, "unknown command"},
        {{"info"}, 1, "missing FILE"},
        {{"info", a2, "--bogus"}, 1, "unknown option '--bogus'"},
        {{"info", a2, "-x"}, 1, "unknown option '-x'"},
        {{"info", a2, "--json=yes"}, 1, "takes no value"},
        {{"info", a2, a3}, 1, "unexpected argument"},
        {{"info", a2, "--step", "0"}, 1, "not an option of 'info'"},
        {{"info", a2, "--forces"}, 1, "needs a value"},
        {{"particles", a2}, 1, "missing --step"},
        {{"particles", a2, "--step"}, 1, "needs a value"},
        {{"particles", a2, "--step", "x"}, 1, "whole number"},
        {{"particles", a2, "--step", "1.5"}, 1, "whole number"},
        {{"particles", a2, "--step", "99999999999"}, 1, "whole number"},
        {{"particles", a2, "--step", "-1"}, 1, "not a stored step"},
        {{"particles", a2, "--step", "2"}, 1, "steps 0 .. 1"},
        {{"particles", a2, "--step", "0", "--step", "1"}, 1, "given twice"},
        {{"particles", a2, "--step", "0", "--all"}, 1, "not an option of 'particles'"},
        {{"info", missing}, 2, neither},
        {{"info", lower}, 2, neither},
        {{"info", noColon}, 2, neither},
        {{"info", f2}, 2, neither},
        {{"particles", missing, "--step", "0"}, 2, neither},
        {{"info", a2, "--forces", f3}, 2, "This is not a 2D file"},
        {{"info", a2, "--forces", a2}, 2, "This is not a 2D file"},
        {{"info", a3, "--forces", f2}, 2, "This is not a 3D file"},
        {{"particles", a3, "--step", "0", "--forces", missing}, 2, "This is not a 3D file"},
        {{"render", a2, "--step", "0"}, 1, "missing -o"},
        {{"render", a2, "-o", "x.bmp"}, 1, "missing --step"},
        {{"render", a2, "--step", "0", "-o", "x.bmp", "--color-mode", "pink"}, 1, "unknown colour mode"},
        {{"render", a2, "--step", "0", "-o", "x.bmp", "--force-kind", "n"}, 1, "needs --forces"},
        {{"render", a2, "--step", "0", "-o", "x.bmp", "--forces", f2, "--force-kind", "q"}, 1,
         "unknown force kind"},
        {{"render", a2, "--step", "5", "-o", "x.bmp"}, 1, "not a stored step"},
        {{"render", a2, "--step", "0", "--json", "-o", "x.bmp"}, 1, "not an option of 'render'"},
        {{"info", a2, "-o", "x.bmp"}, 1, "unknown option '-o'"},
        {{"render", a2, "--step", "0", "-o", (m_dir / "no" / "x.bmp").string()}, 1, "could not be written"},
        {{"render", a3, "--step", "0", "-o", "x.bmp"}, 2, "not supported yet"},
        {{"render", f2, "--step", "0", "-o", "x.bmp"}, 2, neither},
    };
    for (const CCase& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += " " + a;
        // Adds the command line to a failure message; without it a failure in the loop would not
        // tell which row it came from.
        SCOPED_TRACE("tessaflux-cli" + shown);
        const CResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Success must leave standard error empty and failure must leave standard output empty, so
        // a script that reads the output does not get half a result.
        if (c.status == 0) {
            EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAnError)
{
    const std::string anim = Write("a.dat", k2DA);
    std::ostringstream broken;
    // With badbit set, whatever is written to the stream fails. The command itself is valid, so
    // the status of 1 can come only from the program looking at the stream after writing.
    broken.setstate(std::ios::badbit);
    const CResult r = Run({"info", anim, "--json"}, &broken);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
}

TEST_F(CliTest, NonFiniteValuesGiveValidJson)
{
    // u inf, v nan (so the speed is nan), y -inf; x overflows the float to inf;
    // the concentration is nan.
    const std::string anim = Write("a.dat", "2DA:\n0 10 0 5\nnan 1 1 1\n1 1 line 0 0 inf 0\n"
                                            "1 2 0\n1 1e39 -inf 1 0 inf nan 0 1\n2 1 1 1 0 0 0 0 1\n");
    const std::string forces = Write("f.dat", "2DF:\n1 1\n1 1 2 inf -inf\n");
    // Both commands run on the same files. JSON has no number for inf or nan, and the strict
    // reader refuses the bare words, so RunJson alone already fails if one is written unquoted.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", anim, "--forces", forces, "--json"},
          std::vector<std::string>{"particles", anim, "--step", "0", "--forces", forces, "--json"}}) {
        const JValue v = RunJson(args);
        if (args[0] == "info") {
            EXPECT_TRUE(v["parameters"]["concentration"].IsString("nan"));
            EXPECT_TRUE(v["static_shapes"][0]["params"][2].IsString("inf"));
            EXPECT_TRUE(v["forces"]["fn"][1].IsString("inf"));
            EXPECT_TRUE(v["forces"]["ft"][0].IsString("-inf"));
        } else {
            const JValue& p = v["particles"][0];
            // 1e39 lies above the largest float, about 3.4e38, and is stored as inf; scaling to
            // pixels leaves it inf.
            EXPECT_TRUE(p["x"].IsString("inf"));
            EXPECT_TRUE(p["y"].IsString("-inf"));
            EXPECT_TRUE(p["u"].IsString("inf"));
            EXPECT_TRUE(p["v"].IsString("nan"));
            EXPECT_TRUE(p["speed"].IsString("nan"));
            EXPECT_TRUE(v["contacts"][0]["fn"].IsString("inf"));
            EXPECT_TRUE(v["contacts"][0]["a"][0].IsString("inf"));
        }
    }
}

TEST_F(CliTest, RealsReadBackToTheStoredValue)
{
    // Domain 0..3 by 0..3: scale 650 / 3, which no short decimal gives.
    const std::string anim = Write("a.dat", "2DA:\n0 3 0 3\n0.1 1 1 1\n0\n"
                                            "1 1 0\n1 1 1 1 0 0.1 1e-40 0 0.7\n");
    const JValue v = RunJson({"info", anim, "--json"});
    // Exact equality is meant: the text must carry enough digits for the double to read back bit
    // for bit. Here the height decides the scale, as 650 / 3 is less than 800 / 3.
    EXPECT_EQ(v["scale"].Num(), 650.0 / 3.0);
    EXPECT_EQ(v["parameters"]["concentration"].Float(), 0.1f);
    // A copy, not a reference: the tree that RunJson returns is gone at the end of this statement.
    const JValue p = RunJson({"particles", anim, "--step", "0", "--json"})["particles"][0];
    EXPECT_EQ(p["u"].Float(), 0.1f);
    // 1e-40 is below the smallest normal float, about 1.2e-38, so it fails if such values are
    // flushed to zero or refused.
    EXPECT_EQ(p["v"].Float(), 1e-40f);  // a subnormal float
    // 0.7f is about 0.69999999, so a comparison with the double 0.7 would fail.
    EXPECT_EQ(p["part"].Num(), static_cast<double>(0.7f));  // read as a float, kept as a double

    const std::string anim3 = Write("b.dat", "3DA:\n0.1 1 0 1 0 1\n0 0 0 0\n0\n");
    // Unlike the particle values, the domain keeps double precision; passing through a float would
    // give about 0.100000001.
    EXPECT_EQ(RunJson({"info", anim3, "--json"})["domain"]["xmin"].Num(), 0.1);
}

// A locale with a decimal comma and digit grouping, built here so that the
// test does not depend on the locales installed.
struct CCommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: groups of three, which would turn 12345 into
    // 12.345.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(CliTest, OutputDoesNotDependOnTheLocale)
{
    const std::string anim = Write("a.dat", "2DA:\n0 10 0 5\n0.5 1 0.9 0.3\n0\n"
                                            "12345 1 0\n1 2.5 3.0 0.5 0.1 1.0 -2.0 7 1\n");
    const std::vector<std::vector<std::string>> commands = {
        {"info", anim}, {"info", anim, "--json"}, {"particles", anim, "--step", "0"},
        {"particles", anim, "--step", "0", "--json"}};
    // The reference outputs have to be made before the global locale changes below.
    std::vector<std::string> classic;
    for (const auto& args : commands)
        classic.push_back(Run(args).out);

    // The locale takes ownership of the facet and deletes it with its last copy.
    const std::locale comma(std::locale::classic(), new CCommaPunct);
    // Streams created from here on, inside the program too, start with the comma locale, while
    // imbue covers the output stream handed in. Together they reach formatting through either one.
    const std::locale previous = std::locale::global(comma);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::ostringstream out;
        out.imbue(comma);
        Run(commands[i], &out);
        EXPECT_EQ(out.str(), classic[i]);
    }
    // The global locale belongs to the whole process, so it is put back before other tests run.
    std::locale::global(previous);
    // Shows that the reference really holds a number that grouping would change and, below, one
    // with a decimal point. Without these the comparison could pass without testing anything.
    EXPECT_NE(classic[0].find("12345"), std::string::npos);
    EXPECT_NE(classic[0].find("0.9"), std::string::npos);
}

TEST_F(CliTest, InfoTextSummarisesLongStepLists)
{
    std::string text = "2DA:\n0 10 0 5\n0 0 0 0\n0\n";
    // Times from 1000 to 1024 give four-digit texts that cannot be mistaken for a step index from
    // 0 to 24.
    for (int i = 0; i < 25; ++i)
        text += std::to_string(1000 + i) + " 0 0\n";
    const std::string anim = Write("a.dat", text);

    const CResult shortList = Run({"info", anim});
    ASSERT_EQ(shortList.status, 0);
    EXPECT_NE(shortList.out.find("time of first 1000, of last 1024"), std::string::npos) << shortList.out;
    // 1009 is the tenth step and 1015 the tenth from the end; both are shown, while 1012 between
    // them is left out unless --all is given.
    EXPECT_NE(shortList.out.find("1009"), std::string::npos);
    EXPECT_EQ(shortList.out.find("1012"), std::string::npos) << shortList.out;
    EXPECT_NE(shortList.out.find("1015"), std::string::npos);

    const CResult all = Run({"info", anim, "--all"});
    ASSERT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("1012"), std::string::npos) << all.out;

    // JSON always lists every step.
    EXPECT_EQ(RunJson({"info", anim, "--json"})["steps"].items.size(), 25u);
}

} // namespace

// The bitmap of the render command: the whole picture at its own size, 32
// bits per pixel, with the particles in the colours of the mode asked for,
// the boundaries on top and the time number at (15, 10).
TEST_F(CliTest, RenderWritesThePictureOnShow)
{
    const std::string a2 = Write("a2.dat", k2DA);
    const std::string speed = (m_dir / "speed.bmp").string();
    const std::string constant = (m_dir / "constant.bmp").string();
    ASSERT_EQ(Run({"render", a2, "--step", "0", "-o", speed}).status, 0);
    ASSERT_EQ(Run({"render", a2, "--step=0", "--color-mode", "constant", "-o", constant}).status, 0);

    // A BMP has a 14-byte file header and a 40-byte information header, then 4 bytes per pixel
    // here: 1,280,054 bytes in total. A picture of another depth, or one with row padding, would
    // differ.
    EXPECT_EQ(std::filesystem::file_size(speed), 54u + 4u * 800u * 400u);
    const QImage bySpeed(QString::fromStdString(speed));
    const QImage byConstant(QString::fromStdString(constant));
    ASSERT_EQ(bySpeed.size(), QSize(800, 400));
    ASSERT_EQ(byConstant.size(), QSize(800, 400));

    const QRgb background = qRgb(128, 255, 128);
    // A point clear of both particles, the line and the time number.
    EXPECT_EQ(bySpeed.pixel(600, 300), background);
    // Particle 1 at (200, 240), speed sqrt 5 in 0 .. 5; particle 2 at (400, 200), speed 0.
    EXPECT_EQ(bySpeed.pixel(200, 240), qRgb(0, 228, 27));
    EXPECT_EQ(bySpeed.pixel(400, 200), qRgb(0, 0, 255));
    // Both particles have the same colour in spite of their different speeds, so the mode option
    // really takes effect.
    EXPECT_EQ(byConstant.pixel(200, 240), qRgb(128, 64, 64));
    EXPECT_EQ(byConstant.pixel(400, 200), qRgb(128, 64, 64));
    // The static line along the top edge, 5 pixels wide, in white.
    EXPECT_EQ(bySpeed.pixel(400, 1), qRgb(255, 255, 255));
    // The time number "1" in black on white near (15, 10).
    int dark = 0;
    // Counts dark pixels in a 15 by 20 box. The white behind the digit has grey value 255 and the
    // green background 191, so neither counts. Asking for just more than 3 leaves room for
    // differences between fonts.
    for (int y = 10; y < 30; ++y)
        for (int x = 15; x < 30; ++x)
            dark += qGray(bySpeed.pixel(x, y)) < 100;
    EXPECT_GT(dark, 3);
    // One pixel left of the number's corner, so the white behind the digit must not start before x
    // = 15.
    EXPECT_EQ(bySpeed.pixel(14, 20), background);
}
