#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string CPlatform::CurrentFolder()
{
    std::error_code ec;
    const fs::path folder = fs::current_path(ec);
    if (ec)
        return std::string();
    return folder.string();
}

bool CPlatform::ChooseFile(const CFileChooserRequest& request, std::string& strPath)
{
    std::string chosen;
    if (!RunFileChooser(request, chosen))
        return false;
    strPath = chosen;
    if (!request.bSave && !chosen.empty()) {
        // The chooser does not restore the current folder: the next chooser
        // that starts in the current folder starts where this file lies.
        std::error_code ec;
        const fs::path folder = fs::absolute(fs::path(chosen), ec).parent_path();
        if (!ec && !folder.empty())
            fs::current_path(folder, ec);
    }
    return true;
}

namespace {

// Serves while nothing else is installed: nobody can answer a chooser, and
// messages go to standard error so that they are not lost.
class CNoUserPlatform final : public CPlatform
{
public:
    bool ChooseColor(ColorRef, ColorRef&) override { return false; }

    void ShowMessage(const std::string& strText, EMessageIcon) override
    {
        std::fprintf(stderr, "Kesto: %s\n", strText.c_str());
        std::fflush(stderr);
    }

protected:
    bool RunFileChooser(const CFileChooserRequest&, std::string&) override { return false; }
};

CPlatform* g_pPlatform = nullptr;

CPlatform& NoUserPlatform()
{
    static CNoUserPlatform platform;
    return platform;
}

} // namespace

CPlatform& Platform()
{
    return g_pPlatform ? *g_pPlatform : NoUserPlatform();
}

void SetPlatform(CPlatform* platform)
{
    g_pPlatform = platform;
}

CPlatformScope::CPlatformScope(CPlatform& platform) : m_pPrevious(g_pPlatform)
{
    g_pPlatform = &platform;
}

CPlatformScope::~CPlatformScope()
{
    g_pPlatform = m_pPrevious;
}
