/*
 * Lays out the about box as an icon beside the text, with an OK button below that ends the dialog.
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/Texts.h"
#include "resources/Resources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kCaptionAbout));
    setModal(true);
    auto* icon = new QLabel;
    icon->setPixmap(MainIcon().pixmap(32, 32));
    auto* text = new QLabel(QString::fromUtf8(kAboutText));
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    // Stretch 1 gives spare width to the text.
    row->addWidget(text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Installing the layout makes the dialog the parent of the widgets created above, so it
    // deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
