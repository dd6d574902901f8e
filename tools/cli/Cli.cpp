/*
 * Implements the command line tool that prints an animation store as text or JSON, or renders one
 * 2D step to a bitmap. RunCli wraps Run, which parses the arguments into COptions, decides between
 * 2D and 3D by the file and hands over to Run2D or Run3D. These read the animation, check the
 * step, then read the forces into the same store, and only after that produce output. The printing
 * functions append to the one string inside COutput, which goes to the stream in large pieces, so
 * Finish must come last. Templates serve both stores where their members have the same names.
 */
#include "tools/cli/Cli.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "anim2d/2DAnimationReader.h"
#include "anim3d/3DAnimationReader.h"
#include "app/FileKind.h"
#include "common/Color.h"
#include "common/Messages.h"
#include "forces/ForceReader.h"
#include "platform/TextInput.h"
#include "tools/cli/Render.h"

namespace {

constexpr std::string_view kProgram = "tessaflux-cli";

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;    // also: output could not be written, out of memory
// Stands for an input file that cannot be used, as opposed to a badly written command line. Run3D
// also returns it for a render of a 3D animation.
constexpr int kExitRefused = 2;

// Run prints this text unchanged for --help. It describes option names, defaults, number formats
// and exit codes that are coded separately below, so a change to ParseArguments or to the printers
// needs the matching change here.
constexpr std::string_view kUsage =
    R"(Usage: tessaflux-cli info FILE [--forces FORCEFILE] [--json] [--all]
       tessaflux-cli particles FILE --step K [--forces FORCEFILE] [--json]
       tessaflux-cli render FILE --step K [--forces FORCEFILE]
                     [--color-mode MODE] [--force-kind n|s|t] -o OUT.bmp
       tessaflux-cli --help

Shows what the viewer makes of a simulation's output: the animation store as
it is after reading FILE (a "2DA:" or "3DA:" file), and any time step whole.

Commands:
  info        format, scale and pixel bounds (2D) or domain (3D), the four
              parameters, the value ranges, the static boundaries and the
              time steps (time, number of particles, number of moving
              boundaries); with --forces also the force lists and ranges.
  particles   time step K whole: every particle with its stored values and
              colours, the step's moving boundaries and, with --forces, the
              contacts of force list K with their end points.
  render      writes the bitmap that "Save as BMP" of the viewer writes for
              step K of a 2D animation (the whole picture with its time
              number), with the viewer's initial settings and the options
              given; no display is needed. 3D animations are not supported
              yet.

Options:
  --forces FORCEFILE  read a force file into the animation as the viewer does
                      ("2DF:" for a 2D animation, "3DF:" for a 3D one)
  --step K            the time step to show: its 0-based position in FILE
                      (the time number written in the file is only shown)
  --json              print JSON instead of text
  --color-mode MODE   render: speed (the viewer's first mode), diameter,
                      constant, coordx, coordy, coord or part
  --force-kind K      render: the contact force drawn: n normal, s tangential,
                      t magnitude; with --forces and no --force-kind, n
  -o, --output OUT    render: the bitmap file to write
  --all               text of info: list every time step and every static
                      boundary (by default long lists show their first and
                      last ten entries)
  -h, --help          print this text
  --                  end of options (for file names beginning with '-')
  Options taking a value also accept the form --option=VALUE.

What is printed:
  2D positions, diameters and boundary coordinates are picture pixels (the
  file's value times the scale); velocities, speeds, angles and types are as
  stored. 3D values are in the file's units. A 2D angle is the file's angle
  with its sign changed; a 2D part is the type as a real, a 3D part the type
  truncated toward zero.
  Colours are the stored 32-bit values 0x00BBGGRR (red in the lowest byte):
  JSON integers; in text "r,g,b".
  Reals are written in the shortest form that reads back to the very value
  stored (32-bit values as floats, 64-bit values as doubles), whatever the
  locale. JSON has no numbers for non-finite values: they are written as the
  strings "nan", "inf" and "-inf".
  A range over no values at all keeps the reader's starting values: smallest
  65535, largest -65535 (2D diameters: those times the scale), types 65534
  and -1.
  In JSON, "dynamic_shapes" of an info step is the number of moving
  boundaries; particles gives the list of them. A contact end point ("a",
  "b") is null when that particle does not exist in the step.

Exit status:
  0  success
  1  usage error (unknown command or option, missing FILE, --step missing,
     not an integer or not a stored step), or the output could not be
     written, or there was not enough memory
  2  FILE or FORCEFILE refused (not a 2D or 3D animation, wrong force file)
)";

// ---------------------------------------------------------------------------
// Output: everything is built in a buffer that goes to the stream in large
// pieces.

class COutput
{
public:
    // The reserve leaves 4096 bytes above the flush limit. A buffer just under the limit can
    // therefore take one more row of ordinary length without being reallocated.
    explicit COutput(std::ostream& out) : m_out(out) { m_buf.reserve(kFlushSize + 4096); }

    // The reference stays good across flushes, because Flush clears this same string and does not
    // replace it. The printers rely on that: they keep one reference while they call functions
    // that may flush.
    std::string& Text() { return m_buf; }

    // Meant for the point after a finished row or element. It may empty the buffer, so no caller
    // may hold a position or length within the text across this call.
    void FlushIfLarge()
    {
        if (m_buf.size() >= kFlushSize)
            Flush();
    }

    // True when everything reached the stream.
    bool Finish()
    {
        // There is no flush in a destructor, so text still in the buffer is lost unless this is
        // called. The stream's failure state is sticky, so one test at the end also catches an
        // earlier failed piece.
        Flush();
        m_out.flush();
        return !m_out.fail();
    }

private:
    static constexpr std::size_t kFlushSize = std::size_t{1} << 20;

    void Flush()
    {
        // Once the stream has failed nothing more is written, but the buffer is still cleared. The
        // printers can thus run to their end without piling up the whole output in memory.
        if (!m_buf.empty() && !m_out.fail())
            m_out.write(m_buf.data(), static_cast<std::streamsize>(m_buf.size()));
        m_buf.clear();
    }

    std::ostream& m_out;
    std::string m_buf;
};

template <class T> void AppendInt(std::string& s, T v)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 32 are enough and
    // the error code of to_chars needs no test. Unlike stream output, to_chars ignores the locale.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

// For text output only: non-finite values appear without quotes here, which would not be valid
// JSON.
template <class T> void AppendReal(std::string& s, T v) { s += FormatReal(v); }

// JSON has no literal for nan and the infinities: they become strings.
template <class T> void AppendJsonReal(std::string& s, T v)
{
    if (std::isfinite(v)) {
        s += FormatReal(v);
    } else {
        s += '"';
        s += FormatReal(v);
        s += '"';
    }
}

// Length of the well-formed UTF-8 sequence starting at s[i], 0 if there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    // The caller must pass i < s.size(); the byte is read without a test.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
        return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // C0 and C1 are left out because they could only start an overlong form of a character below
    // 0x80. That is why two-byte sequences need no range check at the end.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        // Reached for a continuation byte without a lead byte (80 to BF), for C0 and C1, and for
        // F5 to FF, which would lie above U+10FFFF.
        return 0;
    }
    // Catches a sequence cut off by the end of the string. Since i is below the size, the
    // subtraction cannot wrap, whereas the loop below would read past the view without this test.
    if (n > s.size() - i)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82 and
        // then to 0x20AC.
        cp = (cp << 6) | (d & 0x3Fu);
    }
    // Three bytes must not encode what fits in two, nor a UTF-16 surrogate. E0 80 80, for
    // instance, comes out as 0 and is rejected.
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)))
        return 0;
    // The lead byte alone does not settle the range: F0 80 80 80 is overlong, and F4 90 80 80
    // gives 0x110000, just past the last code point.
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        return 0;
    return n;
}

