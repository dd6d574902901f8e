/*
 * Answers choosers from two first-in, first-out queues, one for files and one for colours, where
 * an empty optional stands for a cancel. Each request is recorded before its queue is consulted,
 * so cancelled and unexpected ones are logged too.
 */
#include "platform/ScriptedPlatform.h"

void CScriptedPlatform::AnswerFile(const std::string& strPath)
{
    m_fileAnswers.emplace_back(strPath);
}

void CScriptedPlatform::CancelFile()
{
    m_fileAnswers.emplace_back(std::nullopt);
}

void CScriptedPlatform::AnswerColor(ColorRef color)
{
    m_colorAnswers.emplace_back(color);
}

void CScriptedPlatform::CancelColor()
{
    m_colorAnswers.emplace_back(std::nullopt);
}

bool CScriptedPlatform::RunFileChooser(const CFileChooserRequest& request, std::string& strPath)
{
    m_arrFileRequests.push_back(request);
    if (m_fileAnswers.empty()) {
        // Returns false just as a queued cancel does; only this counter tells the two apart.
        ++m_nUnexpectedRequests;
        return false;
    }
    const std::optional<std::string> answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    if (!answer)
        return false;
    // Written only for a real answer, so a cancel leaves the caller's string unchanged.
    strPath = *answer;
    return true;
}

bool CScriptedPlatform::ChooseColor(ColorRef initial, ColorRef& chosen)
{
    m_arrColorRequests.push_back(initial);
    if (m_colorAnswers.empty()) {
        ++m_nUnexpectedRequests;
        return false;
    }
    const std::optional<ColorRef> answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    if (!answer)
        return false;
    chosen = *answer;
    return true;
}

void CScriptedPlatform::ShowMessage(const std::string& strText, EMessageIcon icon)
{
    m_arrMessages.push_back({strText, icon});
}
