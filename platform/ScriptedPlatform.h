#pragma once
// A platform for tests: the choosers answer from queues filled by the test,
// and every request and message is recorded. File choosers go through
// CPlatform::ChooseFile, so the current folder moves exactly as with the
// real choosers.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

class CScriptedPlatform : public CPlatform
{
public:
    struct CShownMessage
    {
        std::string strText;
        EMessageIcon icon = EMessageIcon::kNone;

        bool operator==(const CShownMessage&) const = default;
    };

    // Answers of the file choosers, taken in order: OK with a path, or cancel.
    void AnswerFile(const std::string& strPath);
    void CancelFile();
    // Answers of the colour chooser, taken in order.
    void AnswerColor(ColorRef color);
    void CancelColor();

    std::size_t PendingFileAnswers() const { return m_fileAnswers.size(); }
    std::size_t PendingColorAnswers() const { return m_colorAnswers.size(); }

    bool ChooseColor(ColorRef initial, ColorRef& chosen) override;
    void ShowMessage(const std::string& strText, EMessageIcon icon) override;

    // Every file chooser request, in order.
    std::vector<CFileChooserRequest> m_arrFileRequests;
    // The colour preselected in every colour chooser request, in order.
    std::vector<ColorRef> m_arrColorRequests;
    // Every message shown, in order.
    std::vector<CShownMessage> m_arrMessages;
    // Chooser requests that found no answer queued; each was answered as
    // cancelled.
    int m_nUnexpectedRequests = 0;

protected:
    bool RunFileChooser(const CFileChooserRequest& request, std::string& strPath) override;

private:
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::deque<std::optional<ColorRef>> m_colorAnswers;
};