// A JSON string: quotes, backslashes and control characters escaped; bytes
// that are not well-formed UTF-8 become U+FFFD, so the result is always valid.
void AppendJsonString(std::string& s, std::string_view v)
{
    static constexpr char kHex[] = "0123456789abcdef";
    s += '"';
    for (std::size_t i = 0; i < v.size();) {
        const auto c = static_cast<unsigned char>(v[i]);
        // A continue inside this switch moves on to the next turn of the for loop, so the bytes
        // handled here skip the checks below. Only the default case reaches them.
        switch (c) {
        case '"': s += "\\\""; ++i; continue;
        case '\\': s += "\\\\"; ++i; continue;
        case '\n': s += "\\n"; ++i; continue;
        case '\r': s += "\\r"; ++i; continue;
        case '\t': s += "\\t"; ++i; continue;
        case '\b': s += "\\b"; ++i; continue;
        case '\f': s += "\\f"; ++i; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            s += "\\u00";
            s += kHex[c >> 4];
            s += kHex[c & 0xF];
            ++i;
            continue;
        }
        const std::size_t n = Utf8Length(v, i);
        if (n == 0) {
            s += "\\ufffd";
            ++i;
            continue;
        }
        s.append(v.substr(i, n));
        i += n;
    }
    s += '"';
}

// "r,g,b" of a stored colour, for text output.
std::string ColorText(ColorRef c)
{
    // Red is the lowest byte, so 0x000080FF gives "255,128,0". There are no blanks in the result,
    // which keeps a colour one word in a table row.
    std::string s;
    AppendInt(s, GetRValue(c));
    s += ',';
    AppendInt(s, GetGValue(c));
    s += ',';
    AppendInt(s, GetBValue(c));
    return s;
}

std::string IntText(std::int64_t v)
{
    std::string s;
    AppendInt(s, v);
    return s;
}

// Two overloads keep a float a float. Widened to double first, a stored 0.1f would need the digits
// 0.10000000149011612 to read back exactly, instead of 0.1.
std::string RealText(float v) { return FormatReal(v); }
std::string RealText(double v) { return FormatReal(v); }

// ---------------------------------------------------------------------------
// Text tables: each column as wide as its widest cell; long tables can show
// only their first and last rows.

struct CColumn
{
    // Only a view, so the text must outlive the column; the tables here pass string literals.
    std::string_view title;
    bool bLeft = false;  // left-aligned (words); numbers are right-aligned
};

// Being the largest size_t, it cannot be the index of a real row. Code that walks a row list must
// test for it before indexing with it.
constexpr std::size_t kGap = SIZE_MAX;  // a row index that stands for "..."

// Rows to show of a list of n: all of them when asked or when there are few,
// else the first and last ten around a gap.
std::vector<std::size_t> RowsToShow(std::size_t n, bool bAll)
{
    std::vector<std::size_t> rows;
    constexpr std::size_t kEnds = 10;
    // A list of 20 is shown whole. With 21 entries the result is 0 to 9, the gap, and 11 to 20, so
    // the gap can stand for as little as one row.
    if (bAll || n <= 2 * kEnds) {
        rows.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back(i);
        return rows;
    }
    for (std::size_t i = 0; i < kEnds; ++i)
        rows.push_back(i);
    rows.push_back(kGap);
    for (std::size_t i = n - kEnds; i < n; ++i)
        rows.push_back(i);
    return rows;
}

using FillRow = std::function<void(std::size_t, std::vector<std::string>&)>;

// Works in two passes so that widths are known before the first row is written, without storing
// the table. fill is called twice for each shown row and must give the same cells both times. The
// cells are reused from row to row, so fill has to set each one and clear those it appends to.
void WriteTable(COutput& o, std::string_view indent, const std::vector<CColumn>& columns,
                const std::vector<std::size_t>& rows, const FillRow& fill)
{
    const std::size_t nColumns = columns.size();
    // Widths start from the titles, so a column is never narrower than its heading, even in a
    // table without rows. Lengths are counted in bytes. Only rows that will be shown are measured,
    // so a wide hidden row does not stretch its column.
    std::vector<std::size_t> widths(nColumns);
    for (std::size_t c = 0; c < nColumns; ++c)
        widths[c] = columns[c].title.size();
    std::vector<std::string> cells(nColumns);
    for (std::size_t r : rows) {
        if (r == kGap)
            continue;
        fill(r, cells);
        for (std::size_t c = 0; c < nColumns; ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }

    std::string& s = o.Text();
    // Writes one cell with its padding: in a right-aligned column of width 3, "7" becomes two
    // blanks and the digit. The subtraction cannot go below zero as long as the cell is no longer
    // than in the measuring pass. A left-aligned last column gets no padding, which avoids blanks
    // at the line's end.
    const auto put = [&](std::size_t c, std::string_view cell) {
        if (c > 0)
            s += "  ";
        const std::size_t pad = widths[c] - cell.size();
        if (!columns[c].bLeft)
            s.append(pad, ' ');
        s += cell;
        if (columns[c].bLeft && c + 1 < nColumns)
            s.append(pad, ' ');
    };
    s += indent;
    for (std::size_t c = 0; c < nColumns; ++c)
        put(c, columns[c].title);
    s += '\n';
    for (std::size_t r : rows) {
        s += indent;
        // The gap row must not reach fill, which would use it as an index into the list.
        if (r == kGap) {
            s += "...\n";
            continue;
        }
        fill(r, cells);
        for (std::size_t c = 0; c < nColumns; ++c)
            put(c, cells[c]);
        s += '\n';
        o.FlushIfLarge();
    }
}

// A label padded to one width, so that the values of a block line up.
void Label(std::string& s, std::string_view label)
{
    // A label of 16 characters or more still gets one blank, so it cannot run into its value.
    // "dynamic shapes" has 14 characters and is followed by two.
    constexpr std::size_t kWidth = 16;
    s += label;
    s.append(label.size() < kWidth ? kWidth - label.size() : 1, ' ');
}

template <class T> void TextRange(std::string& s, std::string_view label, T lo, T hi,
                                  std::string_view note = {})
{
    Label(s, label);
    // The branch is chosen at compile time, so the integer form is used for part ranges and the
    // real form for the others. Both bounds share one T, so they must have the same type.
    if constexpr (std::is_integral_v<T>) {
        AppendInt(s, lo);
        s += " .. ";
        AppendInt(s, hi);
    } else {
        AppendReal(s, lo);
        s += " .. ";
        AppendReal(s, hi);
    }
    s += note;
    s += '\n';
}

template <class T> void JsonRange(std::string& s, std::string_view key, T lo, T hi)
{
    // The key goes out without escaping, so it has to be a plain literal.
    s += '"';
    s += key;
    s += "\": [";
    if constexpr (std::is_integral_v<T>) {
        AppendInt(s, lo);
        s += ", ";
        AppendInt(s, hi);
    } else {
        AppendJsonReal(s, lo);
        s += ", ";
        AppendJsonReal(s, hi);
    }
    s += ']';
}

// ---------------------------------------------------------------------------
// Shapes, shared by 2D and 3D (both hold a kind word and real parameters).

template <class TShape>
void JsonShapeObject(std::string& s, const TShape& shape)
{
    s += "{\"kind\": ";
    // The kind word is stored data and not a fixed literal, so it goes through the escaping
    // function.
    AppendJsonString(s, shape.m_strKind);
    s += ", \"params\": [";
    for (std::size_t i = 0; i < shape.m_arrParams.size(); ++i) {
        if (i > 0)
            s += ", ";
        AppendJsonReal(s, shape.m_arrParams[i]);
    }
    s += "]}";
}

// A JSON array of shapes, one per line, at the given indentation.
template <class TShape>
void JsonShapes(COutput& o, const std::vector<std::unique_ptr<TShape>>& shapes, std::string_view indent)
{
    // This is the same buffer the caller holds a reference to. Text the caller appended before the
    // call therefore comes before the array, and what it appends afterwards follows it.
    std::string& s = o.Text();
    s += '[';
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The separator goes before each element and depends on the position, so no comma is left
        // after the last one. An empty list gives "[]" on one line.
        s += i == 0 ? "\n" : ",\n";
        s += indent;
        s += "  ";
        JsonShapeObject(s, *shapes[i]);
        o.FlushIfLarge();
    }
    if (!shapes.empty()) {
        s += '\n';
        s += indent;
    }
    s += ']';
}

