#pragma once
// The texts of the user interface, exactly as the user sees them (typing
// errors included), UTF-8. The messages of refused files are in
// common/Messages.h.
#include "common/Messages.h"

// Titles and captions.
inline constexpr const char* kAppTitle = "Kesto";                 // string 57344: caption of every message box
inline constexpr const char* kMainTitle = "Tessaflux";            // string 128
inline constexpr const char* kCaption2DFrame = "2DFrame";
inline constexpr const char* kCaption3DFrame = "3DFrame";
inline constexpr const char* kCaptionHelpDialog = "Dialog";       // dialog 143
inline constexpr const char* kCaptionAbout = "About Kesto";        // dialog 100
inline constexpr const char* kAboutText = "Tessaflux Version 1.0.0.1\nA viewer for granular-flow animations";

// Menus. "&" marks the mnemonic letter.
inline constexpr const char* kMenuFile = "File(&F)";
inline constexpr const char* kMenuItemOpen = "Open";
inline constexpr const char* kMenuItemQuit = "Quit(&X)";
inline constexpr const char* kMenuHelp = "Help(&H)";
inline constexpr const char* kMenuItemAbout = "About Kesto(&A)...";
inline constexpr const char* kMenuItem2DDataStructure = "2D Data structure";
inline constexpr const char* kMenuItem3DDataStructure = "3D Data structure";
inline constexpr const char* kMenuControl = "Control";
inline constexpr const char* kMenuItemPlay = "Play";
inline constexpr const char* kMenuItemStepBack = "Foward";
inline constexpr const char* kMenuItemPause = "Pause";
inline constexpr const char* kMenuItemStepForward = "Next";
inline constexpr const char* kMenuItemStop = "Stop";
inline constexpr const char* kMenuItemRotate = "Rotate";
inline constexpr const char* kMenuAvi = "AVI";
inline constexpr const char* kMenuItemRecord = "Record";
inline constexpr const char* kMenuBmp = "BMP";
inline constexpr const char* kMenuItemSaveBitmap = "Save as BMP";

// File choosers. Filters are in the system's form: description and patterns
// alternating, separated by '|', ended by "||".
inline constexpr const char* kOpenFileFilter = "dat file(*.dat)|*.dat|all files (*.*)|*.*||";
inline constexpr const char* kOpenFileDefaultExt = "dat";
// "txt" followed by the Chinese word for "file" (U+6587 U+4EF6).
inline constexpr const char* kForceFileFilter = "txt\xE6\x96\x87\xE4\xBB\xB6(*.dat)|*.dat|all files (*.*)|*.*||";
inline constexpr const char* kSaveBitmapTitle = "Save Bitmap Dialog";
inline constexpr const char* kBitmapInitialName = "*.bmp";
inline constexpr const char* kBitmapFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
inline constexpr const char* kSaveAviTitle = "Save AVI Dialog";
inline constexpr const char* kAviInitialName = "kesto.avi";
inline constexpr const char* kAviFilter = "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*||";

// Drawn on a render view while a force file is read.
inline constexpr const char* kLoadingForceFile = "Loading file,please wait";

// Texts of the control panels' controls (both panels where they share one).
inline constexpr const char* kTextColors = "Colors";
inline constexpr const char* kTextBackground = "Background";
inline constexpr const char* kTextSpeed = "Speed";
inline constexpr const char* kTextDiameter = "Diameter";
inline constexpr const char* kTextConstant = "Constant";
inline constexpr const char* kTextCoordX = "CoordX";               // 2D
inline constexpr const char* kTextCoordY = "CoordY";               // 2D
inline constexpr const char* kTextX = "X";                         // 3D
inline constexpr const char* kTextY = "Y";                         // 3D
inline constexpr const char* kTextZ = "Z";                         // 3D
inline constexpr const char* kTextCoord = "Coord";
inline constexpr const char* kTextPart = "Part";
inline constexpr const char* kTextForceNormal = "N";
inline constexpr const char* kTextForceTangential = "S";
inline constexpr const char* kTextForceMagnitude = "T";
inline constexpr const char* kTextOutline = "C";                   // 2D "C"; 3D "C" keeps the particles shown
inline constexpr const char* kTextDot = "O";                       // 2D
inline constexpr const char* kTextRotation = "R";                  // 2D check box; 3D reset button
inline constexpr const char* kTextBlackEdge = "B";                 // 2D
inline constexpr const char* kTextScaleForceWidth = "A";           // check box "A"; 3D label "A" of slider 1025
inline constexpr const char* kTextOutlineSize = "C Size";          // 2D
inline constexpr const char* kTextDotSize = "O Size";              // 2D
inline constexpr const char* kTextBoundary = "Boundary";
inline constexpr const char* kTextTimestep = "Timestep";
inline constexpr const char* kTextParameters = "Paremeter";        // 2D
inline constexpr const char* kTextConcentration = "Concentration"; // 2D
inline constexpr const char* kTextShearRate = "Shear rate";        // 2D
inline constexpr const char* kTextRestitution = "Restitution";     // 2D
inline constexpr const char* kTextFriction = "Friction";           // 2D
inline constexpr const char* kTextTime = "Time(i)";
inline constexpr const char* kTextScaling = "Scaling";             // 3D
inline constexpr const char* kTextRear = "Rear";                   // 3D
inline constexpr const char* kTextFront = "Front";                 // 3D
inline constexpr const char* kTextRight = "Right";                 // 3D
inline constexpr const char* kTextLeft = "Left";                   // 3D
inline constexpr const char* kTextTop = "Top";                     // 3D
inline constexpr const char* kTextBottom = "Bottom";               // 3D
inline constexpr const char* kTextOk = "OK";                       // dialog 143
