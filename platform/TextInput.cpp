#include "platform/TextInput.h"

#include <array>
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
        m_pBuffer = std::make_unique<char[]>(kBufferSize);
    m_nPos = m_nEnd = 0;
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

bool CTokenReader::ReadFloat(float& value)
{
    std::string_view t;
    return ReadWord(t) && ParseFloat(t, value);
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
