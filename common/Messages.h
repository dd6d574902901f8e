#pragma once
// Texts of the messages shown for files that are refused.
inline constexpr const char* kMsgNot2DFile = "This is not a 2D file";
inline constexpr const char* kMsgNot3DFile = "This is not a 3D file";
inline constexpr const char* kMsgNotAnimationFile = "file is not a 2D file or a 3D file";
// Shown for a 3D animation as long as the 3D viewer is not part of the program.
inline constexpr const char* kMsg3DNotYetSupported = "3D animations are not supported yet";
