#include "platform/TextInput.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kBufferSize = kChunk + CTokenReader::kMaxToken + 1;

constexpr std::array<bool, 256> MakeSpaceTable()
{
    std::array<bool, 256> t{};
    t[' '] = t['\t'] = t['\n'] = t['\r'] = t['\v'] = t['\f'] = true;
    return t;
}
constexpr std::array<bool, 256> kSpace = MakeSpaceTable();

inline bool IsSpace(char c) { return kSpace[static_cast<unsigned char>(c)]; }

// Drops a leading '+' that the C library would accept ("+1.5", "+.5").
std::string_view DropPlus(std::string_view t)
{
    if (t.size() >= 2 && t[0] == '+' && t[1] != '-' && t[1] != '+')
        t.remove_prefix(1);
    return t;
}

// A double too large or too small: infinity or zero with the token's sign,
// decided by the decimal order of magnitude (position of the first
// significant digit plus the exponent).
double DoubleOutOfRange(std::string_view t)
{
    const bool negative = !t.empty() && t[0] == '-';
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    long long order = 0;        // decimal exponent of the first significant digit
    bool seenPoint = false, seenDigit = false;
    long long digitsBeforePoint = 0, zerosAfterPoint = 0;
    for (; i < t.size() && t[i] != 'e' && t[i] != 'E'; ++i) {
        const char c = t[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenDigit && c == '0') {
                if (seenPoint)
                    ++zerosAfterPoint;
                continue;
            }
            if (!seenDigit) {
                seenDigit = true;
                order = seenPoint ? -(zerosAfterPoint + 1) : 0;
            }
            if (!seenPoint)
                ++digitsBeforePoint;
        }
    }
    if (seenDigit && digitsBeforePoint > 0)
        order = digitsBeforePoint - 1;
    if (i < t.size()) {
        std::string_view e = t.substr(i + 1);
        const bool eNegative = !e.empty() && e[0] == '-';
        if (!e.empty() && (e[0] == '-' || e[0] == '+'))
            e.remove_prefix(1);
        long long exponent = 0;
        for (const char c : e)
            if (c >= '0' && c <= '9' && exponent < 1000000000)
                exponent = exponent * 10 + (c - '0');
        order += eNegative ? -exponent : exponent;
    }
    const double magnitude = order < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

// A real outside its type's range becomes infinity, or zero when it is too
// small, as the C library does.
template <class T> T OutOfRange(std::string_view t)
{
    if constexpr (std::is_same_v<T, float>) {
        double d = 0.0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size())
            return static_cast<float>(d);  // rounds to infinity or to zero (IEEE 754)
    }
    return static_cast<T>(DoubleOutOfRange(t));
}

template <class T> bool ParseReal(std::string_view token, T& value)
{
    const std::string_view t = DropPlus(token);
    if (t.empty())
        return false;
    const char* first = t.data();
    const char* last = first + t.size();
    T v{};
    const auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ptr != last)
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        value = OutOfRange<T>(t);
        return true;
    }
    if (r.ec != std::errc())
        return false;
    value = v;
    return true;
}

template <class T> std::string Format(T value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Powers of ten that doubles hold exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }

// Eight characters at p, all decimal digits?
inline bool IsEightDigits(const char* p)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return (((v + 0x4646464646464646ULL) | (v - 0x3030303030303030ULL)) & 0x8080808080808080ULL) == 0;
}

// The value of eight decimal digits at p.
inline std::uint32_t EightDigits(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    v -= 0x3030303030303030ULL;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * 0x000F424000000064ULL) +
         (((v >> 16) & 0x000000FF000000FFULL) * 0x0000271000000001ULL)) >> 32;
    return static_cast<std::uint32_t>(v);
}

