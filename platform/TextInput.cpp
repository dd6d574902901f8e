#include "platform/TextInput.h"

#include "common/Parallel.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <limits>
#include <type_traits>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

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

// One chunk of the file, cut at white space, with its tokens: where each
// starts, and its value where it is a real that the fast conversion takes.
struct CTokenChunk
{
    // kFloat: fValue holds the token as a real; kInt: nValue holds it as a
    // (plain, at most nine-digit) integer, which reads as a real too.
    enum : std::uint8_t { kFloat = 1, kOverlong = 2, kInt = 4 };
    union CValue
    {
        float fValue;
        std::int32_t nValue;
    };

    std::unique_ptr<char[]> pText;      // nSize characters and a sentinel
    std::size_t nSize = 0;
    std::uint64_t nFileOffset = 0;      // of pText[0]
    bool bFirstOverlong = false;        // the first token is the start of a too long one
    std::vector<std::uint32_t> arrStart;
    std::vector<CValue> arrValue;
    std::vector<std::uint8_t> arrFlags;

    void Tokenize();
};

void CTokenChunk::Tokenize()
{
    const char* text = pText.get();
    const char* end = text + nSize;
    const std::size_t estimate = nSize / 6 + 16;
    arrStart.reserve(estimate);
    arrValue.reserve(estimate);
    arrFlags.reserve(estimate);
    const char* p = text;
    bool first = true;
    for (;;) {
        while (IsSpace(*p))   // stops at the sentinel
            ++p;
        if (p >= end)
            break;
        arrStart.push_back(static_cast<std::uint32_t>(p - text));
        const char* next = nullptr;
        float v = 0.0f;
        if (!(first && bFirstOverlong)) {
            // Integers (counts, numbers, types, "0") first: the cheapest.
            const bool negative = *p == '-';
            const char* digits = p + (negative || *p == '+');
            const char* q = digits;
            std::int32_t n = 0;
            while (IsDigit(*q) && q - digits < 9)
                n = n * 10 + (*q++ - '0');
            if (q > digits && (q == end || IsSpace(*q)) && !(negative && n == 0)) {
                CValue value;
                value.nValue = negative ? -n : n;
                arrValue.push_back(value);
                arrFlags.push_back(kInt);
                p = q;
                first = false;
                continue;
            }
            if (FastFloat(p, end, v, next) && (next == end || IsSpace(*next))) {
                CValue value;
                value.fValue = v;
                arrValue.push_back(value);
                arrFlags.push_back(kFloat);
                p = next;
                first = false;
                continue;
            }
        }
        const char* q = p;
        while (q < end && !IsSpace(*q))
            ++q;
        arrValue.push_back(CValue{0.0f});
        arrFlags.push_back((first && bFirstOverlong) || std::size_t(q - p) > CTokenReader::kMaxToken
                               ? kOverlong
                               : 0);
        p = q;
        first = false;
    }
}

namespace {
// Files at least this large are cut into tokens on worker threads.
constexpr std::uint64_t kParallelFileSize = 4 * static_cast<std::uint64_t>(kChunk);
} // namespace

// The chunks on their way, in file order, and the workers that cut them
// into tokens. A chunk is ready once its worker has tokenized it.
struct CTokenReader::CPending
{
    struct CSlot
    {
        std::unique_ptr<CTokenChunk> chunk;
        bool bReady = false;
    };
    std::mutex mutex;
    std::condition_variable ready;    // a chunk was tokenized
    std::condition_variable work;     // a chunk waits for a worker, or stop
    std::deque<CSlot> slots;          // in file order
    std::size_t nNextToTake = 0;      // first slot no worker has taken yet
    bool bStop = false;
    std::vector<std::thread> workers;
    // Chunks done with, kept for reuse: their memory is already mapped.
    std::vector<std::unique_ptr<CTokenChunk>> spare;

    void Start(int count)
    {
        for (int i = 0; i < count; ++i)
            workers.emplace_back([this] { Work(); });
    }

    void Work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [this] { return bStop || nNextToTake < slots.size(); });
            if (bStop)
                return;
            CSlot& slot = slots[nNextToTake++];
            CTokenChunk* chunk = slot.chunk.get();
            lock.unlock();
            chunk->Tokenize();
            lock.lock();
            // Slots ahead of this one may have been taken away meanwhile, so
            // find it again by its chunk.
            for (CSlot& s : slots)
                if (s.chunk.get() == chunk)
                    s.bReady = true;
            ready.notify_all();
        }
    }

    ~CPending()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            bStop = true;
        }
        work.notify_all();
        for (std::thread& t : workers)
            t.join();
    }
};

