// The Qt platform's dialogs, driven from inside their own modal event loops:
// a zero-time timer finds the dialog as soon as it is shown, looks at it and
// answers it the way a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/QtPlatform.h"
#include "platform/QtTemplateUnits.h"
#include "platform/Texts.h"

namespace {

// Runs `act` on the application's modal widget of type T as soon as there is
// one, checking again at every turn of the event loop for a bounded number of
// turns.
template <class T>
void WhenModal(std::function<void(T*)> act, int turns = 2000)
{
    // The zero-time timer fires only once an event loop runs, so WhenModal has to be called before
    // the blocking call that opens the dialog. `act` and `turns` are copied into the timer's
    // function because WhenModal has returned by then. What `act` itself captures by reference
    // must live until the dialog closes.
    QTimer::singleShot(0, qApp, [act, turns]() {
        if (T* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            act(widget);
            return;
        }
        // A missing dialog or a modal widget of another type re-arms the timer with one turn less.
        // With 2000 turns that makes 2001 checks at most; after that `act` never runs, which the
        // tests notice by their flags or counters.
        if (turns > 0)
            WhenModal<T>(act, turns - 1);
    });
}

// Confirms a file dialog as the Enter key does.
void Accept(QFileDialog* dialog)
{
    // QFileDialog::accept is protected, so it is called by name through the meta-object. The
    // direct connection runs it before this function returns, including any question box it opens
    // on the way.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
}

// Types a file name into a file dialog's name box and confirms it.
void TypeAndAccept(QFileDialog* dialog, const QString& name)
{
    // "fileNameEdit" is the object name of the name box in Qt's own widget dialog. When no such
    // child is found nothing is typed, and the dialog is confirmed with what it already holds.
    if (QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    Accept(dialog);
}

// Returns the entries of the file type box in the order shown, or an empty list when the dialog
// has no child of that name.
QStringList ComboTexts(QFileDialog* dialog)
{
    QStringList texts;
    if (QComboBox* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
    return texts;
}

// Resolves links, so that a temporary folder reached through a link compares equal to its real
// path. The path must exist: canonicalFilePath gives an empty string for a missing one, and two
// missing paths would then compare equal.
QString Canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Keeps the process's current folder across a test.
struct CCurrentFolderGuard
{
    // Taken when the guard is constructed, so the guard has to be declared before anything changes
    // the folder. As QVERIFY and QCOMPARE leave a test by returning, the destructor restores the
    // folder after a failed check too.
    QString m_strFolder = QDir::currentPath();
    ~CCurrentFolderGuard() { QDir::setCurrent(m_strFolder); }
};

} // namespace

// QtTest runs the private slots one after another on one object; a slot ending in _data fills the
// table of rows for the slot of the same name, which then runs once per row.
class QtPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void colourConversion();
    void messageBox_data();
    void messageBox();
    void openChooser();
    void saveChooser_data();
    void saveChooser();
    void saveChooserAsksBeforeOverwriting();
    void colourChooser();
    void colourChooserCancelled();
    void templateRectangles();

private:
    // Shared by all test functions, so a test must not count on it being freshly made.
    CQtPlatform m_platform;
};

// Each row pairs a bar-separated filter list, "description|patterns|...", with the Qt form
// "description (patterns)", whose entries are joined by ";;". The pattern "*.*" is expected to
// become "*", since Qt would otherwise want a dot in the name.
void QtPlatformTest::nameFilters_data()
{
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("qt");
    // The description already carries brackets of its own, so the patterns follow in a second
    // pair; Qt takes its patterns from the last one.
    QTest::newRow("open") << QByteArray(kOpenFileFilter)
                          << QStringLiteral("dat file(*.dat) (*.dat);;all files (*.*) (*)");
    // The description holds two characters outside ASCII, so this row also checks that the filter
    // bytes are read as UTF-8.
    QTest::newRow("force file") << QByteArray(kForceFileFilter)
                                << QString::fromUtf8("txt\u6587\u4ef6(*.dat) (*.dat);;all files (*.*) (*)");
    QTest::newRow("bitmap") << QByteArray(kBitmapFilter)
                            << QStringLiteral("Bitmap Files (*.bmp) (*.bmp);;All Files (*.*) (*)");
    QTest::newRow("avi") << QByteArray(kAviFilter)
                         << QStringLiteral("AVI Files (*.avi) (*.avi);;All Files (*.*) (*)");
    QTest::newRow("empty") << QByteArray("") << QString();
    // The closing bars may be missing: the last pair still counts when the string simply ends
    // after its patterns.
    QTest::newRow("no final bars") << QByteArray("a|*.a") << QStringLiteral("a (*.a)");
    // Patterns are split at semicolons, trimmed, and dropped when empty: " *.bmp ;*.dib;;*" gives
    // the three patterns "*.bmp", "*.dib" and "*", joined by single spaces.
    QTest::newRow("several patterns") << QByteArray("Pictures| *.bmp ;*.dib;;*|") << QStringLiteral("Pictures (*.bmp *.dib *)");
    // After "a|*.a|" the next description is empty, which ends the list, so the pair for b is not
    // reached.
    QTest::newRow("list ends at empty description") << QByteArray("a|*.a||b|*.b||") << QStringLiteral("a (*.a)");
    // Here the very first description is empty, so the list ends before it has any entry.
    QTest::newRow("leading bar") << QByteArray("|*.a|b|*.b||") << QString();
    QTest::newRow("description without patterns") << QByteArray("a|*.a|b") << QStringLiteral("a (*.a)");
    QTest::newRow("empty patterns") << QByteArray("a||") << QString();
    // A pair whose patterns are all blank is left out without ending the list: " ; " yields
    // nothing for a, and b still follows.
    QTest::newRow("blank patterns skipped") << QByteArray("a| ; |b|*.b||") << QStringLiteral("b (*.b)");
}

void QtPlatformTest::nameFilters()
{
    QFETCH(QByteArray, system);
    QFETCH(QString, qt);
    QCOMPARE(QtNameFilter(system.toStdString()), qt);
}

void QtPlatformTest::colourConversion()
{
    // Red sits in the lowest byte, then green, then blue. 0x00404080 therefore reads as red 0x80 =
    // 128, green 0x40 = 64 and blue 0x40 = 64.
    const struct
    {
        ColorRef ref;
        QColor colour;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00404080, QColor(128, 64, 64)},
        {0x0080FF80, QColor(128, 255, 128)},
    };
    for (const auto& c : cases) {
        // QColor's comparison also covers the colour model and alpha, so the result must be an
        // opaque RGB colour, not merely one that looks the same.
        QCOMPARE(QColorFromColorRef(c.ref), c.colour);
        QCOMPARE(ColorRefFromQColor(c.colour), c.ref);
    }
    QCOMPARE(QColorFromColorRef(0xFF000000u | RGB(1, 2, 3)), QColor(1, 2, 3));  // bits above blue ignored
    QCOMPARE(ColorRefFromQColor(QColor(1, 2, 3, 4)), RGB(1, 2, 3));             // alpha dropped
    // A colour held as hue, saturation and value has to be converted first: hue 0 at full
    // saturation and value is pure red.
    QCOMPARE(ColorRefFromQColor(QColor::fromHsv(0, 255, 255)), RGB(255, 0, 0));
}

