/*
 * Checks the scripted platform, which answers choosers from queued answers and records what it was
 * asked, and the global platform set by SetPlatform or CPlatformScope. A test queues answers or
 * cancellations first, makes the requests, then compares the recorded requests, the number of
 * unexpected ones and the answers left over. The folder tests share a fixture with its own folder
 * tree, because a confirmed open chooser moves the current folder of the whole process. The tests
 * of the global platform leave none installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ScriptedPlatform.h"

namespace fs = std::filesystem;

namespace {

// The folder is only recorded, so tests may pass names such as "one" and "two" that do not exist,
// to tell requests apart.
CFileChooserRequest OpenRequest(const std::string& folder)
{
    CFileChooserRequest request;
    request.strDefaultExt = "dat";
    request.strFilter = "dat file(*.dat)|*.dat|all files (*.*)|*.*||";
    request.strInitialFolder = folder;
    return request;
}

// Leaves the default extension and the initial folder at the values a new request has.
CFileChooserRequest SaveRequest()
{
    CFileChooserRequest request;
    request.bSave = true;
    request.strTitle = "Save Bitmap Dialog";
    request.strInitialName = "*.bmp";
    request.strFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
    return request;
}

// A temporary folder with two subfolders holding one file each; the process's
// current folder starts at the temporary folder and is restored afterwards.
class ChooserFolderTest : public ::testing::Test
{
protected:
    // The folder is named after the running test, so tests of this fixture run side by side in
    // separate processes do not share files.
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_root = fs::temp_directory_path() /
                 ("tessaflux_platform_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left behind; a missing folder is no error.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "first");
        fs::create_directories(m_root / "second" / "deeper");
        std::ofstream(m_root / "first" / "a.dat") << "2DA:\n";
        std::ofstream(m_root / "second" / "deeper" / "b.dat") << "3DA:\n";
        // Must come after the folders are created, as canonical fails on a missing path. The tests
        // compare paths for equality with the current folder, which the system may report with
        // links resolved.
        m_root = fs::canonical(m_root);
        fs::current_path(m_root);
    }

    void TearDown() override
    {
        // The folder is left before it is deleted, since some systems refuse to remove a process's
        // current folder.
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }

    fs::path m_previous;
    fs::path m_root;
    CScriptedPlatform m_platform;
};

} // namespace

TEST_F(ChooserFolderTest, AnswersInOrderAndRecordsEveryRequest)
{
    const std::string a = (m_root / "first" / "a.dat").string();
    const std::string b = (m_root / "second" / "deeper" / "b.dat").string();
    m_platform.AnswerFile(a);
    m_platform.CancelFile();
    m_platform.AnswerFile(b);

    const std::vector<CFileChooserRequest> requests = {OpenRequest("one"), SaveRequest(), OpenRequest("two")};
    // A marker value: it must still be there after a cancelled request, which may not write to the
    // path.
    std::string path = "untouched";
    EXPECT_TRUE(m_platform.ChooseFile(requests[0], path));
    EXPECT_EQ(path, a);
    path = "untouched";
    EXPECT_FALSE(m_platform.ChooseFile(requests[1], path));
    EXPECT_EQ(path, "untouched");
    EXPECT_TRUE(m_platform.ChooseFile(requests[2], path));
    EXPECT_EQ(path, b);

    // Compares the requests whole and in order, the cancelled one included.
    EXPECT_EQ(m_platform.m_arrFileRequests, requests);
    EXPECT_EQ(m_platform.m_nUnexpectedRequests, 0);
    EXPECT_EQ(m_platform.PendingFileAnswers(), 0u);
}

// The folder moves only when a chooser is both an open chooser and confirmed; the five cases cover
// open and save, each confirmed and cancelled, plus an open chooser with a relative answer.
TEST_F(ChooserFolderTest, CurrentFolderFollowsOnlyConfirmedOpenChoosers)
{
    struct Case
    {
        const char* name;
        bool bSave;
        bool bCancel;
        fs::path answer;        // relative answers are taken from the current folder
        fs::path expectedFolder;
    };
    const std::vector<Case> cases = {
        {"open", false, false, m_root / "first" / "a.dat", m_root / "first"},
        {"open relative", false, false, fs::path("second") / "deeper" / "b.dat", m_root / "second" / "deeper"},
        {"save", true, false, m_root / "second" / "deeper" / "new.bmp", m_root},
        {"open cancelled", false, true, m_root / "first" / "a.dat", m_root},
        {"save cancelled", true, true, m_root / "first" / "x.bmp", m_root},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the move made by the case before. The "open relative" case also needs it, since
        // its answer is resolved against the current folder.
        fs::current_path(m_root);
        if (c.bCancel)
            m_platform.CancelFile();
        else
            m_platform.AnswerFile(c.answer.string());
        CFileChooserRequest request = c.bSave ? SaveRequest() : OpenRequest(m_platform.CurrentFolder());
        std::string path;
        EXPECT_EQ(m_platform.ChooseFile(request, path), !c.bCancel);
        EXPECT_EQ(fs::path(m_platform.CurrentFolder()), c.expectedFolder);
        // The platform's own report and the process's real current folder must agree.
        EXPECT_EQ(fs::current_path(), c.expectedFolder);
    }
    EXPECT_EQ(m_platform.m_nUnexpectedRequests, 0);
}

TEST_F(ChooserFolderTest, NextOpenChooserStartsWhereTheLastFileWasChosen)
{
    // The way the Open command and the force-file chooser ask: the request
    // starts in the current folder queried right before.
    m_platform.AnswerFile((m_root / "second" / "deeper" / "b.dat").string());
    // The second chooser is cancelled because only its recorded request matters here.
    m_platform.CancelFile();
    std::string path;
    ASSERT_TRUE(m_platform.ChooseFile(OpenRequest(m_platform.CurrentFolder()), path));
    EXPECT_FALSE(m_platform.ChooseFile(OpenRequest(m_platform.CurrentFolder()), path));
    // Stops the test here if a request is missing, as the next lines index both entries.
    ASSERT_EQ(m_platform.m_arrFileRequests.size(), 2u);
    EXPECT_EQ(fs::path(m_platform.m_arrFileRequests[0].strInitialFolder), m_root);
    // The first answer lay in second/deeper, so the second request must already start there.
    EXPECT_EQ(fs::path(m_platform.m_arrFileRequests[1].strInitialFolder), m_root / "second" / "deeper");
}

TEST(ScriptedPlatformTest, RequestsWithoutAnswerAreCancelledAndCounted)
{
    CScriptedPlatform platform;
    const fs::path before = fs::current_path();
    std::string path = "untouched";
    EXPECT_FALSE(platform.ChooseFile(OpenRequest("anywhere"), path));
    EXPECT_EQ(path, "untouched");
    ColorRef chosen = RGB(1, 2, 3);
    EXPECT_FALSE(platform.ChooseColor(RGB(9, 9, 9), chosen));
    EXPECT_EQ(chosen, RGB(1, 2, 3));

    // One file request and one colour request, both made with nothing queued. They are recorded
    // all the same, as the next two checks show.
    EXPECT_EQ(platform.m_nUnexpectedRequests, 2);
    EXPECT_EQ(platform.m_arrFileRequests.size(), 1u);
    EXPECT_EQ(platform.m_arrColorRequests, std::vector<ColorRef>{RGB(9, 9, 9)});
    EXPECT_EQ(fs::current_path(), before);
}

TEST(ScriptedPlatformTest, ColourAnswersInOrderAndRecordsThePreselectedColours)
{
    CScriptedPlatform platform;
    platform.AnswerColor(RGB(255, 0, 0));
    platform.CancelColor();
    platform.AnswerColor(RGB(0, 0, 255));

    ColorRef chosen = 0;
    EXPECT_TRUE(platform.ChooseColor(RGB(128, 255, 128), chosen));
    // Red is the lowest byte, so RGB(255, 0, 0) is 0x000000FF; the blue answer further down is
    // 0x00FF0000.
    EXPECT_EQ(chosen, 0x000000FFu);
    EXPECT_FALSE(platform.ChooseColor(RGB(128, 64, 64), chosen));
    EXPECT_EQ(chosen, 0x000000FFu);  // a cancelled chooser leaves the colour alone
    EXPECT_TRUE(platform.ChooseColor(0x00FFFFFF, chosen));
    EXPECT_EQ(chosen, 0x00FF0000u);

    // Holds the colours passed in, not those chosen: RGB(128, 64, 64) appears as 0x00404080,
    // although that request was cancelled.
    EXPECT_EQ(platform.m_arrColorRequests, (std::vector<ColorRef>{0x0080FF80, 0x00404080, 0x00FFFFFF}));
    EXPECT_EQ(platform.m_nUnexpectedRequests, 0);
    EXPECT_EQ(platform.PendingColorAnswers(), 0u);
}

TEST(ScriptedPlatformTest, RecordsMessagesWithTheirIcons)
{
    CScriptedPlatform platform;
    platform.ShowMessage("This is not a 2D file", EMessageIcon::kWarning);
    platform.ShowMessage("error avi record format,please choose anothor one", EMessageIcon::kNone);
    const std::vector<CScriptedPlatform::CShownMessage> expected = {
        {"This is not a 2D file", EMessageIcon::kWarning},
        {"error avi record format,please choose anothor one", EMessageIcon::kNone},
    };
    EXPECT_EQ(platform.m_arrMessages, expected);
}

TEST(PlatformTest, WithNothingInstalledChoosersCancelAndMessagesGoToStandardError)
{
    // Removes whatever platform may be installed, so the test does not depend on those run before
    // it.
    SetPlatform(nullptr);
    const fs::path before = fs::current_path();
    std::string path = "untouched";
    EXPECT_FALSE(Platform().ChooseFile(OpenRequest(before.string()), path));
    EXPECT_EQ(path, "untouched");
    ColorRef chosen = RGB(1, 2, 3);
    EXPECT_FALSE(Platform().ChooseColor(RGB(4, 5, 6), chosen));
    EXPECT_EQ(chosen, RGB(1, 2, 3));

    ::testing::internal::CaptureStderr();
    Platform().ShowMessage("file is not a 2D file or a 3D file", EMessageIcon::kWarning);
    // The output is the program name, the text and a line break; the warning icon leaves no trace
    // in it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kesto: file is not a 2D file or a 3D file\n");
    EXPECT_EQ(fs::current_path(), before);
}

TEST(PlatformTest, InstalledPlatformServesUntilReplaced)
{
    CScriptedPlatform outer;
    CScriptedPlatform inner;
    // Platforms are installed by address, so `outer` has to stay alive until it is replaced, which
    // happens before the test ends.
    SetPlatform(&outer);
    {
        // Installs `inner` for this block only; at the closing brace `outer` serves again, as the
        // next message shows.
        CPlatformScope scope(inner);
        Platform().ShowMessage("inner", EMessageIcon::kNone);
    }
    Platform().ShowMessage("outer", EMessageIcon::kNone);
    SetPlatform(nullptr);

    ::testing::internal::CaptureStderr();
    Platform().ShowMessage("nobody", EMessageIcon::kNone);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kesto: nobody\n");

    ASSERT_EQ(inner.m_arrMessages.size(), 1u);
    EXPECT_EQ(inner.m_arrMessages[0].strText, "inner");
    ASSERT_EQ(outer.m_arrMessages.size(), 1u);
    EXPECT_EQ(outer.m_arrMessages[0].strText, "outer");
}
