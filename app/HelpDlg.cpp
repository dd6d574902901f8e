/*
 * Builds a fixed-size text dialog and carries the text between m_strText and the editor: in when
 * the box is shown, out on OK. A caller sets m_strText before DoModal.
 */
#include "app/HelpDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Ids.h"
#include "platform/Texts.h"
#include "platform/QtTemplateUnits.h"

CHelpDlg::CHelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(kCaptionHelpDialog));
    setModal(true);
    // The font comes before the base units, which are computed from it and scale every rectangle
    // below.
    setFont(TemplateFont(10));
    const CBaseUnits base = BaseUnitsOfFont(font());
    const QRect client = TemplateRectToQRect(base, 0, 0, 285, 206);
    setFixedSize(client.size());

    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QString::number(CtlHelp::kEditText));
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pEdit->setGeometry(TemplateRectToQRect(base, 14, 7, 259, 172));

    auto* ok = new QPushButton(QString::fromUtf8(kTextOk), this);
    ok->setObjectName(QString::number(CtlHelp::kButtonOk));
    ok->setDefault(true);
    ok->setGeometry(TemplateRectToQRect(base, 117, 189, 40, 10));
    connect(ok, &QPushButton::clicked, this, &CHelpDlg::accept);
}

int CHelpDlg::DoModal() { return exec(); }

void CHelpDlg::showEvent(QShowEvent* event)
{
    // The box shows the text from its first line.
    QString text = m_strText;
    // Works on a copy, so m_strText keeps its CR LF pairs unless OK is pressed; the editor then
    // returns plain line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pEdit->setPlainText(text);
    m_pEdit->moveCursor(QTextCursor::Start);
    QDialog::showEvent(event);
}

void CHelpDlg::accept()
{
    // Copied before the dialog closes, so the new text is in place when DoModal returns.
    m_strText = m_pEdit->toPlainText();
    QDialog::accept();
}