// Icons travel through the table as int, a type QtTest can store and fetch without a meta-type
// declaration.
void QtPlatformTest::messageBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("expectedIcon");
    QTest::newRow("refused file") << QString::fromUtf8(kMsgNot2DFile) << int(EMessageIcon::kWarning)
                                  << int(QMessageBox::Warning);
    QTest::newRow("recorder") << QStringLiteral("error avi record format,please choose anothor one")
                              << int(EMessageIcon::kNone) << int(QMessageBox::NoIcon);
    // By default a message box guesses whether its text is rich text. This row holds tags and an
    // ampersand, so it matters here that the box is set to plain text.
    QTest::newRow("markup shown as typed") << QStringLiteral("<b>not bold</b> & more") << int(EMessageIcon::kNone)
                                           << int(QMessageBox::NoIcon);
}

void QtPlatformTest::messageBox()
{
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, expectedIcon);

    bool seen = false;
    QString title, shownText;
    // -1 is neither a valid icon nor a button count, so values the callback never set cannot pass
    // for real ones; QMessageBox::NoIcon, for instance, is 0.
    int shownIcon = -1, buttons = -1;
    bool okButton = false, modal = false, plain = false;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        // The callback only takes notes, and the checks follow once the box is closed. A failing
        // QVERIFY in here would return from the callback alone and leave the box open, with
        // ShowMessage still waiting.
        seen = true;
        title = box->windowTitle();
        shownText = box->text();
        shownIcon = int(box->icon());
        buttons = int(box->buttons().size());
        modal = box->isModal();
        plain = box->textFormat() == Qt::PlainText;
        // Without an OK button the box is closed by done(0), so the test ends with a failed check
        // instead of hanging.
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        okButton = ok != nullptr;
        if (ok)
            ok->click();
        else
            box->done(0);
    });
    m_platform.ShowMessage(text.toStdString(), EMessageIcon(icon));

    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Kesto"));
    QCOMPARE(shownText, text);
    QCOMPARE(shownIcon, expectedIcon);
    QCOMPARE(buttons, 1);
    QVERIFY(okButton);
    QVERIFY(modal);
    QVERIFY(plain);
}

