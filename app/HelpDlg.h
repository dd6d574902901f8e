#pragma once
// The data-structure dialog (dialog 143): shows one of the two help texts in
// an editable box; changes are copied back to m_strText only on OK, and each
// opening starts from the stored text.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

class CHelpDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CHelpDlg(QWidget* parent = nullptr);

    int DoModal();
    QPlainTextEdit* TextBox() const { return m_pEdit; }

    QString m_strText;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    QPlainTextEdit* m_pEdit = nullptr;
};