// Digits at p into the mantissa, eight at a time where the buffer allows;
// `budget` is how many more digits the mantissa can take.
inline const char* TakeDigits(const char* p, const char* end, std::uint64_t& mantissa, int& budget)
{
    while (budget >= 8 && end - p >= 8 && IsEightDigits(p)) {
        mantissa = mantissa * 100000000 + EightDigits(p);
        p += 8;
        budget -= 8;
    }
    while (IsDigit(*p)) {
        if (--budget < 0)
            return p;
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    return p;
}

// The common case of a real, read in one pass straight from the buffer
// (which ends in a non-digit sentinel at `end`): optional sign, at most 19
// digits with an optional point, an optional exponent, and a value whose
// digits and power of ten are exact doubles. The quotient or product is then
// the correctly rounded double, which rounds to the correctly rounded float
// unless it lies exactly halfway between two floats; that case, like every
// other, is left to the general conversion. On success `next` is the first
// character after the number. False means: use the general conversion.
bool FastFloat(const char* p, const char* end, float& value, const char*& next)
{
    const bool negative = *p == '-';
    if (negative || *p == '+')
        ++p;
    std::uint64_t mantissa = 0;
    int budget = 19;
    const char* intStart = p;
    p = TakeDigits(p, end, mantissa, budget);
    if (budget < 0)
        return false;
    bool any = p != intStart;
    int exponent = 0;
    if (*p == '.') {
        ++p;
        const char* fracStart = p;
        p = TakeDigits(p, end, mantissa, budget);
        if (budget < 0)
            return false;
        exponent = -static_cast<int>(p - fracStart);
        any = any || p != fracStart;
    }
    if (!any)
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool eNegative = *p == '-';
        if (eNegative || *p == '+')
            ++p;
        if (!IsDigit(*p))
            return false;
        int e = 0;
        for (; IsDigit(*p); ++p) {
            if (e > 1000)
                return false;
            e = e * 10 + (*p - '0');
        }
        exponent += eNegative ? -e : e;
    }
    next = p;
    if (mantissa == 0) {
        value = negative ? -0.0f : 0.0f;
        return true;
    }
    if (mantissa > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22)
        return false;
    const double m = static_cast<double>(mantissa);
    const double d = exponent < 0 ? m / kExactPowers[-exponent] : m * kExactPowers[exponent];
    // Normal floats only; the 29 low bits of the double's mantissa are what
    // rounding to float drops, and exactly 1 followed by zeros is a tie.
    if (!(d >= static_cast<double>(std::numeric_limits<float>::min()) &&
          d <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    if ((bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28))
        return false;
    const float f = static_cast<float>(d);
    value = negative ? -f : f;
    return true;
}

} // namespace

bool ParseInt(std::string_view token, std::int32_t& value)
{
    const std::string_view t = DropPlus(token);
    if (t.empty())
        return false;
    const char* last = t.data() + t.size();
    std::int32_t v = 0;
    const auto r = std::from_chars(t.data(), last, v, 10);
    if (r.ec != std::errc() || r.ptr != last)
        return false;
    value = v;
    return true;
}

bool ParseFloat(std::string_view token, float& value) { return ParseReal(token, value); }
bool ParseDouble(std::string_view token, double& value) { return ParseReal(token, value); }

std::string FormatReal(float value) { return Format(value); }
std::string FormatReal(double value) { return Format(value); }

CTokenReader::~CTokenReader() { Close(); }

bool CTokenReader::Open(const std::string& path)
{
    Close();
    m_pFile = std::fopen(path.c_str(), "rb");
    if (!m_pFile)
        return false;
    if (!m_pBuffer)
        m_pBuffer = std::make_unique<char[]>(kBufferSize + 1);  // + the sentinel
    m_nPos = m_nEnd = 0;
    m_pBuffer[0] = '\0';
    m_bEof = false;
    m_nConsumedBefore = 0;
    m_nFileSize = 0;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0) {
        const long size = std::ftell(m_pFile);
        if (size > 0)
            m_nFileSize = static_cast<std::uint64_t>(size);
    }
    std::rewind(m_pFile);
    return true;
}

void CTokenReader::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_nPos = m_nEnd = 0;
    m_bEof = true;
}

std::uint64_t CTokenReader::BytesLeft() const
{
    const std::uint64_t consumed = m_nConsumedBefore + m_nPos;
    return m_nFileSize > consumed ? m_nFileSize - consumed : (m_nEnd - m_nPos);
}

// Moves what is left to the front of the buffer and reads more after it.
// False when nothing more could be read.
bool CTokenReader::Fill()
{
    if (m_bEof || !m_pFile)
        return false;
    if (m_nPos > 0) {
        std::memmove(m_pBuffer.get(), m_pBuffer.get() + m_nPos, m_nEnd - m_nPos);
        m_nConsumedBefore += m_nPos;
        m_nEnd -= m_nPos;
        m_nPos = 0;
        m_pBuffer[m_nEnd] = '\0';
    }
    bool gotAny = false;
    while (m_nEnd < kBufferSize) {
        const std::size_t n = std::fread(m_pBuffer.get() + m_nEnd, 1, kBufferSize - m_nEnd, m_pFile);
        if (n == 0) {
            // End of file and read errors alike end the input.
            m_bEof = true;
            break;
        }
        m_nEnd += n;
        m_pBuffer[m_nEnd] = '\0';
        gotAny = true;
        if (m_nEnd - m_nPos > kMaxToken)
            break;
    }
    return gotAny;
}