// A confirmed open chooser moves the process's current folder to the chosen file's folder, hence
// the guard at the top.
void QtPlatformTest::openChooser()
{
    CCurrentFolderGuard guard;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
    const QString folder = dir.filePath(QStringLiteral("data"));
    // The file has to exist, because a dialog in ExistingFile mode does not accept the name of a
    // missing one.
    QFile file(folder + QStringLiteral("/run1.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2DA:\n");
    file.close();

    CFileChooserRequest request;
    request.strDefaultExt = "dat";
    request.strFilter = kOpenFileFilter;
    // Folder and file names cross the platform interface as bytes in the file system's encoding,
    // so they are encoded here and the returned path is decoded the same way below.
    request.strInitialFolder = QFile::encodeName(folder).toStdString();

    bool seen = false;
    int acceptMode = -1, fileMode = -1;
    QString shownFolder, selectedFilter;
    QStringList entries;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        acceptMode = int(dialog->acceptMode());
        fileMode = int(dialog->fileMode());
        shownFolder = dialog->directory().absolutePath();
        selectedFilter = dialog->selectedNameFilter();
        entries = ComboTexts(dialog);
        TypeAndAccept(dialog, QStringLiteral("run1.dat"));
    });
    std::string path;
    QVERIFY(m_platform.ChooseFile(request, path));

    QVERIFY(seen);
    QCOMPARE(acceptMode, int(QFileDialog::AcceptOpen));
    QCOMPARE(fileMode, int(QFileDialog::ExistingFile));
    QCOMPARE(Canonical(shownFolder), Canonical(folder));
    QCOMPARE(selectedFilter, QStringLiteral("dat file(*.dat)"));  // shown without Qt's pattern part
    QCOMPARE(entries, (QStringList{QStringLiteral("dat file(*.dat)"), QStringLiteral("all files (*.*)")}));
    QCOMPARE(Canonical(QFile::decodeName(QByteArray::fromStdString(path))), Canonical(folder + "/run1.dat"));
    // The next open chooser starts where this file was chosen.
    QCOMPARE(Canonical(QDir::currentPath()), Canonical(folder));
    QCOMPARE(Canonical(QString::fromStdString(m_platform.CurrentFolder())), Canonical(folder));
}

