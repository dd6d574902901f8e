#pragma once
// The platform stand-in: the choosers and the message box that the system
// asks the user with. The program installs the Qt implementation; tests
// install a scripted one that answers from a queue and records what was shown.
#include <string>
#include <vector>

#include "common/Color.h"

enum class EMessageIcon { kNone, kWarning };

// One file chooser request. The filter is the system's own filter string,
// entries separated by '|' ("dat file(*.dat)|*.dat|all files (*.*)|*.*||").
struct CFileChooserRequest
{
    bool bSave = false;             // save chooser (asks before overwriting) or open chooser
    std::string strTitle;           // empty: the chooser's default title
    std::string strDefaultExt;      // e.g. "dat"; empty: none
    std::string strInitialName;     // e.g. "*.bmp"; empty: none
    std::string strFilter;
    std::string strInitialFolder;   // empty: the chooser's own default

    bool operator==(const CFileChooserRequest&) const = default;
};

class CPlatform
{
public:
    virtual ~CPlatform() = default;

    // The process's current folder, in full however long it is; empty when it
    // cannot be queried.
    virtual std::string CurrentFolder();

    // Shows the chooser; true with the chosen full path, false when cancelled.
    // On OK with an open chooser, the process's current folder becomes the
    // chosen file's folder (the next open chooser starts there).
    bool ChooseFile(const CFileChooserRequest& request, std::string& strPath);

    // Shows the colour chooser with `initial` preselected; true with the
    // chosen colour, false when cancelled.
    virtual bool ChooseColor(ColorRef initial, ColorRef& chosen) = 0;

    // A modal message box with caption "Kesto" and one OK button.
    virtual void ShowMessage(const std::string& strText, EMessageIcon icon) = 0;

protected:
    virtual bool RunFileChooser(const CFileChooserRequest& request, std::string& strPath) = 0;
};

// The platform in use; the program and the tests install theirs at start-up.
// Until one is installed (and after SetPlatform(nullptr)) a stand-in serves
// that cancels every chooser and writes each message to standard error as
// "Kesto: <text>".
CPlatform& Platform();
void SetPlatform(CPlatform* platform);

// Installs a platform for the life of a scope and puts back the one that was
// installed before.
class CPlatformScope
{
public:
    explicit CPlatformScope(CPlatform& platform);
    ~CPlatformScope();
    CPlatformScope(const CPlatformScope&) = delete;
    CPlatformScope& operator=(const CPlatformScope&) = delete;

private:
    CPlatform* m_pPrevious;
};
