/*
 * Saves the text a view displays to a file and checks the bytes that land on disk, along with
 * every question and message on the way. A log in a temporary folder is opened in a real view,
 * whose dialog, overwrite question, messages and reports are replaced by callbacks that record
 * into the fixture. Tests open the log first, then send the save command with an answer prepared,
 * and compare the saved bytes with the source and the records with the expected course. Two tests
 * need no view: they check the suggested name and the menu resources directly.
 */
#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "TempDir.h"

#include "framework/CProfileStore.h"
#include "res/CMenuResource.h"
#include "tail/CCp949Decoder.h"
#include "tail/CPelmoraView.h"
#include "tail/CSaveShownCommand.h"
#include "tail/CViewContextMenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "res/resource.h"

namespace {

namespace fs = std::filesystem;

// UTF-8, as the display returns it. A test on a CP949 log has to encode it first, while a UTF-8
// log holds these bytes as they are.
const std::string kText = "05:46:08 오류: 접속이 끊어졌습니다\n05:46:09 정보 다시 연결함\n05:46:10 끝\n";

// A view on a log in a folder of its own, with the save dialog answered by
// the test and its messages kept.
struct SaveShownFixture : ::testing::Test {
    // Declared first because the paths below are built from it, and so destroyed last, after the
    // harness and the profile.
    TempDir dir;
    std::string logPath = dir.file("app.log");
    std::unique_ptr<CProfileStore> profile =
        std::make_unique<CProfileStore>(QString::fromStdString(dir.file("Skarvo.conf")));
    CScriptedHost host;
    CDocument doc;
    // Stands after the host, document and profile that Attach receives, so it is destroyed before
    // them.
    CViewHarness harness;
    CPelmoraView* view = nullptr;
    QString answer;             // what the save dialog answers
    int asked = 0;              // how often it was shown
    QStringList messages;       // what the user was told
    QStringList suggested;      // the names the dialog started at
    QStringList overwriteAsked; // the files the user was asked to replace
    bool replace = true;        // the answer to that
    QStringList reports;        // what the message pane was told

    // Without an encoding the profile gets no ENCODING entry and the view runs on its default. The
    // log and the setting must be in place before the view is attached and loads.
    void Open(const std::string& fileBytes, const char* encoding = nullptr)
    {
        TempDir::write(logPath, fileBytes);
        if (encoding != nullptr)
            profile->WriteProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING"),
                                        QString::fromUtf8(encoding));
        doc.SetPathName(QString::fromStdString(logPath));
        view = harness.Attach(doc, &host, profile.get());
        // Answered once; asked again (after a refusal, or a "no" to
        // replacing a file), the dialog is cancelled.
        view->GetSaveShownCommand().SetPathAsker([this](QWidget*, const QString& strSuggested) {
            ++asked;
            suggested << strSuggested;
            // The exchange empties the answer as it hands it out. A refused path returned again
            // and again would keep the dialog coming back without end.
            return std::exchange(answer, QString());
        });
        view->GetSaveShownCommand().SetOverwriteAsker([this](QWidget*, const QString& strPath) {
            overwriteAsked << strPath;
            return replace;
        });
        view->GetSaveShownCommand().SetReporter([this](const QString& text) { reports << text; });
        view->GetSaveShownCommand().SetMessenger([this](QWidget*, const QString& text) { messages << text; });
        view->OnInitialUpdate();
        // Proves that decoding worked before anything is saved, so a later mismatch comes from the
        // save.
        ASSERT_EQ(harness.Shown(), kText);
    }
    // Needs Open first, since view is null until then. The answer is set before the command
    // because the dialog is asked while the command runs. A true result means the command was
    // handled, not that a file was written: refused saves return it too.
    void SaveTo(const std::string& path)
    {
        answer = QString::fromStdString(path);
        ASSERT_TRUE(view->OnCmdMsg(ID_FILE_SAVE_SHOWN, nullptr));
    }
};

} // namespace