// The rows vary how the initial name acts: a pattern selects a filter entry and leaves the name
// box empty, while a plain name is offered in the box.
void QtPlatformTest::saveChooser_data()
{
    QTest::addColumn<QByteArray>("filter");
    QTest::addColumn<QString>("initialName");
    QTest::addColumn<QString>("expectedFilter");  // the entry selected, as shown
    QTest::addColumn<QString>("expectedNameBox");
    QTest::addColumn<QString>("typed");  // empty: keep what the name box shows
    QTest::addColumn<QString>("expectedFile");
    // The typed name has no extension and must come back as "picture", not "picture.bmp".
    QTest::newRow("bitmap, no extension added")
        << QByteArray(kBitmapFilter) << QString::fromUtf8(kBitmapInitialName)
        << QStringLiteral("Bitmap Files (*.bmp)") << QString() << QStringLiteral("picture")
        << QStringLiteral("picture");
    // The bitmap entry stands second, so its selection shows that "*.bmp" was matched against the
    // entries and that the first one was not simply taken.
    QTest::newRow("pattern picks its entry")
        << QByteArray("All Files (*.*)|*.*|Bitmap Files (*.bmp)|*.bmp||") << QStringLiteral("*.bmp")
        << QStringLiteral("Bitmap Files (*.bmp)") << QString() << QStringLiteral("snap.bmp")
        << QStringLiteral("snap.bmp");
    QTest::newRow("video, offered name")
        << QByteArray(kAviFilter) << QString::fromUtf8(kAviInitialName) << QStringLiteral("AVI Files (*.avi)")
        << QStringLiteral("kesto.avi") << QString() << QStringLiteral("kesto.avi");
}

void QtPlatformTest::saveChooser()
{
    QFETCH(QByteArray, filter);
    QFETCH(QString, initialName);
    QFETCH(QString, expectedFilter);
    QFETCH(QString, expectedNameBox);
    QFETCH(QString, typed);
    QFETCH(QString, expectedFile);

    CCurrentFolderGuard guard;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Read before the chooser runs, for the comparison at the end of the test.
    const QString before = QDir::currentPath();

    CFileChooserRequest request;
    request.bSave = true;
    request.strTitle = kSaveBitmapTitle;
    request.strInitialName = initialName.toStdString();
    request.strFilter = filter.toStdString();
    request.strInitialFolder = QFile::encodeName(dir.path()).toStdString();

    bool seen = false;
    int acceptMode = -1;
    QString title, selectedFilter, nameBox;
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        title = dialog->windowTitle();
        acceptMode = int(dialog->acceptMode());
        selectedFilter = dialog->selectedNameFilter();
        if (QLineEdit* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox = edit->text();
        if (typed.isEmpty())
            Accept(dialog);
        else
            TypeAndAccept(dialog, typed);
    });
    std::string path;
    QVERIFY(m_platform.ChooseFile(request, path));

    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Save Bitmap Dialog"));
    QCOMPARE(acceptMode, int(QFileDialog::AcceptSave));
    QCOMPARE(selectedFilter, expectedFilter);
    QCOMPARE(nameBox, expectedNameBox);
    // The chooser only returns a name and the file is not created, so the name and the folder are
    // compared separately; Canonical works on the folder alone, which exists.
    const QFileInfo chosen(QFile::decodeName(QByteArray::fromStdString(path)));
    QCOMPARE(chosen.fileName(), expectedFile);
    QCOMPARE(Canonical(chosen.absolutePath()), Canonical(dir.path()));
    QCOMPARE(QDir::currentPath(), before);  // a save chooser leaves the current folder alone
}

// Needs no folder guard, since a save chooser leaves the current folder as it is.
void QtPlatformTest::saveChooserAsksBeforeOverwriting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("old.bmp")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    CFileChooserRequest request;
    request.bSave = true;
    request.strFilter = kBitmapFilter;
    request.strInitialFolder = QFile::encodeName(dir.path()).toStdString();

    int questions = 0;
    bool stayedOpenAfterNo = false;
    // Each answer to the overwrite question must be armed before the name is confirmed, because
    // TypeAndAccept returns only after the question box has closed. Until that box appears the
    // active modal widget is the file dialog, which the message box watcher passes over.
    WhenModal<QFileDialog>([&](QFileDialog* dialog) {
        // First "No": the chooser stays open. Then "Yes": it closes.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            ++questions;
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->done(0);
        });
        TypeAndAccept(dialog, QStringLiteral("old.bmp"));
        // Both conditions are needed: the dialog must still be on screen and must not have
        // recorded an acceptance.
        stayedOpenAfterNo = dialog->isVisible() && dialog->result() != QDialog::Accepted;
        // A watcher acts on one box only, so the second question needs a new one.
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            ++questions;
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->done(0);
        });
        TypeAndAccept(dialog, QStringLiteral("old.bmp"));
        // If "Yes" did not close the chooser, it is rejected here, so that ChooseFile returns
        // false and the test fails instead of hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    std::string path;
    QVERIFY(m_platform.ChooseFile(request, path));
    // One question for each of the two confirmations; fewer would mean a confirmation went through
    // unasked.
    QCOMPARE(questions, 2);
    QVERIFY(stayedOpenAfterNo);
    QCOMPARE(Canonical(QFile::decodeName(QByteArray::fromStdString(path))), Canonical(existing.fileName()));
}

