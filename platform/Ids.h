#pragma once
// The numbers of the user interface: commands, controls, resources and
// timers. They are the system's own numbers; keep them as they are.

// Commands of menus, toolbars and keyboard tables.
namespace Cmd {
inline constexpr int kOpen = 32771;                 // "Open" (main menu)
inline constexpr int kPlay = 32774;                 // "Play"
inline constexpr int kStop = 32775;                 // "Stop"
inline constexpr int kPause = 32776;                // "Pause"
inline constexpr int kStepBack = 32777;             // "Foward": one step back
inline constexpr int kStepForward = 32778;          // "Next": one step ahead
inline constexpr int kRecord = 32779;               // "Record"
inline constexpr int kSaveBitmap = 32780;           // "Save as BMP"
inline constexpr int kRecordAlternate = 32790;      // no menu, button or key; 2D frames: as kRecord
inline constexpr int kRotate = 32793;               // "Rotate" (3D frames)
inline constexpr int kHelp2DDataStructure = 32794;  // "2D Data structure"
inline constexpr int kHelp3DDataStructure = 32795;  // "3D Data structure"

// The framework's commands.
inline constexpr int kFileNew = 57600;              // Ctrl+N
inline constexpr int kFileOpen = 57601;             // Ctrl+O
inline constexpr int kFileSave = 57603;             // Ctrl+S
inline constexpr int kEditCopy = 57634;             // Ctrl+C, Ctrl+Insert
inline constexpr int kEditCut = 57635;              // Ctrl+X, Shift+Delete
inline constexpr int kEditPaste = 57637;            // Ctrl+V, Shift+Insert
inline constexpr int kEditUndo = 57643;             // Ctrl+Z, Alt+Backspace
inline constexpr int kAppAbout = 57664;             // "About Kesto(&A)..."
inline constexpr int kAppExit = 57665;              // "Quit(&X)"
inline constexpr int kNextPane = 57680;             // F6
inline constexpr int kPrevPane = 57681;             // Shift+F6
} // namespace Cmd

// Resources.
namespace Res {
inline constexpr int kMainFrame = 128;              // menu, icon, keyboard table and title string of the main window
inline constexpr int kMenuMain = 128;
inline constexpr int kMenu3DFrame = 131;
inline constexpr int kMenu2DFrame = 132;
inline constexpr int kAcceleratorMain = 128;

inline constexpr int kDialogAbout = 100;
inline constexpr int kDialog3DPanel = 133;          // panel template of C3DCommandView
inline constexpr int kDialog2DPanel = 134;          // panel template of C2DCommandView
inline constexpr int kDialogHelp = 143;             // CHelpDlg

inline constexpr int kToolbar3DFrame = 137;
inline constexpr int kToolbar2DFrame = 138;

// The three pictures of the control panels (the colour bar and the two
// logos) are bitmaps 134, 140 and 141, in that order; the splash picture is 142.
inline constexpr int kBitmapColorBar = 134;
inline constexpr int kBitmapLogoLeft = 140;
inline constexpr int kBitmapLogoRight = 141;
inline constexpr int kBitmapSplash = 142;

inline constexpr int kIconMain = 128;
inline constexpr int kIconChildFrame = 129;

inline constexpr int kStringMainTitle = 128;        // "Tessaflux"
inline constexpr int kStringAppTitle = 57344;       // "Kesto"
} // namespace Res