template <class TShape>
void TextShapes(COutput& o, const std::vector<std::unique_ptr<TShape>>& shapes, bool bAll)
{
    const std::vector<CColumn> columns = {{"#"}, {"kind", true}, {"params", true}};
    WriteTable(o, "  ", columns, RowsToShow(shapes.size(), bAll),
               [&](std::size_t i, std::vector<std::string>& cells) {
                   const auto& shape = *shapes[i];
                   cells[0] = IntText(static_cast<std::int64_t>(i));
                   // Text output names an empty kind, because an empty cell would be hard to
                   // notice. JSON output keeps the empty string as it is stored.
                   cells[1] = shape.m_strKind.empty() ? "(unknown)" : shape.m_strKind;
                   // The parameters are appended, and the cell still holds the text of the
                   // previous row.
                   cells[2].clear();
                   for (std::size_t k = 0; k < shape.m_arrParams.size(); ++k) {
                       if (k > 0)
                           cells[2] += ' ';
                       AppendReal(cells[2], shape.m_arrParams[k]);
                   }
               });
}

// ---------------------------------------------------------------------------
// Pieces common to both kinds of store.

template <class TInfo>
void JsonParameters(std::string& s, const TInfo& info)
{
    // Writes a whole member including the comma and line end after it, so another member must
    // follow in the object. JsonRanges works the same way.
    s += "  \"parameters\": {\"concentration\": ";
    AppendJsonReal(s, info.m_fConcentration);
    s += ", \"shear_rate\": ";
    AppendJsonReal(s, info.m_fShearRate);
    s += ", \"restitution\": ";
    AppendJsonReal(s, info.m_fRestitution);
    s += ", \"friction\": ";
    AppendJsonReal(s, info.m_fFriction);
    s += "},\n";
}

template <class TInfo>
void TextParameters(std::string& s, const TInfo& info)
{
    Label(s, "parameters");
    s += "concentration ";
    AppendReal(s, info.m_fConcentration);
    s += ", shear rate ";
    AppendReal(s, info.m_fShearRate);
    s += ", restitution ";
    AppendReal(s, info.m_fRestitution);
    s += ", friction ";
    AppendReal(s, info.m_fFriction);
    s += '\n';
}

template <class TInfo>
bool HasParticles(const TInfo& info)
{
    // Stops at the first step that holds a particle. It returns false both for a file without
    // steps and for one whose steps are all empty.
    for (const auto& step : info.m_arrSteps)
        if (!step->m_listParticles.empty())
            return true;
    return false;
}

template <class TInfo>
void JsonRanges(std::string& s, const TInfo& info)
{
    // Has no remark for a store without particles: the starting values of the ranges are written
    // as they are. TextRanges adds a note in that case.
    s += "  \"ranges\": {";
    JsonRange(s, "speed", info.m_fSpeedMin, info.m_fSpeedMax);
    s += ", ";
    JsonRange(s, "diameter", info.m_fDiameterMin, info.m_fDiameterMax);
    s += ", ";
    JsonRange(s, "part", info.m_nPartMin, info.m_nPartMax);
    s += "},\n";
}

template <class TInfo>
void TextRanges(std::string& s, const TInfo& info, std::string_view diameterUnit)
{
    // One test serves all three ranges. When there is no particle, the note also takes the place
    // of the diameter unit, so a starting value is not presented as a measured size.
    const std::string_view none = HasParticles(info) ? "" : " (no particle read: starting values)";
    TextRange(s, "speed range", info.m_fSpeedMin, info.m_fSpeedMax, none);
    TextRange(s, "diameter range", info.m_fDiameterMin, info.m_fDiameterMax,
              none.empty() ? diameterUnit : none);
    TextRange(s, "part range", info.m_nPartMin, info.m_nPartMax, none);
}

template <class TInfo>
void JsonSteps(COutput& o, const TInfo& info)
{
    std::string& s = o.Text();
    // Ends at the closing bracket without a comma or line end, because what follows depends on the
    // caller: either the forces member or the end of the object.
    s += "  \"steps\": [";
    for (std::size_t i = 0; i < info.m_arrSteps.size(); ++i) {
        const auto& step = *info.m_arrSteps[i];
        s += i == 0 ? "\n    " : ",\n    ";
        s += "{\"time\": ";
        AppendInt(s, step.m_nTime);
        s += ", \"particles\": ";
        AppendInt(s, step.m_listParticles.size());
        s += ", \"dynamic_shapes\": ";
        AppendInt(s, step.m_arrDynamicShapes.size());
        s += '}';
        o.FlushIfLarge();
    }
    s += info.m_arrSteps.empty() ? "]" : "\n  ]";
}

template <class TInfo>
void TextSteps(COutput& o, const TInfo& info, bool bAll)
{
    std::string& s = o.Text();
    const auto& steps = info.m_arrSteps;
    Label(s, "steps");
    AppendInt(s, steps.size());
    // Must return before the summary below, since front and back need at least one step and the
    // minima would otherwise be printed as SIZE_MAX.
    if (steps.empty()) {
        s += " (nothing to play)\n";
        return;
    }
    // The minima start at the largest value and the maxima at 0, so the first step sets them. The
    // loop covers all steps, including those the table leaves out.
    std::size_t minParticles = SIZE_MAX, maxParticles = 0, minShapes = SIZE_MAX, maxShapes = 0;
    for (const auto& step : steps) {
        minParticles = std::min(minParticles, step->m_listParticles.size());
        maxParticles = std::max(maxParticles, step->m_listParticles.size());
        minShapes = std::min(minShapes, step->m_arrDynamicShapes.size());
        maxShapes = std::max(maxShapes, step->m_arrDynamicShapes.size());
    }
    s += "; time of first ";
    AppendInt(s, steps.front()->m_nTime);
    s += ", of last ";
    AppendInt(s, steps.back()->m_nTime);
    s += "; particles per step ";
    AppendInt(s, minParticles);
    s += " .. ";
    AppendInt(s, maxParticles);
    s += "; moving boundaries per step ";
    AppendInt(s, minShapes);
    s += " .. ";
    AppendInt(s, maxShapes);
    s += '\n';
    const std::vector<CColumn> columns = {{"step"}, {"time"}, {"particles"}, {"dynamic shapes"}};
    WriteTable(o, "  ", columns, RowsToShow(steps.size(), bAll),
               [&](std::size_t i, std::vector<std::string>& cells) {
                   cells[0] = IntText(static_cast<std::int64_t>(i));
                   cells[1] = IntText(steps[i]->m_nTime);
                   cells[2] = IntText(static_cast<std::int64_t>(steps[i]->m_listParticles.size()));
                   cells[3] = IntText(static_cast<std::int64_t>(steps[i]->m_arrDynamicShapes.size()));
               });
}

