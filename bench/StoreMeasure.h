#pragma once
// What a loaded 3D store costs in memory, and a digest of everything the
// readers put into it, so that two readers of the same file can be compared.
#include <cstdint>

class C3DRenderInfo;

// Bytes the store holds on the heap and in itself: the store object, every
// step with its particle array (by capacity) and dynamic shapes, the static
// shapes, and the force lists with their contacts. Each heap block is counted
// as the allocator hands it out (size plus header, rounded up; large blocks
// rounded to whole pages), an estimate good to a few bytes per block.
std::uint64_t StoreBytes(const C3DRenderInfo& info);

// A 64-bit digest of the data fields the readers fill: domain, parameters,
// value ranges, static and dynamic shapes, every step header and particle
// record (colours included), and every force list and contact. Display
// settings are left out.
std::uint64_t StoreDigest(const C3DRenderInfo& info);