// Controls of the 2D control panel (template 134).
namespace Ctl2D {
inline constexpr int kSwatchBackground = 1000;
inline constexpr int kSwatchConstant = 1001;
inline constexpr int kSliderTimestep = 1002;
inline constexpr int kRadioDiameter = 1003;
inline constexpr int kSwatchBoundary = 1004;
inline constexpr int kRadioConstant = 1005;
inline constexpr int kRadioSpeed = 1006;
inline constexpr int kSliderBoundaryWidth = 1007;
inline constexpr int kSliderDotRadius = 1008;       // "O Size"
inline constexpr int kSliderOutlineWidth = 1009;    // "C Size"
inline constexpr int kRadioCoordX = 1010;
inline constexpr int kRadioCoordY = 1011;
inline constexpr int kRadioCoord = 1012;
inline constexpr int kLabelConcentration = 1013;
inline constexpr int kLabelShearRate = 1014;
inline constexpr int kLabelRestitution = 1015;
inline constexpr int kLabelFriction = 1016;
inline constexpr int kLabelTime = 1017;
inline constexpr int kRadioPart = 1020;
inline constexpr int kCheckBoundary = 1026;
inline constexpr int kCheckForceNormal = 1029;      // "N"
inline constexpr int kCheckForceTangential = 1030;  // "S"
inline constexpr int kCheckForceMagnitude = 1031;   // "T"
inline constexpr int kCheckOutline = 1032;          // "C"
inline constexpr int kCheckDot = 1033;              // "O"
inline constexpr int kCheckRotation = 1034;         // "R"
inline constexpr int kCheckScaleForceWidth = 1035;  // "A"
inline constexpr int kSliderForceWidth = 1036;
inline constexpr int kSliderForceWidthScale = 1037;
inline constexpr int kLabelRangeMin = 1038;
inline constexpr int kLabelRangeMax = 1039;
inline constexpr int kCheckBlackEdge = 1040;        // "B"
} // namespace Ctl2D

// Controls of the 3D control panel (template 133).
namespace Ctl3D {
inline constexpr int kSwatchBackground = 1000;
inline constexpr int kSwatchConstant = 1001;
inline constexpr int kSliderTimestep = 1002;
inline constexpr int kRadioDiameter = 1003;
inline constexpr int kButtonReset = 1004;           // "R"
inline constexpr int kRadioConstant = 1005;
inline constexpr int kRadioSpeed = 1006;
inline constexpr int kSwatchBoundary = 1007;
inline constexpr int kSliderClipFront = 1008;       // "Front"
inline constexpr int kSliderBoundaryWidth = 1009;
inline constexpr int kRadioX = 1010;
inline constexpr int kRadioY = 1011;
inline constexpr int kRadioZ = 1012;
inline constexpr int kLabelTime = 1017;
inline constexpr int kRadioCoord = 1020;
inline constexpr int kSliderClipLeft = 1021;        // "Left"
inline constexpr int kSliderClipRight = 1022;       // "Right"
inline constexpr int kSliderClipTop = 1023;         // "Top"
inline constexpr int kSliderClipBottom = 1024;      // "Bottom"
inline constexpr int kSliderClipAll = 1025;         // "A": Left, Right, Top and Bottom together
inline constexpr int kCheckBoundary = 1026;
inline constexpr int kRadioPart = 1027;
inline constexpr int kSliderClipRear = 1028;        // "Rear"
inline constexpr int kCheckForceNormal = 1029;      // "N"
inline constexpr int kCheckForceTangential = 1030;  // "S"
inline constexpr int kCheckForceMagnitude = 1031;   // "T"
inline constexpr int kCheckShowParticles = 1032;    // "C"
inline constexpr int kSliderBoundaryAlpha = 1033;
inline constexpr int kCheckScaleForceWidth = 1034;  // "A"
inline constexpr int kSliderForceWidth = 1035;
inline constexpr int kSliderForceWidthScale = 1036;
inline constexpr int kSliderParticleAlpha = 1037;
} // namespace Ctl3D

// Controls of the data-structure dialog (dialog 143).
namespace CtlHelp {
inline constexpr int kButtonOk = 1;
inline constexpr int kEditText = 1041;
} // namespace CtlHelp

// Window timers.
namespace TimerId {
inline constexpr int kSplash = 1;                   // splash window, 1750 ms, one tick used
inline constexpr int kPlay = 1;                     // playback timer of a render view
inline constexpr int kRotate = 2;                   // rotation timer of a 3D render view, 300 ms
} // namespace TimerId