template <class TInfo>
void JsonForces(std::string& s, const TInfo& info, std::string_view format)
{
    // Starts with the comma that JsonSteps left out, so it can be appended or omitted without
    // touching the member before it. It has to come after at least one other member.
    s += ",\n  \"forces\": {\"format\": \"";
    s += format;
    s += "\", \"lists\": ";
    AppendInt(s, info.m_arrForceSteps.size());
    s += ", ";
    JsonRange(s, "fn", info.m_fMinFN, info.m_fMaxFN);
    s += ", ";
    JsonRange(s, "ft", info.m_fMinFT, info.m_fMaxFT);
    s += ", ";
    JsonRange(s, "f", info.m_fMinF, info.m_fMaxF);
    s += '}';
}

template <class TInfo>
void TextForces(std::string& s, const TInfo& info, std::string_view format, const std::string& path)
{
    Label(s, "force file");
    s += path;
    s += '\n';
    Label(s, "forces");
    s += format;
    s += ", ";
    AppendInt(s, info.m_arrForceSteps.size());
    s += info.m_arrForceSteps.size() == 1 ? " list" : " lists";
    // Lists and steps are paired by index, not by time, so differing counts are worth showing.
    // With 3 lists and 5 steps the line reads "3 lists for 5 steps (matched by position)".
    if (info.m_arrForceSteps.size() != info.m_arrSteps.size()) {
        s += " for ";
        AppendInt(s, info.m_arrSteps.size());
        s += info.m_arrSteps.size() == 1 ? " step" : " steps";
        s += " (matched by position)";
    }
    s += '\n';
    // Counted only to choose the note. Force lists may exist and still all be empty, in which case
    // the ranges are the starting values.
    std::size_t contacts = 0;
    for (const auto& list : info.m_arrForceSteps)
        contacts += list->m_contacts.size();
    const std::string_view none = contacts == 0 ? " (no contact read: starting values)" : "";
    TextRange(s, "fn range", info.m_fMinFN, info.m_fMaxFN, none);
    TextRange(s, "ft range", info.m_fMinFT, info.m_fMaxFT, none);
    TextRange(s, "f range", info.m_fMinF, info.m_fMaxF, none);
}

// ---------------------------------------------------------------------------
// info

void Info2DJson(COutput& o, const C2DRenderInfo& info, double scale, bool bForces)
{
    // s and o lead to the same buffer, so helpers taking either one can be mixed and the text
    // keeps the order of the calls. That order also matters for the commas: the parameters and
    // ranges bring their own, while the shapes need one added.
    std::string& s = o.Text();
    s += "{\n  \"format\": \"2DA\",\n  \"scale\": ";
    AppendJsonReal(s, scale);
    s += ",\n  \"bounds\": {\"left\": ";
    AppendInt(s, info.m_nLeft);
    s += ", \"right\": ";
    AppendInt(s, info.m_nRight);
    s += ", \"top\": ";
    AppendInt(s, info.m_nTop);
    s += ", \"bottom\": ";
    AppendInt(s, info.m_nBottom);
    s += "},\n";
    JsonParameters(s, info);
    JsonRanges(s, info);
    s += "  \"static_shapes\": ";
    JsonShapes(o, info.m_arrStaticShapes, "  ");
    s += ",\n";
    JsonSteps(o, info);
    if (bForces)
        JsonForces(s, info, "2DF");
    s += "\n}\n";
}

void Info3DJson(COutput& o, const C3DRenderInfo& info, bool bForces)
{
    // Differs from the 2D form in giving a domain of six reals in file units, where that one has a
    // scale and integer pixel bounds. The members after it follow the same order.
    std::string& s = o.Text();
    s += "{\n  \"format\": \"3DA\",\n  \"domain\": {\"xmin\": ";
    AppendJsonReal(s, info.m_dXmin);
    s += ", \"xmax\": ";
    AppendJsonReal(s, info.m_dXmax);
    s += ", \"ymin\": ";
    AppendJsonReal(s, info.m_dYmin);
    s += ", \"ymax\": ";
    AppendJsonReal(s, info.m_dYmax);
    s += ", \"zmin\": ";
    AppendJsonReal(s, info.m_dZmin);
    s += ", \"zmax\": ";
    AppendJsonReal(s, info.m_dZmax);
    s += "},\n";
    JsonParameters(s, info);
    JsonRanges(s, info);
    s += "  \"static_shapes\": ";
    JsonShapes(o, info.m_arrStaticShapes, "  ");
    s += ",\n";
    JsonSteps(o, info);
    if (bForces)
        JsonForces(s, info, "3DF");
    s += "\n}\n";
}

void Info2DText(COutput& o, const C2DRenderInfo& info, double scale, const std::string& path,
                const std::string* forcePath, bool bAll)
{
    std::string& s = o.Text();
    Label(s, "file");
    s += path;
    s += '\n';
    Label(s, "format");
    s += "2DA (2D animation)\n";
    Label(s, "scale");
    AppendReal(s, scale);
    s += " picture pixels per file unit\n";
    Label(s, "bounds");
    s += "left ";
    AppendInt(s, info.m_nLeft);
    s += ", right ";
    AppendInt(s, info.m_nRight);
    s += ", top ";
    AppendInt(s, info.m_nTop);
    s += ", bottom ";
    AppendInt(s, info.m_nBottom);
    s += " (picture ";
    // Widened to 64 bits before subtracting, because the difference of two 32-bit bounds may not
    // fit in 32 bits. Bounds of -10 and 790 give a width of 800.
    AppendInt(s, std::int64_t{info.m_nRight} - info.m_nLeft);
    s += " x ";
    AppendInt(s, std::int64_t{info.m_nBottom} - info.m_nTop);
    s += " pixels)\n";
    TextParameters(s, info);
    TextRanges(s, info, " (pixels)");
    Label(s, "static shapes");
    AppendInt(s, info.m_arrStaticShapes.size());
    s += '\n';
    if (!info.m_arrStaticShapes.empty())
        TextShapes(o, info.m_arrStaticShapes, bAll);
    TextSteps(o, info, bAll);
    // The pointer is both the switch and the value: null means no force file was given, otherwise
    // it is the name to print.
    if (forcePath)
        TextForces(s, info, "2DF", *forcePath);
}

void Info3DText(COutput& o, const C3DRenderInfo& info, const std::string& path,
                const std::string* forcePath, bool bAll)
{
    std::string& s = o.Text();
    Label(s, "file");
    s += path;
    s += '\n';
    Label(s, "format");
    s += "3DA (3D animation)\n";
    const auto axis = [&](std::string_view label, double lo, double hi) {
        TextRange(s, label, lo, hi);
    };
    axis("domain x", info.m_dXmin, info.m_dXmax);
    axis("domain y (up)", info.m_dYmin, info.m_dYmax);
    axis("domain z", info.m_dZmin, info.m_dZmax);
    TextParameters(s, info);
    // The empty unit means that diameters are printed without a remark, as 3D values are not
    // converted to pixels.
    TextRanges(s, info, "");
    Label(s, "static shapes");
    AppendInt(s, info.m_arrStaticShapes.size());
    s += '\n';
    if (!info.m_arrStaticShapes.empty())
        TextShapes(o, info.m_arrStaticShapes, bAll);
    TextSteps(o, info, bAll);
    if (forcePath)
        TextForces(s, info, "3DF", *forcePath);
}