bool CTokenReader::AtEnd()
{
    for (;;) {
        const char* buf = m_pBuffer ? m_pBuffer.get() : nullptr;
        while (m_nPos < m_nEnd && IsSpace(buf[m_nPos]))
            ++m_nPos;
        if (m_nPos < m_nEnd)
            return false;
        if (!Fill())
            return true;
    }
}

bool CTokenReader::ReadToken(std::string_view& token, bool& bOverlong)
{
    bOverlong = false;
    if (AtEnd())
        return false;
    // Make sure a whole token of up to kMaxToken characters is in the buffer.
    if (m_nEnd - m_nPos <= kMaxToken && !m_bEof)
        Fill();
    const char* buf = m_pBuffer.get();
    const std::size_t limit = std::min(m_nEnd, m_nPos + kMaxToken + 1);
    std::size_t q = m_nPos;
    while (q < limit && !IsSpace(buf[q]))
        ++q;
    if (q - m_nPos <= kMaxToken && (q < m_nEnd || m_bEof)) {
        token = std::string_view(buf + m_nPos, q - m_nPos);
        m_nPos = q;
        return true;
    }
    // Too long to be anything we read: skip to the next white space.
    bOverlong = true;
    std::memcpy(m_szOverlong, buf + m_nPos, kMaxToken);
    token = std::string_view(m_szOverlong, kMaxToken);
    for (;;) {
        while (m_nPos < m_nEnd && !IsSpace(m_pBuffer[m_nPos]))
            ++m_nPos;
        if (m_nPos < m_nEnd || !Fill())
            return true;
    }
}

bool CTokenReader::ReadWord(std::string_view& word)
{
    bool overlong = false;
    if (!ReadToken(word, overlong))
        return false;
    return !overlong;
}

bool CTokenReader::ReadInt(std::int32_t& value)
{
    std::string_view t;
    return ReadWord(t) && ParseInt(t, value);
}

bool CTokenReader::ReadFloat(float& value) { return ReadFloats(&value, 1); }

bool CTokenReader::ReadFloats(float* values, int count)
{
    // Most reals of a file take the fast path, read straight from the
    // buffer; anything else goes through the whole-token conversion.
    if (!m_pBuffer)
        return false;
    for (int i = 0; i < count;) {
        const char* buf = m_pBuffer.get();
        std::size_t pos = m_nPos;
        while (IsSpace(buf[pos]))   // stops at the sentinel
            ++pos;
        m_nPos = pos;
        if (m_nEnd - pos <= kMaxToken && !m_bEof) {
            if (AtEnd())
                return false;
            if (m_nEnd - m_nPos <= kMaxToken && !m_bEof)
                Fill();
            continue;   // the buffer moved
        }
        // While at least kMaxToken characters are left, the tokens can be
        // taken without looking at the buffer's end again.
        const std::size_t safeEnd = m_bEof ? m_nEnd : m_nEnd - kMaxToken;
        while (i < count && pos < safeEnd) {
            while (IsSpace(buf[pos]))
                ++pos;
            if (pos >= m_nEnd)
                break;
            const char* p = buf + pos;
            // A lone "0", frequent in simulation output.
            if (p[0] == '0' && (IsSpace(p[1]) || (pos + 1 == m_nEnd && m_bEof))) {
                values[i++] = 0.0f;
                pos += 1;
                continue;
            }
            const char* next = nullptr;
            float v = 0.0f;
            if (FastFloat(p, buf + m_nEnd, v, next) &&
                (next == buf + m_nEnd ? m_bEof : IsSpace(*next))) {
                values[i++] = v;
                pos = static_cast<std::size_t>(next - buf);
                continue;
            }
            // The general conversion may refill the buffer: start afresh.
            m_nPos = pos;
            std::string_view t;
            if (!ReadWord(t) || !ParseFloat(t, values[i]))
                return false;
            ++i;
            pos = m_nPos;
            break;
        }
        m_nPos = pos;
        if (i < count && pos >= m_nEnd && m_bEof)
            return false;
    }
    return true;
}

bool CTokenReader::ReadDouble(double& value)
{
    std::string_view t;
    return ReadWord(t) && ParseDouble(t, value);
}

std::string ReadFirstWord(const std::string& path, std::size_t nLimit)
{
    CTokenReader reader;
    if (!reader.Open(path))
        return std::string();
    std::string_view token;
    bool overlong = false;
    if (!reader.ReadToken(token, overlong))
        return std::string();
    return std::string(token.substr(0, nLimit));
}
