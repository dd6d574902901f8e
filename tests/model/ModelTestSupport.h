#pragma once
// Helpers shared by the model tests: a temporary folder for fixture files,
// readers that return a fresh store, a canonical text form of a store (to
// compare two reads exactly) and a watch on the largest single allocation.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim2d/2DRenderInfo.h"
#include "anim3d/3DRenderInfo.h"

namespace tftest {

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes the bytes as they are (no line-end translation); returns the path.
    std::string Write(const std::string& name, std::string_view content) const;
    std::string Path(const std::string& name) const;

private:
    std::filesystem::path m_path;
};

struct Read2DResult
{
    bool ok = false;
    std::string message;
    double scale = 0.0;
    std::unique_ptr<C2DRenderInfo> info = std::make_unique<C2DRenderInfo>();
};

struct Read3DResult
{
    bool ok = false;
    std::string message;
    std::unique_ptr<C3DRenderInfo> info = std::make_unique<C3DRenderInfo>();
};

Read2DResult Read2D(const std::string& path);
Read3DResult Read3D(const std::string& path);

// Every value of a store, the force data included, as text (reals in their
// shortest round-trip form, colours in hex): equal texts mean equal stores.
std::string Dump(const C2DRenderInfo& info);
std::string Dump(const C3DRenderInfo& info);

// Checks what must hold after any successful read, whatever the input: the
// lists hold their counts, indices run 1..N, every finite speed, diameter and
// type lies in the store's ranges.
void ExpectConsistent(const C2DRenderInfo& info);
void ExpectConsistent(const C3DRenderInfo& info);

// A fixture file made of lines, with the byte offsets where a static
// boundary, a time step (or force list) is complete: just past its last token.
class FixtureBuilder
{
public:
    FixtureBuilder& Line(std::string_view text);        // a line that completes nothing
    FixtureBuilder& TagLine(std::string_view text);     // the tag
    // A whole static boundary record on one line: number, kind word, values.
    FixtureBuilder& StaticEnd(std::string_view text);
    FixtureBuilder& StepEnd(std::string_view text);     // last line of a step or force list

    const std::string& Text() const { return m_text; }
    std::size_t TagEnd() const { return m_tagEnd; }
    // How many records of each kind end at or before byte offset cut. A
    // static record whose kind word is cut short has an unknown kind and is
    // complete with that word.
    std::size_t StaticsBefore(std::size_t cut) const;
    std::size_t StepsBefore(std::size_t cut) const;

private:
    std::size_t Append(std::string_view text);
    std::string m_text;
    std::size_t m_tagEnd = 0;
    std::vector<std::size_t> m_staticEnds;
    std::vector<std::pair<std::size_t, std::size_t>> m_kindWords;  // [begin, end) offsets
    std::vector<std::size_t> m_stepEnds;
};

// Records the largest single request made through operator new while it
// lives (one watch at a time).
class AllocationWatch
{
public:
    AllocationWatch();
    ~AllocationWatch();
    std::size_t Largest() const;
};

} // namespace tftest