// ---------------------------------------------------------------------------
// particles

void JsonColor(std::string& s, std::string_view key, ColorRef c, bool bFirst = false)
{
    // The comma belongs to the front of each entry, so the first colour of an object must say so.
    // The value is the stored number: pure red is 255 and pure blue is 16711680.
    if (!bFirst)
        s += ", ";
    s += '"';
    s += key;
    s += "\": ";
    AppendInt(s, c);
}

template <class T> void JsonReal(std::string& s, std::string_view key, T v)
{
    // Always starts with a comma, so it cannot write the first member of an object. Particles
    // begin with "index" and contacts with "ia" for that reason.
    s += ", \"";
    s += key;
    s += "\": ";
    AppendJsonReal(s, v);
}

// ParticlesJson picks this or the 3D overload by the particle's type. The names under "colors"
// repeat names used outside, such as "speed" and "x", but are in an object of their own.
void JsonParticle(std::string& s, const C2DBallInfo& p)
{
    s += "{\"index\": ";
    AppendInt(s, p.m_nIndex);
    JsonReal(s, "x", p.m_fX);
    JsonReal(s, "y", p.m_fY);
    JsonReal(s, "u", p.m_fU);
    JsonReal(s, "v", p.m_fV);
    JsonReal(s, "speed", p.m_fSpeed);
    JsonReal(s, "diameter", p.m_fDiameter);
    JsonReal(s, "angle", p.m_fAngle);
    JsonReal(s, "part", p.m_dPart);
    s += ", \"colors\": {";
    JsonColor(s, "speed", p.m_crSpeed, true);
    JsonColor(s, "diameter", p.m_crDiameter);
    JsonColor(s, "coord", p.m_crCoord);
    JsonColor(s, "x", p.m_crX);
    JsonColor(s, "y", p.m_crY);
    JsonColor(s, "part", p.m_crPart);
    s += "}}";
}

void JsonParticle(std::string& s, const C3DBallInfo& p)
{
    s += "{\"index\": ";
    AppendInt(s, p.m_nIndex);
    JsonReal(s, "x", p.m_fX);
    JsonReal(s, "y", p.m_fY);
    JsonReal(s, "z", p.m_fZ);
    JsonReal(s, "u", p.m_fU);
    JsonReal(s, "v", p.m_fV);
    JsonReal(s, "w", p.m_fW);
    JsonReal(s, "speed", p.m_fSpeed);
    JsonReal(s, "diameter", p.m_fDiameter);
    // The 3D part is an integer, so it does not go through JsonReal as the 2D part does, and it
    // has to bring its own comma.
    s += ", \"part\": ";
    AppendInt(s, p.m_nPart);
    s += ", \"colors\": {";
    JsonColor(s, "speed", p.m_crSpeed, true);
    JsonColor(s, "diameter", p.m_crDiameter);
    JsonColor(s, "coord", p.m_crCoord);
    JsonColor(s, "x", p.m_crX);
    JsonColor(s, "y", p.m_crY);
    JsonColor(s, "z", p.m_crZ);
    JsonColor(s, "part", p.m_crPart);
    s += "}}";
}

// End points of a contact: the stored coordinates, or nothing when the
// particle is not in the step.
struct CEnds
{
    // The flags say whether each end may be shown, and nDims how many of the three coordinates
    // count. In 2D the third one stays 0 and is not printed.
    bool bA = false, bB = false;
    float a[3] = {}, b[3] = {};
    int nDims = 2;
};

template <class TStep>
CEnds ContactEnds(const C2DForceInfo& c, const TStep& step)
{
    // The coordinates are copied whether or not the particles exist. Only the flags, set by
    // looking up the two particle numbers in the step, tell the printers to leave an end out. The
    // overload is chosen by the contact's type.
    CEnds e;
    e.bA = step.ParticleAt(c.m_ia) != nullptr;
    e.bB = step.ParticleAt(c.m_ib) != nullptr;
    e.a[0] = c.m_xa;
    e.a[1] = c.m_ya;
    e.b[0] = c.m_xb;
    e.b[1] = c.m_yb;
    return e;
}

template <class TStep>
CEnds ContactEnds(const C3DForceInfo& c, const TStep& step)
{
    CEnds e;
    // Raises the default of 2, without which JsonPoint and PointText would drop the z values.
    e.nDims = 3;
    e.bA = step.ParticleAt(c.m_ia) != nullptr;
    e.bB = step.ParticleAt(c.m_ib) != nullptr;
    e.a[0] = c.m_xa;
    e.a[1] = c.m_ya;
    e.a[2] = c.m_za;
    e.b[0] = c.m_xb;
    e.b[1] = c.m_yb;
    e.b[2] = c.m_zb;
    return e;
}

void JsonPoint(std::string& s, bool bPresent, const float* v, int nDims)
{
    if (!bPresent) {
        s += "null";
        return;
    }
    s += '[';
    for (int i = 0; i < nDims; ++i) {
        if (i > 0)
            s += ", ";
        AppendJsonReal(s, v[i]);
    }
    s += ']';
}

std::string PointText(bool bPresent, const float* v, int nDims)
{
    // A dash keeps the column filled, so a row has the same number of words whether or not the
    // particle exists. Coordinates are joined by commas without blanks for the same reason.
    if (!bPresent)
        return "-";
    std::string s;
    for (int i = 0; i < nDims; ++i) {
        if (i > 0)
            s += ',';
        AppendReal(s, v[i]);
    }
    return s;
}

template <class TContact, class TStep>
void JsonContact(std::string& s, const TContact& c, const TStep& step)
{
    // Needs the step of the same index as the force list, because the presence of the ends is
    // decided by that step's particles.
    const CEnds e = ContactEnds(c, step);
    s += "{\"ia\": ";
    AppendInt(s, c.m_ia);
    s += ", \"ib\": ";
    AppendInt(s, c.m_ib);
    JsonReal(s, "fn", c.m_FN);
    JsonReal(s, "ft", c.m_FT);
    JsonReal(s, "f", c.m_F);
    s += ", \"a\": ";
    JsonPoint(s, e.bA, e.a, e.nDims);
    s += ", \"b\": ";
    JsonPoint(s, e.bB, e.b, e.nDims);
    s += ", \"colors\": {";
    JsonColor(s, "fn", c.m_crFN, true);
    JsonColor(s, "ft", c.m_crFT);
    JsonColor(s, "f", c.m_crF);
    s += "}}";
}