CTokenReader::CTokenReader() = default;

CTokenReader::~CTokenReader() { Close(); }

bool CTokenReader::Open(const std::string& path)
{
    Close();
    m_pFile = std::fopen(path.c_str(), "rb");
    if (!m_pFile)
        return false;
    m_nFileSize = 0;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0) {
        const long size = std::ftell(m_pFile);
        if (size > 0)
            m_nFileSize = static_cast<std::uint64_t>(size);
    }
    std::rewind(m_pFile);
    m_nReadOffset = 0;
    m_bEof = false;
    m_strCarry.clear();
    m_bCarryOverlong = m_bSkipping = false;
    const unsigned cores = UsableCores();
    m_nWorkers = (m_nFileSize >= kParallelFileSize && cores > 1) ? static_cast<int>(std::min(cores, 4u)) : 0;
    m_pPending = std::make_unique<CPending>();
    m_pPending->Start(m_nWorkers);
    m_pChunk.reset();
    m_nToken = 0;
    return true;
}

void CTokenReader::Close()
{
    if (m_pPending) {
        m_pPending.reset();   // stops and joins the workers
    }
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_bEof = true;
    m_pChunk.reset();
    m_nToken = 0;
    m_strCarry.clear();
}

std::uint64_t CTokenReader::BytesLeft() const
{
    std::uint64_t consumed = m_nReadOffset;
    if (m_pChunk && m_nToken < m_pChunk->arrStart.size())
        consumed = m_pChunk->nFileOffset + m_pChunk->arrStart[m_nToken];
    else if (m_pChunk)
        consumed = m_pChunk->nFileOffset + m_pChunk->nSize;
    return m_nFileSize > consumed ? m_nFileSize - consumed : 0;
}

// Reads the next chunk of the file: what was carried over from the last one,
// then up to kChunk new bytes, cut after the last white space. False when
// the file has nothing more.
std::unique_ptr<CTokenChunk> CTokenReader::LoadChunk()
{
    if (!m_pFile || (m_bEof && m_strCarry.empty() && !m_bCarryOverlong))
        return nullptr;
    std::unique_ptr<CTokenChunk> chunk;
    if (m_pPending && !m_pPending->spare.empty()) {
        chunk = std::move(m_pPending->spare.back());
        m_pPending->spare.pop_back();
        chunk->arrStart.clear();
        chunk->arrValue.clear();
        chunk->arrFlags.clear();
    } else {
        chunk = std::make_unique<CTokenChunk>();
        chunk->pText = std::make_unique<char[]>(kChunk + kMaxToken + 2);
    }
    char* text = chunk->pText.get();
    for (;;) {
        std::size_t size = m_strCarry.size();
        std::memcpy(text, m_strCarry.data(), size);
        chunk->nFileOffset = m_nReadOffset - size;
        chunk->bFirstOverlong = m_bCarryOverlong;
        m_strCarry.clear();
        m_bCarryOverlong = false;

        while (!m_bEof && size < kChunk) {
            const std::size_t n = std::fread(text + size, 1, kChunk - size, m_pFile);
            if (n == 0) {
                m_bEof = true;  // end of file and read errors alike end the input
                break;
            }
            m_nReadOffset += n;
            if (m_bSkipping) {
                // The rest of a too long token: dropped up to its end.
                std::size_t k = size;
                while (k < size + n && !IsSpace(text[k]))
                    ++k;
                if (k == size + n)
                    continue;
                m_bSkipping = false;
                const std::size_t kept = size + n - k;
                std::memmove(text + size, text + k, kept);
                size += kept;
                continue;
            }
            size += n;
        }
        text[size] = '\0';

        if (m_bEof) {
            chunk->nSize = size;
            return chunk;
        }
        std::size_t w = size;
        while (w > 0 && !IsSpace(text[w - 1]))
            --w;
        if (w > 0) {
            // Cut after the last white space; the token begun after it goes
            // to the next chunk.
            const std::size_t tail = size - w;
            if (tail > kMaxToken) {
                m_strCarry.assign(text + w, kMaxToken);
                m_bCarryOverlong = m_bSkipping = true;
            } else {
                m_strCarry.assign(text + w, tail);
            }
            chunk->nSize = w;
            text[w] = '\0';
            return chunk;
        }
        // No white space at all: one token longer than the chunk. Keep its
        // start and drop the rest.
        m_strCarry.assign(text, std::min(size, kMaxToken));
        m_bCarryOverlong = m_bSkipping = true;
    }
}