void QtPlatformTest::colourChooser()
{
    bool seen = false;
    QColor preselected;
    WhenModal<QColorDialog>([&](QColorDialog* dialog) {
        seen = true;
        preselected = dialog->currentColor();
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    ColorRef chosen = 0;
    QVERIFY(m_platform.ChooseColor(0x0080FF80, chosen));
    QVERIFY(seen);
    // The colour passed in, 0x0080FF80, holds blue 0x80, green 0xFF and red 0x80, which is (128,
    // 255, 128) in Qt's order.
    QCOMPARE(preselected, QColor(128, 255, 128));
    QCOMPARE(chosen, RGB(10, 20, 30));
}

void QtPlatformTest::colourChooserCancelled()
{
    bool seen = false;
    WhenModal<QColorDialog>([&](QColorDialog* dialog) {
        seen = true;
        // A colour is picked before cancelling, so the test would notice a pick that leaks out of
        // a rejected dialog.
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->reject();
    });
    // Differs from both the preselected and the picked colour, so any write to it by a cancelled
    // chooser shows.
    ColorRef chosen = RGB(1, 2, 3);
    QVERIFY(!m_platform.ChooseColor(0x00404080, chosen));
    QVERIFY(seen);
    QCOMPARE(chosen, RGB(1, 2, 3));
}

void QtPlatformTest::templateRectangles()
{
    // The expected numbers are those of 6 by 13 base units: x = 5 * 6 / 4 = 7.5, rounded to 8, and
    // height = 84 * 13 / 8 = 136.5, rounded to 137.
    QCOMPARE(TemplateRectToQRect(PanelBaseUnits(), 5, 3, 115, 84), QRect(8, 5, 173, 137));
    // At 7 by 16, x = 14 * 7 / 4 = 24.5 becomes 25 and width = 259 * 7 / 4 = 453.25 becomes 453.
    QCOMPARE(TemplateRectToQRect({7, 16}, 14, 7, 259, 172), QRect(25, 14, 453, 344));
    QCOMPARE(TemplateXToPixels(127, PanelBaseUnits()), 191);

    // The panels' texts are no larger than the letters the panels are laid
    // out for, and a larger font measures larger.
    const QFont panelFont = PanelFont();
    const CBaseUnits panel = BaseUnitsOfFont(panelFont);
    // Checked first because measures of zero would satisfy the upper bounds that follow.
    QVERIFY(panel.nCharWidth > 0 && panel.nCharHeight > 0);
    // An upper bound and not an exact size, as the measured letters depend on the fonts of the
    // machine running the test.
    QVERIFY(panel.nCharWidth <= PanelBaseUnits().nCharWidth);
    QVERIFY(panel.nCharHeight <= PanelBaseUnits().nCharHeight);
    QCOMPARE(panelFont.family(), QGuiApplication::font().family());
    QCOMPARE(TemplateFont(10).pointSize(), 10);
    const CBaseUnits large = BaseUnitsOfFont(TemplateFont(24));
    QVERIFY(large.nCharWidth > panel.nCharWidth);
    QVERIFY(large.nCharHeight > panel.nCharHeight);
    // Only logged, to show which font the bounds above were measured with.
    qInfo("panel font %s, %d pixels, stretch %d: base units %d x %d", qPrintable(panelFont.family()),
          panelFont.pixelSize(), panelFont.stretch(), panel.nCharWidth, panel.nCharHeight);
}

// QTEST_MAIN supplies a main with a QApplication, which widget dialogs need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