template <class TInfo>
void ParticlesJson(COutput& o, const TInfo& info, std::size_t k, std::string_view format, bool bForces)
{
    // k must be below the number of steps. Run2D and Run3D make sure of it with CheckStep before
    // they get here.
    const auto& step = *info.m_arrSteps[k];
    std::string& s = o.Text();
    s += "{\n  \"format\": \"";
    s += format;
    s += "\",\n  \"step\": ";
    AppendInt(s, k);
    s += ",\n  \"time\": ";
    AppendInt(s, step.m_nTime);
    s += ",\n  \"particles\": [";
    for (std::size_t i = 0; i < step.m_listParticles.size(); ++i) {
        s += i == 0 ? "\n    " : ",\n    ";
        JsonParticle(s, step.m_listParticles[i]);
        o.FlushIfLarge();
    }
    s += step.m_listParticles.empty() ? "]" : "\n  ]";
    s += ",\n  \"dynamic_shapes\": ";
    JsonShapes(o, step.m_arrDynamicShapes, "  ");
    // Without a force file the member is missing altogether. With one it is always there, and an
    // empty array can mean an empty list or no list for this step.
    if (bForces) {
        s += ",\n  \"contacts\": [";
        const auto* list = info.ForceStepAt(static_cast<std::int64_t>(k));
        // The list may be null when the force file has none at position k. A count of 0 then keeps
        // the loop from touching it.
        const std::size_t n = list ? list->m_contacts.size() : 0;
        for (std::size_t i = 0; i < n; ++i) {
            s += i == 0 ? "\n    " : ",\n    ";
            JsonContact(s, list->m_contacts[i], step);
            o.FlushIfLarge();
        }
        s += n == 0 ? "]" : "\n  ]";
    }
    s += "\n}\n";
}

template <class TInfo>
void ParticlesTextHeader(std::string& s, const TInfo& info, std::size_t k, std::string_view format,
                         const std::string& path)
{
    const auto& step = *info.m_arrSteps[k];
    Label(s, "file");
    s += path;
    s += '\n';
    Label(s, "format");
    s += format;
    s += '\n';
    Label(s, "step");
    AppendInt(s, k);
    s += " (the file holds steps 0 .. ";
    // Cannot wrap below zero, since step k exists and the list therefore has at least one entry.
    AppendInt(s, info.m_arrSteps.size() - 1);
    s += ")\n";
    Label(s, "time");
    AppendInt(s, step.m_nTime);
    s += '\n';
    Label(s, "particles");
    AppendInt(s, step.m_listParticles.size());
    s += '\n';
    Label(s, "dynamic shapes");
    AppendInt(s, step.m_arrDynamicShapes.size());
    s += '\n';
}

void ParticleTableText(COutput& o, const C2DBallInfoList& step)
{
    // Titles and cells are tied together only by position: the 15 titles belong to c[0] to c[14]
    // below. A column added in the middle shifts the numbers of all that follow.
    const std::vector<CColumn> columns = {
        {"index"}, {"x"}, {"y"}, {"u"}, {"v"}, {"speed"}, {"diameter"}, {"angle"}, {"part"},
        {"c.speed"}, {"c.diameter"}, {"c.coord"}, {"c.x"}, {"c.y"}, {"c.part"}};
    const auto& list = step.m_listParticles;
    // The rows are always shown whole, whatever their number, because this command has no --all
    // option to ask for the rest.
    WriteTable(o, "  ", columns, RowsToShow(list.size(), true),
               [&](std::size_t i, std::vector<std::string>& c) {
                   const C2DBallInfo& p = list[i];
                   c[0] = IntText(p.m_nIndex);
                   c[1] = RealText(p.m_fX);
                   c[2] = RealText(p.m_fY);
                   c[3] = RealText(p.m_fU);
                   c[4] = RealText(p.m_fV);
                   c[5] = RealText(p.m_fSpeed);
                   c[6] = RealText(p.m_fDiameter);
                   c[7] = RealText(p.m_fAngle);
                   c[8] = RealText(p.m_dPart);
                   c[9] = ColorText(p.m_crSpeed);
                   c[10] = ColorText(p.m_crDiameter);
                   c[11] = ColorText(p.m_crCoord);
                   c[12] = ColorText(p.m_crX);
                   c[13] = ColorText(p.m_crY);
                   c[14] = ColorText(p.m_crPart);
               });
}

void ParticleTableText(COutput& o, const C3DBallInfoList& step)
{
    // The z and w columns and the colour of z make 17 columns here, c[0] to c[16], so the cell
    // numbers differ from the 2D table from the fourth one on.
    const std::vector<CColumn> columns = {
        {"index"}, {"x"}, {"y"}, {"z"}, {"u"}, {"v"}, {"w"}, {"speed"}, {"diameter"}, {"part"},
        {"c.speed"}, {"c.diameter"}, {"c.coord"}, {"c.x"}, {"c.y"}, {"c.z"}, {"c.part"}};
    const auto& list = step.m_listParticles;
    WriteTable(o, "  ", columns, RowsToShow(list.size(), true),
               [&](std::size_t i, std::vector<std::string>& c) {
                   const C3DBallInfo& p = list[i];
                   c[0] = IntText(p.m_nIndex);
                   c[1] = RealText(p.m_fX);
                   c[2] = RealText(p.m_fY);
                   c[3] = RealText(p.m_fZ);
                   c[4] = RealText(p.m_fU);
                   c[5] = RealText(p.m_fV);
                   c[6] = RealText(p.m_fW);
                   c[7] = RealText(p.m_fSpeed);
                   c[8] = RealText(p.m_fDiameter);
                   c[9] = IntText(p.m_nPart);
                   c[10] = ColorText(p.m_crSpeed);
                   c[11] = ColorText(p.m_crDiameter);
                   c[12] = ColorText(p.m_crCoord);
                   c[13] = ColorText(p.m_crX);
                   c[14] = ColorText(p.m_crY);
                   c[15] = ColorText(p.m_crZ);
                   c[16] = ColorText(p.m_crPart);
               });
}

template <class TInfo>
void ContactTableText(COutput& o, const TInfo& info, std::size_t k)
{
    const auto& step = *info.m_arrSteps[k];
    const auto* list = info.ForceStepAt(static_cast<std::int64_t>(k));
    std::string& s = o.Text();
    Label(s, "contacts");
    // A missing list is told apart from a list without contacts: the first gives a remark, the
    // second a plain 0. Either way no table heading is printed.
    if (!list) {
        s += "0 (the force file has no list ";
        AppendInt(s, k);
        s += ")\n";
        return;
    }
    AppendInt(s, list->m_contacts.size());
    s += '\n';
    if (list->m_contacts.empty())
        return;
    const std::vector<CColumn> columns = {{"ia"}, {"ib"}, {"fn"}, {"ft"}, {"f"}, {"a"}, {"b"},
                                          {"c.fn"}, {"c.ft"}, {"c.f"}};
    WriteTable(o, "  ", columns, RowsToShow(list->m_contacts.size(), true),
               [&](std::size_t i, std::vector<std::string>& c) {
                   const auto& contact = list->m_contacts[i];
                   // Worked out again in both passes of WriteTable; the step does not change in
                   // between, so the widths still fit.
                   const CEnds e = ContactEnds(contact, step);
                   c[0] = IntText(contact.m_ia);
                   c[1] = IntText(contact.m_ib);
                   c[2] = RealText(contact.m_FN);
                   c[3] = RealText(contact.m_FT);
                   c[4] = RealText(contact.m_F);
                   c[5] = PointText(e.bA, e.a, e.nDims);
                   c[6] = PointText(e.bB, e.b, e.nDims);
                   c[7] = ColorText(contact.m_crFN);
                   c[8] = ColorText(contact.m_crFT);
                   c[9] = ColorText(contact.m_crF);
               });
}