// Keeps enough chunks on their way: read here, cut into tokens by workers.
void CTokenReader::Schedule()
{
    const std::size_t ahead = 2 * static_cast<std::size_t>(m_nWorkers);
    CPending& p = *m_pPending;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            if (p.slots.size() >= ahead)
                return;
        }
        std::unique_ptr<CTokenChunk> chunk = LoadChunk();
        if (!chunk)
            return;
        {
            std::lock_guard<std::mutex> lock(p.mutex);
            p.slots.push_back({std::move(chunk), false});
        }
        p.work.notify_one();
    }
}

bool CTokenReader::NextChunk()
{
    if (m_pChunk && m_pPending)
        m_pPending->spare.push_back(std::move(m_pChunk));
    m_pChunk.reset();
    m_nToken = 0;
    if (!m_pPending)
        return false;
    if (m_nWorkers == 0) {
        m_pChunk = LoadChunk();
        if (m_pChunk)
            m_pChunk->Tokenize();
        return m_pChunk != nullptr;
    }
    Schedule();
    CPending& p = *m_pPending;
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        if (p.slots.empty())
            return false;
        p.ready.wait(lock, [&p] { return p.slots.front().bReady; });
        m_pChunk = std::move(p.slots.front().chunk);
        p.slots.pop_front();
        --p.nNextToTake;
    }
    Schedule();
    return true;
}

bool CTokenReader::Current()
{
    while (!m_pChunk || m_nToken >= m_pChunk->arrStart.size())
        if (!NextChunk())
            return false;
    return true;
}

bool CTokenReader::AtEnd() { return !Current(); }

// The text of the current token (which must exist), without consuming it.
std::string_view CTokenReader::TokenText(bool& bOverlong)
{
    const CTokenChunk& c = *m_pChunk;
    const char* text = c.pText.get();
    const char* p = text + c.arrStart[m_nToken];
    bOverlong = (c.arrFlags[m_nToken] & CTokenChunk::kOverlong) != 0;
    if (bOverlong) {
        std::memcpy(m_szOverlong, p, std::min<std::size_t>(kMaxToken, text + c.nSize - p));
        return std::string_view(m_szOverlong, kMaxToken);
    }
    const char* q = p;
    while (!IsSpace(*q) && q < text + c.nSize)
        ++q;
    return std::string_view(p, static_cast<std::size_t>(q - p));
}

bool CTokenReader::ReadToken(std::string_view& token, bool& bOverlong)
{
    bOverlong = false;
    if (!Current())
        return false;
    token = TokenText(bOverlong);
    ++m_nToken;
    return true;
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
    if (Current() && (m_pChunk->arrFlags[m_nToken] & CTokenChunk::kInt)) {
        value = m_pChunk->arrValue[m_nToken++].nValue;
        return true;
    }
    std::string_view t;
    return ReadWord(t) && ParseInt(t, value);
}

bool CTokenReader::ReadFloat(float& value) { return ReadFloats(&value, 1); }

bool CTokenReader::ReadFloats(float* values, int count)
{
    int i = 0;
    while (i < count) {
        if (!Current())
            return false;
        // Most reals of a file were converted with their chunk already.
        const CTokenChunk& c = *m_pChunk;
        const std::size_t n = c.arrStart.size();
        std::size_t k = m_nToken;
        for (; i < count && k < n; ++k) {
            const std::uint8_t flags = c.arrFlags[k];
            if (flags & CTokenChunk::kFloat)
                values[i++] = c.arrValue[k].fValue;
            else if (flags & CTokenChunk::kInt)
                values[i++] = static_cast<float>(c.arrValue[k].nValue);  // correctly rounded
            else
                break;
        }
        m_nToken = k;
        if (i == count || k == n)
            continue;
        std::string_view t;
        if (!ReadWord(t) || !ParseFloat(t, values[i]))
            return false;
        ++i;
    }
    return true;
}

bool CTokenReader::ReadDouble(double& value)
{
    if (Current() && (m_pChunk->arrFlags[m_nToken] & CTokenChunk::kInt)) {
        value = m_pChunk->arrValue[m_nToken++].nValue;
        return true;
    }
    std::string_view t;
    return ReadWord(t) && ParseDouble(t, value);
}

std::string ReadFirstWord(const std::string& path, std::size_t nLimit)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::string();
    std::string word;
    char block[4096];
    bool inWord = false;
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, file);
        std::size_t i = 0;
        for (; i < n; ++i) {
            if (IsSpace(block[i])) {
                if (inWord)
                    break;
                continue;
            }
            inWord = true;
            if (word.size() == nLimit)
                break;
            word += block[i];
        }
        if (i < n || n == 0)
            break;
    }
    std::fclose(file);
    return word;
}
