#pragma once
// Reading a text file token by token: words, integers and reals separated by
// white space (blank, tab, line feed, carriage return, vertical tab, form
// feed). The file is streamed in chunks, so memory stays bounded whatever its
// size; conversions never depend on the user's locale.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct CTokenChunk;

class CTokenReader
{
public:
    // Longest token that can be a number or a keyword. Longer tokens are
    // skipped whole and read as neither.
    static constexpr std::size_t kMaxToken = 256;

    CTokenReader();
    ~CTokenReader();
    CTokenReader(const CTokenReader&) = delete;
    CTokenReader& operator=(const CTokenReader&) = delete;

    // Opens a file for reading; false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();

    // True when nothing but white space is left.
    bool AtEnd();

    // The next token, valid until the next read. False at the end of input.
    // A token longer than kMaxToken is skipped whole; its first kMaxToken
    // characters come back with bOverlong set.
    bool ReadToken(std::string_view& token, bool& bOverlong);

    // Reads the next token as a word, an integer or a real. False at the end
    // of input or when the token is not of that kind; the token is consumed
    // either way.
    bool ReadWord(std::string_view& word);
    bool ReadInt(std::int32_t& value);
    bool ReadFloat(float& value);
    // Reads `count` reals in a row; false at the first that cannot be read
    // (the ones before it are stored).
    bool ReadFloats(float* values, int count);
    bool ReadDouble(double& value);

    // Bytes of the file not yet consumed (an upper bound on what can still be
    // read); used to keep reservations proportional to the real content.
    std::uint64_t BytesLeft() const;

private:
    // The file is read in chunks that end at white space; each chunk is cut
    // into tokens, and its reals converted, ahead of the reader, on worker
    // threads when the file is large. Tokens are then handed out in order.
    bool NextChunk();
    std::unique_ptr<CTokenChunk> LoadChunk();
    void Schedule();
    bool Current();   // a token is at hand (loads chunks as needed)
    std::string_view TokenText(bool& bOverlong);

    std::FILE* m_pFile = nullptr;
    std::uint64_t m_nFileSize = 0;
    std::uint64_t m_nReadOffset = 0;     // file offset of the next byte to read
    bool m_bEof = true;
    std::string m_strCarry;              // start of a token cut by the chunk's end
    bool m_bCarryOverlong = false;       // ... which is longer than kMaxToken
    bool m_bSkipping = false;            // discarding the rest of an overlong token
    int m_nWorkers = 0;                  // 0: chunks are cut on the reading thread

    std::unique_ptr<CTokenChunk> m_pChunk;
    std::size_t m_nToken = 0;            // next token of m_pChunk
    struct CPending;
    std::unique_ptr<CPending> m_pPending;
    char m_szOverlong[kMaxToken] = {};
};

// Conversions of one whole token. Integers: optional sign and decimal digits,
// within 32 bits. Reals: optional sign, digits, point and exponent, or inf and
// nan; a value beyond the type's range becomes infinity (or zero when it is
// too small), as the C library does.
bool ParseInt(std::string_view token, std::int32_t& value);
bool ParseFloat(std::string_view token, float& value);
bool ParseDouble(std::string_view token, double& value);

// Reads the first word of a file, at most nLimit characters of it (a longer
// word is cut there). Empty when the file cannot be opened or holds only
// white space.
std::string ReadFirstWord(const std::string& path, std::size_t nLimit);

// Shortest text that reads back to the same value ("nan", "inf", "-inf" for
// the non-finite ones). Independent of the locale.
std::string FormatReal(float value);
std::string FormatReal(double value);