template <class TInfo>
void ParticlesText(COutput& o, const TInfo& info, std::size_t k, std::string_view format,
                   const std::string& path, bool bForces)
{
    const auto& step = *info.m_arrSteps[k];
    ParticlesTextHeader(o.Text(), info, k, format, path);
    if (!step.m_arrDynamicShapes.empty())
        TextShapes(o, step.m_arrDynamicShapes, true);
    if (!step.m_listParticles.empty())
        ParticleTableText(o, step);
    if (bForces)
        ContactTableText(o, info, k);
}

// ---------------------------------------------------------------------------
// The command line.

enum class ECommand { kInfo, kParticles, kRender };

struct COptions
{
    // Each option with a value has a flag beside its string. The flag and not the text says
    // whether the option was given, so an empty value counts as given and a repeated option can be
    // detected.
    ECommand command = ECommand::kInfo;
    std::string file;
    bool bFile = false;
    std::string forces;
    bool bForces = false;
    std::string step;
    bool bStep = false;
    bool bJson = false;
    bool bAll = false;
    std::string colorMode;
    bool bColorMode = false;
    std::string forceKind;
    bool bForceKind = false;
    std::string output;
    bool bOutput = false;
};

enum class EParse { kRun, kHelp, kError };

// Colour modes and force kinds of the render command, by name; 0 for none.
int ColorModeNumber(std::string_view name)
{
    // The order matters: the position plus one is the number stored in m_nColorMode, so "speed" is
    // 1 and "part" is 7. The loop below has the length of this list written out.
    const std::string_view names[] = {"speed", "diameter", "constant", "coordx", "coordy", "coord", "part"};
    for (int i = 0; i < 7; ++i)
        if (name == names[i])
            return i + 1;
    return 0;
}

int ForceKindNumber(std::string_view name)
{
    // The numbers go into m_nForceKind. As 0 stands for an unknown name, ParseArguments can use
    // this function as a check and Run2D as the conversion.
    if (name == "n")
        return 1;
    if (name == "s")
        return 2;
    if (name == "t")
        return 3;
    return 0;
}

EParse ParseArguments(int argc, char** argv, COptions& opt, std::string& error)
{
    // The views point into argv, which outlives this call. What has to be kept is copied into
    // strings in opt.
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");

    // Help is looked for before anything else, so it works without a valid command. It wins even
    // where another option would take it as a value, as in "--step --help"; only what follows "--"
    // is left alone.
    for (std::string_view a : args) {
        if (a == "--")
            break;
        if (a == "--help" || a == "-h")
            return EParse::kHelp;
    }
    if (args.empty()) {
        error = "missing command";
        return EParse::kError;
    }
    if (args[0] == "info") {
        opt.command = ECommand::kInfo;
    } else if (args[0] == "particles") {
        opt.command = ECommand::kParticles;
    } else if (args[0] == "render") {
        opt.command = ECommand::kRender;
    } else {
        error = "unknown command '" + std::string(args[0]) + "'";
        return EParse::kError;
    }
    const std::string_view command = args[0];

    // Set by the first "--". After that each argument is a file name, even one that starts with a
    // dash, and a second "--" is one too.
    bool bEndOfOptions = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (!bEndOfOptions && a == "--") {
            bEndOfOptions = true;
            continue;
        }
        if (!bEndOfOptions && a.size() > 2 && a.substr(0, 2) == "--") {
            const std::size_t eq = a.find('=');
            // For "--step=5" the sign is at index 6, so four characters are taken from index 2 and
            // the name is "step". Without a sign npos takes the rest.
            const std::string_view name = a.substr(2, eq == std::string_view::npos ? a.npos : eq - 2);
            const std::string shown = "--" + std::string(name);
            const bool bInline = eq != std::string_view::npos;
            if (name == "json" || name == "all") {
                // Checked before the value and repetition tests, so an option that does not fit
                // the command is reported as that.
                if ((name == "all" && opt.command != ECommand::kInfo) ||
                    (name == "json" && opt.command == ECommand::kRender)) {
                    error = "option '" + shown + "' is not an option of '" + std::string(command) + "'";
                    return EParse::kError;
                }
                if (bInline) {
                    error = "option '" + shown + "' takes no value";
                    return EParse::kError;
                }
                bool& flag = name == "json" ? opt.bJson : opt.bAll;
                if (flag) {
                    error = "option '" + shown + "' is given twice";
                    return EParse::kError;
                }
                flag = true;
                continue;
            }
            if (name == "forces" || name == "step" || name == "color-mode" || name == "force-kind" ||
                name == "output") {
                const bool renderOnly = name == "color-mode" || name == "force-kind" || name == "output";
                if ((name == "step" && opt.command == ECommand::kInfo) ||
                    (renderOnly && opt.command != ECommand::kRender)) {
                    error = "option '" + shown + "' is not an option of '" + std::string(command) + "'";
                    return EParse::kError;
                }
                std::string_view value;
                if (bInline) {
                    // Everything after the first equals sign is the value, further equals signs
                    // included. It may be empty, which still counts as a value.
                    value = a.substr(eq + 1);
                } else if (i + 1 < args.size()) {
                    // The next argument is taken as it is, even if it starts with a dash, and the
                    // increment keeps the loop from reading it again as an option or file name.
                    value = args[++i];
                } else {
                    error = "option '" + shown + "' needs a value";
                    return EParse::kError;
                }
                // Points to the flag and string the option belongs to, so that the repetition test
                // and the assignment are written once. The step is the default, and the other four
                // names replace it.
                bool* given = &opt.bStep;
                std::string* target = &opt.step;
                if (name == "forces") {
                    given = &opt.bForces;
                    target = &opt.forces;
                } else if (name == "color-mode") {
                    given = &opt.bColorMode;
                    target = &opt.colorMode;
                } else if (name == "force-kind") {
                    given = &opt.bForceKind;
                    target = &opt.forceKind;
                } else if (name == "output") {
                    given = &opt.bOutput;
                    target = &opt.output;
                }
                if (*given) {
                    error = "option '" + shown + "' is given twice";
                    return EParse::kError;
                }
                *given = true;
                *target = std::string(value);
                continue;
            }
            error = "unknown option '" + shown + "'";
            return EParse::kError;
        }
        // For the other commands "-o" goes on to the unknown option error below. It shares bOutput
        // with --output, so giving both forms counts as giving the option twice.
        if (!bEndOfOptions && a == "-o" && opt.command == ECommand::kRender) {
            if (opt.bOutput) {
                error = "option '-o' is given twice";
                return EParse::kError;
            }
            if (i + 1 >= args.size()) {
                error = "option '-o' needs a value";
                return EParse::kError;
            }
            opt.output = std::string(args[++i]);
            opt.bOutput = true;
            continue;
        }
        // A lone dash has length 1 and passes as a file name. Joined forms such as "-oOUT.bmp" end
        // here, since the short option takes its value from the next argument only.
        if (!bEndOfOptions && a.size() > 1 && a[0] == '-') {
            error = "unknown option '" + std::string(a) + "'";
            return EParse::kError;
        }
        if (opt.bFile) {
            error = "unexpected argument '" + std::string(a) + "'";
            return EParse::kError;
        }
        opt.file = std::string(a);
        opt.bFile = true;
    }
    // These checks wait until all arguments are read, so options and the file name may come in any
    // order after the command.
    if (!opt.bFile) {
        error = "missing FILE";
        return EParse::kError;
    }
    if (opt.command != ECommand::kInfo && !opt.bStep) {
        error = "missing --step K";
        return EParse::kError;
    }
    if (opt.command == ECommand::kRender) {
        if (!opt.bOutput) {
            error = "missing -o OUT.bmp";
            return EParse::kError;
        }
        if (opt.bColorMode && ColorModeNumber(opt.colorMode) == 0) {
            error = "unknown colour mode '" + opt.colorMode +
                    "' (speed, diameter, constant, coordx, coordy, coord or part)";
            return EParse::kError;
        }
        if (opt.bForceKind && ForceKindNumber(opt.forceKind) == 0) {
            error = "unknown force kind '" + opt.forceKind + "' (n, s or t)";
            return EParse::kError;
        }
        // Without a force file there would be no contacts to draw, so the option is refused and
        // not silently ignored.
        if (opt.bForceKind && !opt.bForces) {
            error = "--force-kind needs --forces FORCEFILE";
            return EParse::kError;
        }
    }
    return EParse::kRun;
}