TEST_F(SaveShownFixture, ACp949ViewSavesTheFilesOwnBytes)
{
    // Hangul takes two bytes in CP949 and three in UTF-8: the first line has 13 ASCII characters
    // and 11 syllables, so 35 bytes here against 46 in the display. Saving the display's text
    // unconverted would fail the comparison.
    const std::string bytes = CCp949Decoder().Encode(kText);
    Open(bytes);
    SaveTo(dir.file("saved.log"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(TempDir::read(dir.file("saved.log")), bytes);
    // The dialog offered a name beside the followed file, and the message
    // pane says where the text went.
    EXPECT_EQ(suggested, QStringList{QString::fromStdString(dir.file("app-shown.txt"))});
    EXPECT_EQ(reports, QStringList{QStringLiteral("표시 내용을 저장했습니다: ") +
                                   QString::fromStdString(dir.file("saved.log"))});
}

TEST(SaveShownCommand, SuggestsANameBesideTheFollowedFile)
{
    struct SRow {
        const char* followed;
        const char* suggested;
    };
    // The last extension is dropped before "-shown.txt" is added, so "server.log.3" keeps
    // "server.log". A leading dot starts a name, not an extension, which leaves ".hidden" whole.
    const SRow rows[] = {
        {"/var/log/app.log", "/var/log/app-shown.txt"},
        {"/var/log/server.log.3", "/var/log/server.log-shown.txt"},
        {"/var/log/syslog", "/var/log/syslog-shown.txt"},
        {"/home/사용자/로그 파일.txt", "/home/사용자/로그 파일-shown.txt"},
        {"/var/log/.hidden", "/var/log/.hidden-shown.txt"},
        {"", ""},
    };
    for (const SRow& row : rows)
        EXPECT_EQ(CSaveShownCommand::SuggestedPath(QString::fromUtf8(row.followed)),
                  QString::fromUtf8(row.suggested))
            << row.followed;
}

TEST_F(SaveShownFixture, AFollowedFileIsRefusedBeforeAnyQuestionAndTheDialogComesBack)
{
    Open(kText, "UTF-8");
    // The followed file exists, yet nobody is asked to replace it: it is
    // refused, and the dialog opens again where it was.
    SaveTo(logPath);
    EXPECT_TRUE(overwriteAsked.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(asked, 2);
    // value(1) gives an empty string if there was no second dialog, where an index would be out of
    // range.
    EXPECT_EQ(suggested.value(1), QString::fromStdString(logPath));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(TempDir::read(logPath), kText);
}

TEST_F(SaveShownFixture, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    Open(kText, "UTF-8");
    const std::string other = dir.file("other.txt");
    TempDir::write(other, "old\n");
    replace = false;
    SaveTo(other);
    EXPECT_EQ(overwriteAsked, QStringList{QString::fromStdString(other)});
    EXPECT_EQ(asked, 2); // "no" brings the dialog back; then cancelled
    EXPECT_EQ(TempDir::read(other), "old\n");
    EXPECT_TRUE(reports.isEmpty());

    replace = true;
    SaveTo(other);
    EXPECT_EQ(TempDir::read(other), kText);
    // The list is not cleared between the two saves, so one entry means that the declined save
    // reported nothing.
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(SaveShownFixture, AUtf8ViewSavesUtf8)
{
    Open(kText, "UTF-8");
    SaveTo(dir.file("saved.log"));
    EXPECT_EQ(TempDir::read(dir.file("saved.log")), kText);
}

TEST_F(SaveShownFixture, AnAutomaticViewSavesWhatItResolvedTo)
{
    Open(kText, "AUTO");
    // Checked first because the saved bytes depend on this result: had the view settled on CP949,
    // the same text would be written as different bytes.
    ASSERT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
    SaveTo(dir.file("saved.log"));
    EXPECT_EQ(TempDir::read(dir.file("saved.log")), kText);
}

TEST_F(SaveShownFixture, ASelectionSavesOnlyItself)
{
    Open(kText, "UTF-8");
    const std::string second = "05:46:09 정보 다시 연결함\n";
    const long from = static_cast<long>(kText.find(second));
    // Positions are byte offsets into UTF-8 text, which match kText because Open found the display
    // equal to it. The first line is 46 bytes and the second 33, so the selection runs from 46 to
    // 79.
    view->GetLogCtrl().SetSelectionRange(from, from + static_cast<long>(second.size()));
    SaveTo(dir.file("part.log"));
    EXPECT_EQ(TempDir::read(dir.file("part.log")), second);
}

TEST_F(SaveShownFixture, CancellingTheDialogWritesNothing)
{
    Open(kText, "UTF-8");
    SaveTo("");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.isEmpty());
    // An empty folder would let the loop below pass without checking a single name.
    EXPECT_EQ(fs::directory_iterator(dir.path()) == fs::directory_iterator(), false);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "app.log" || entry.path().filename() == "Skarvo.conf")
            << entry.path();
}

TEST_F(SaveShownFixture, TheFollowedFileALinkOrAHardLinkToItAreRefusedWithAMessage)
{
    Open(kText, "UTF-8");
    fs::create_symlink(logPath, dir.file("link.log"));
    fs::create_hard_link(logPath, dir.file("hard.log"));
    // Three names for one file. Comparing path strings would catch just the first; the hard link
    // is not even a link to resolve, so the file's identity has to be compared.
    for (const std::string& path : {logPath, dir.file("link.log"), dir.file("hard.log")}) {
        // Cleared per path so that the count and messages[0] belong to this round.
        messages.clear();
        SaveTo(path);
        ASSERT_EQ(messages.size(), 1) << path;
        EXPECT_TRUE(messages[0].contains(QStringLiteral("따라가고 있는 파일"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(path))) << messages[0].toStdString();
    }
    EXPECT_EQ(TempDir::read(logPath), kText);
    // A save that renamed a new file over the link would leave the log untouched but turn the link
    // into a plain file, which the content check cannot see.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.log")));
}

TEST_F(SaveShownFixture, AFailedWriteSaysWhy)
{
    Open(kText, "UTF-8");
    SaveTo(dir.file("no-such-folder/saved.log"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("저장하지 못했습니다"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("No such file or directory")))
        << messages[0].toStdString();
    // The missing folder must not be created as a side effect of the attempt.
    EXPECT_FALSE(fs::exists(dir.file("no-such-folder")));
}

TEST_F(SaveShownFixture, TheContextMenuOffersTheCommand)
{
    Open(kText, "UTF-8");
    auto* pMenuPart = view->GetLogCtrl().findChild<CViewContextMenu*>();
    ASSERT_NE(pMenuPart, nullptr);
    // The caller owns the built menu. Copy's state is checked on this instance, built while
    // nothing is selected.
    std::unique_ptr<QMenu> menu(pMenuPart->Build());
    QAction* pSave = menu->findChild<QAction*>(QStringLiteral("saveShown"));
    ASSERT_NE(pSave, nullptr);
    EXPECT_EQ(pSave->text(), QStringLiteral("표시 내용 저장(&S)..."));
    EXPECT_TRUE(pSave->isEnabled());
    // Set before the trigger, which runs the whole save before it returns.
    answer = QString::fromStdString(dir.file("from-menu.log"));
    pSave->trigger();
    EXPECT_EQ(TempDir::read(dir.file("from-menu.log")), kText);
    // Copy is there, and only with a selection.
    const auto actions = menu->actions();
    const auto copy = std::find_if(actions.begin(), actions.end(),
                                   [](QAction* a) { return a->text() == QStringLiteral("복사(&C)"); });
    ASSERT_NE(copy, actions.end());
    EXPECT_FALSE((*copy)->isEnabled());
}

TEST(SaveShownMenu, TheFileMenuOfAWindowHoldsTheCommandAndTheEmptyFrameNot)
{
    // The command ID picks the item, then both the popup title and the item text must match.
    const auto has = [](int nResource) {
        for (const CMenuResource::Popup& popup : CMenuResource::Load(nResource))
            for (const CMenuResource::Item& item : popup.items)
                if (item.nID == ID_FILE_SAVE_SHOWN)
                    return popup.strTitle == "파일(&F)" && item.strText == "표시 내용 저장(&S)...";
        return false;
    };
    EXPECT_TRUE(has(IDR_PELMORATYPE));
    EXPECT_FALSE(has(IDR_MAINFRAME));
}
