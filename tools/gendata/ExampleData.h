#pragma once
// Example data: small deterministic granular-flow simulations written in the
// four file formats of the viewer (2DA/2DF, 3DA/3DF).
#include <cstdint>
#include <string>

struct CExampleOptions
{
    int nParticles = 300;        // particles in the simulation
    int nSteps = 100;            // time steps written to the files
    std::uint64_t nSeed = 1;     // same seed, same files, byte for byte
};

// Runs the 2D simulation and writes its animation (2DA) and its contact
// forces (2DF), one force list per written step. False, with a message in
// strError, when a file cannot be written.
bool WriteExample2D(const CExampleOptions& options, const std::string& animPath,
                    const std::string& forcePath, std::string& strError);

// The same in 3D (3DA and 3DF).
bool WriteExample3D(const CExampleOptions& options, const std::string& animPath,
                    const std::string& forcePath, std::string& strError);
