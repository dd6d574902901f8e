#pragma once
// The program's resources: the two data-structure help texts and every
// picture the user interface shows (toolbar images, icons, the splash
// picture, the colour bar and the logos of the 2D panel). The texts are
// compiled into the program; the pictures are drawn on first use.
//
// The pictures need a QGuiApplication (fonts, icons).
#include <QIcon>
#include <QImage>
#include <QString>

// The whole help text of "2D Data structure" (75 lines) and of
// "3D Data structure" (103 lines), each line ended by CR LF.
QString HelpText2D();
QString HelpText3D();

// Size of one toolbar button image.
inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// The button images, by what the button does.
enum class EToolbarButton
{
    kPlay,         // right-pointing triangle
    kStop,         // filled square
    kStepBack,     // "Foward": bar, then a left-pointing triangle
    kPause,        // two vertical bars
    kStepForward,  // "Next": right-pointing triangle, then a bar
    kSaveBitmap,   // "Save as BMP": diskette
    kRecord,       // red dot
    kRotate,       // the letter R
};

// One button image, kToolbarImageWidth x kToolbarImageHeight, ARGB32 with a
// transparent background.
QImage ToolbarImage(EToolbarButton button);
QIcon ToolbarIcon(EToolbarButton button);

// The image strips of toolbar 138 (2D frame: Play, Stop, "Foward", Pause,
// Next, Save as BMP, Record; 7 images) and toolbar 137 (3D frame: the same,
// then Rotate; 8 images), the images side by side in button order.
QImage ToolbarStrip2D();
QImage ToolbarStrip3D();

// Icon 128 of the main window and icon 129 of the child frames, each with a
// 32 x 32 and a 16 x 16 picture.
QIcon MainIcon();
QIcon FrameIcon();

// Bitmap 142, the splash picture: 600 x 437 pixels, 24 bits per pixel.
QImage SplashPicture();
inline constexpr int kSplashWidth = 600;
inline constexpr int kSplashHeight = 437;

// The colour bar of the 2D panel, 139 x 35 pixels: the particle ramp from
// blue at the left through green in the middle to red at the right.
QImage ColorBarPicture();
inline constexpr int kColorBarWidth = 139;
inline constexpr int kColorBarHeight = 35;

// The two logo pictures at the bottom of the 2D panel, which = 0 (left) or
// 1 (right); any other value gives a null image.
QImage PanelLogo(int which);
inline constexpr int kPanelLogoWidth = 88;
inline constexpr int kPanelLogoHeight = 40;
