#pragma once
// The platform of the program: Qt's file dialog, colour dialog and message
// box, all modal, owned by the application's active window.
#include <QColor>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/Platform.h"

class CQtPlatform : public CPlatform
{
public:
    bool ChooseColor(ColorRef initial, ColorRef& chosen) override;
    void ShowMessage(const std::string& strText, EMessageIcon icon) override;

protected:
    bool RunFileChooser(const CFileChooserRequest& request, std::string& strPath) override;
};

// The system's filter string ("dat file(*.dat)|*.dat|all files (*.*)|*.*||":
// description and patterns alternating, separated by '|', the list ending at
// the first empty description) as Qt's name filters, one per entry:
// "dat file(*.dat) (*.dat)", "all files (*.*) (*)". Patterns separated by ';'
// are separated by blanks, and "*.*" becomes "*" (every file, also one without
// a dot). An entry without patterns is left out. The text is UTF-8.
QStringList QtNameFilterList(const std::string& strFilter);
// The same joined with ";;": "dat file(*.dat) (*.dat);;all files (*.*) (*)".
QString QtNameFilter(const std::string& strFilter);

// Colours 0x00BBGGRR (red in the low byte) and Qt's colours; alpha is dropped.
QColor QColorFromColorRef(ColorRef color);
ColorRef ColorRefFromQColor(const QColor& color);