int UsageError(std::ostream& err, std::string_view message)
{
    // Returns the exit status, so that callers can report and leave in one statement.
    err << kProgram << ": " << message << "\nTry '" << kProgram << " --help' for more information.\n";
    return kExitUsage;
}

int Refused(std::ostream& err, const std::string& path, std::string_view message)
{
    err << kProgram << ": " << path << ": " << message << '\n';
    return kExitRefused;
}

int WriteFailed(std::ostream& err)
{
    err << kProgram << ": the output could not be written\n";
    return kExitUsage;
}

// The step asked for, checked against the steps the file holds.
bool CheckStep(std::int32_t step, std::size_t stepCount, std::ostream& err, int& status)
{
    // The sign is tested before the cast, which would turn a negative step into a huge index. With
    // 5 stored steps, 0 to 4 pass.
    if (step >= 0 && static_cast<std::size_t>(step) < stepCount)
        return true;
    std::string message = "step " + IntText(step) + " is not a stored step: ";
    // An animation without steps needs its own wording, because the range in the other message
    // would read "0 .. -1".
    if (stepCount == 0)
        message += "the file holds no complete time step";
    else
        message += "the file holds steps 0 .. " + IntText(static_cast<std::int64_t>(stepCount) - 1);
    status = UsageError(err, message);
    return false;
}

int Run2D(const COptions& opt, std::int32_t step, std::ostream& out, std::ostream& err)
{
    C2DRenderInfo info;
    double scale = 0.0;
    std::string message;
    if (!Read2DAnimationFile(opt.file, info, scale, message))
        return Refused(err, opt.file, message);
    int status = kExitOk;
    // info takes no step and comes here with -1, so it must skip the check. For the other commands
    // the check precedes the force file, so a wrong step is reported without reading that file.
    if (opt.command != ECommand::kInfo && !CheckStep(step, info.m_arrSteps.size(), err, status))
        return status;
    if (opt.bForces && !Read2DForceFile(opt.forces, info, message))
        return Refused(err, opt.forces, message);

    if (opt.command == ECommand::kRender) {
        // The view's initial settings, changed only by the options given.
        if (opt.bColorMode)
            info.m_nColorMode = ColorModeNumber(opt.colorMode);
        // 1 is the number for "n", the kind drawn when --forces comes without --force-kind.
        // Without forces the field keeps its initial value.
        if (opt.bForces)
            info.m_nForceKind = opt.bForceKind ? ForceKindNumber(opt.forceKind) : 1;
        // The bitmap goes to its own file, and nothing is written to out for this command.
        if (!Render2DBitmap(info, step, opt.output)) {
            err << kProgram << ": " << opt.output << ": the bitmap could not be written\n";
            return kExitUsage;
        }
        return kExitOk;
    }

    // Created only after all input has been accepted, so a refused file or step leaves out empty
    // and puts the message on err.
    COutput o(out);
    if (opt.command == ECommand::kInfo) {
        if (opt.bJson)
            Info2DJson(o, info, scale, opt.bForces);
        else
            Info2DText(o, info, scale, opt.file, opt.bForces ? &opt.forces : nullptr, opt.bAll);
    } else {
        // The cast relies on CheckStep, which has ruled out negative values for this command.
        const auto k = static_cast<std::size_t>(step);
        if (opt.bJson)
            ParticlesJson(o, info, k, "2DA", opt.bForces);
        else
            ParticlesText(o, info, k, "2DA (2D animation)", opt.file, opt.bForces);
    }
    return o.Finish() ? kExitOk : WriteFailed(err);
}

int Run3D(const COptions& opt, std::int32_t step, std::ostream& out, std::ostream& err)
{
    C3DRenderInfo info;
    std::string message;
    if (!Read3DAnimationFile(opt.file, info, message))
        return Refused(err, opt.file, message);
    // Comes after the reading, so a damaged 3D file is reported with the reader's own message. It
    // comes before the step check, so the step number plays no part in this refusal.
    if (opt.command == ECommand::kRender)
        return Refused(err, opt.file, kMsg3DNotYetSupported);
    int status = kExitOk;
    if (opt.command == ECommand::kParticles && !CheckStep(step, info.m_arrSteps.size(), err, status))
        return status;
    // The forces are read into the store that already holds the animation, so the animation has to
    // be read first.
    if (opt.bForces && !Read3DForceFile(opt.forces, info, message))
        return Refused(err, opt.forces, message);

    COutput o(out);
    if (opt.command == ECommand::kInfo) {
        if (opt.bJson)
            Info3DJson(o, info, opt.bForces);
        else
            Info3DText(o, info, opt.file, opt.bForces ? &opt.forces : nullptr, opt.bAll);
    } else {
        const auto k = static_cast<std::size_t>(step);
        if (opt.bJson)
            ParticlesJson(o, info, k, "3DA", opt.bForces);
        else
            ParticlesText(o, info, k, "3DA (3D animation)", opt.file, opt.bForces);
    }
    return o.Finish() ? kExitOk : WriteFailed(err);
}

int Run(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    COptions opt;
    std::string error;
    switch (ParseArguments(argc, argv, opt, error)) {
    case EParse::kHelp:
        out.write(kUsage.data(), static_cast<std::streamsize>(kUsage.size()));
        out.flush();
        // Help is a success unless the stream failed, and the flush before it brings a failed
        // write to light.
        return out.fail() ? WriteFailed(err) : kExitOk;
    case EParse::kError:
        return UsageError(err, error);
    case EParse::kRun:
        break;
    }

    // Stays -1 when no step was given. ParseArguments lets that happen only for info, which does
    // not use it.
    std::int32_t step = -1;
    // Text that is no integer is a usage error reported before the animation file is examined;
    // whether the number is a stored step can be decided only after reading.
    if (opt.bStep && !ParseInt(opt.step, step))
        return UsageError(err, "--step needs a whole number (a 0-based step), not '" + opt.step + "'");

    switch (DecideAnimationKind(opt.file)) {
    case EAnimationKind::k2D:
        return Run2D(opt, step, out, err);
    case EAnimationKind::k3D:
        return Run3D(opt, step, out, err);
    case EAnimationKind::kNeither:
        // Leaves the switch for the refusal below, which ends with status 2 and not with a usage
        // error.
        break;
    }
    return Refused(err, opt.file, kMsgNotAnimationFile);
}

} // namespace

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err)
{
    // Only running out of memory is turned into a message and a status; other exceptions pass
    // through to the caller. Text still in a COutput buffer is dropped while unwinding, though
    // large pieces may already have reached out.
    try {
        return Run(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        err << kProgram << ": not enough memory\n";
        return kExitUsage;
    }
}
