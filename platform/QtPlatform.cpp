/*
 * Puts file, colour and message requests to the user as blocking Qt dialogs, each built for one
 * call and parented to the window active at that moment. Output arguments are written only after
 * the user accepts, so a cancelled chooser leaves the caller's value as it was. The file chooser
 * first turns the system's filter string into Qt name filters and later searches those same
 * filters for an initial pattern. CPlatform::ChooseFile calls RunFileChooser and moves the current
 * folder afterwards, so nothing here does that.
 */
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "platform/Texts.h"

namespace {

// The chooser's owner: the window the user works in (the main window, or a
// dialog on top of it).
QWidget* OwnerWindow()
{
    // Null when none of the application's windows is active; the dialog then opens without a
    // parent.
    return QApplication::activeWindow();
}

bool HasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The patterns of one Qt name filter: the part in the last parentheses.
QStringList PatternsOf(const QString& nameFilter)
{
    // The last pair counts because a description can hold parentheses of its own: "dat file(*.dat)
    // (*.dat)" must be read from its second pair.
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    return nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QStringList QtNameFilterList(const std::string& strFilter)
{
    // Empty fields must survive the split. They keep descriptions at even and patterns at odd
    // indexes, and for "a|*.a||" the fields are "a", "*.a", "" and "", so the loop stops at index
    // 2.
    const QStringList fields = QString::fromUtf8(strFilter.data(), qsizetype(strFilter.size()))
                                   .split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        const QString& description = fields[i];
        if (description.isEmpty())
            break;
        // A last description with no pattern field after it is dropped.
        if (i + 1 >= fields.size())
            break;
        QStringList patterns;
        for (const QString& piece : fields[i + 1].split(QLatin1Char(';'))) {
            const QString pattern = piece.trimmed();
            if (pattern.isEmpty())
                continue;
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty())
            continue;
        filters.append(description + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

QString QtNameFilter(const std::string& strFilter)
{
    return QtNameFilterList(strFilter).join(QLatin1String(";;"));
}

QColor QColorFromColorRef(ColorRef color)
{
    // For example, 0x00FF0000 has its high colour byte set and becomes QColor(0, 0, 255), which is
    // blue.
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

ColorRef ColorRefFromQColor(const QColor& color)
{
    // A QColor may be held in another model such as HSV, so it is brought to RGB before its
    // components are read.
    const QColor rgb = color.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

bool CQtPlatform::RunFileChooser(const CFileChooserRequest& request, std::string& strPath)
{
    QFileDialog dialog(OwnerWindow());
    // Qt's own dialog on every desktop: the entries show exactly the
    // system's descriptions, and no read-only check box exists.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides only the last parenthesised group, the one QtNameFilterList appended; the description
    // keeps its own.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!request.strTitle.empty())
        dialog.setWindowTitle(QString::fromUtf8(request.strTitle.c_str()));
    if (request.bSave) {
        // Asks before overwriting an existing file; no extension is added to
        // a name typed without one.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    const QStringList filters = QtNameFilterList(request.strFilter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Folder and file names are decoded as file-system bytes, unlike the title and filter, which
    // are UTF-8.
    if (!request.strInitialFolder.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.strInitialFolder)));
    if (!request.strInitialName.empty()) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(request.strInitialName));
        if (HasWildcard(name)) {
            // A pattern such as "*.bmp" narrows the listing: select the
            // entry that shows it, and leave the name box empty.
            for (const QString& filter : filters) {
                if (PatternsOf(filter).contains(name)) {
                    dialog.selectNameFilter(filter);
                    break;
                }
            }
        } else {
            dialog.selectFile(name);
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    // Encodes back to file-system bytes. An empty selection still returns true with an empty path,
    // a case ChooseFile checks before it takes the folder.
    strPath = files.isEmpty() ? std::string() : QFile::encodeName(files.first()).toStdString();
    return true;
}

bool CQtPlatform::ChooseColor(ColorRef initial, ColorRef& chosen)
{
    QColorDialog dialog(QColorFromColorRef(initial), OwnerWindow());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = ColorRefFromQColor(dialog.selectedColor());
    return true;
}

void CQtPlatform::ShowMessage(const std::string& strText, EMessageIcon icon)
{
    QMessageBox box(OwnerWindow());
    box.setWindowTitle(QString::fromUtf8(kAppTitle));
    // Keeps Qt from reading markup in a message, such as a path containing angle brackets, as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromUtf8(strText.c_str()));
    box.setIcon(icon == EMessageIcon::kWarning ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
