#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "TempDir.h"
#include "display/CLogLexer.h"

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "settings/CDlgSetup.h"
#include "tail/CCp949Decoder.h"
#include "tail/CPelmoraView.h"
#include "tail/CViewContextMenu.h"

#include <QMenu>

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "res/resource.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

std::string Cp949(const std::string& utf8)
{
    return CCp949Decoder().Encode(utf8);
}

struct EncodingFixture : ::testing::Test {
    TempDir dir;
    std::string logPath = dir.file("app.log");
    std::string confPath = dir.file("Skarvo.conf");
    int nOpened = 0;
    std::unique_ptr<CProfileStore> profile;
    CScriptedHost host; // answers the filter text as typed
    CDocument doc;
    CViewHarness harness;
    CPelmoraView* view = nullptr;

    // Opens a view with "SETUP"/"ENCODING" as given (nullptr: absent),
    // written through the profile store into a profile file of this open's
    // own.
    void Open(const char* pszStoredEncoding, ITailHost* pHost = nullptr)
    {
        confPath = dir.file("Skarvo" + std::to_string(++nOpened) + ".conf");
        profile = std::make_unique<CProfileStore>(QString::fromStdString(confPath));
        if (pszStoredEncoding != nullptr)
            profile->WriteProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING"),
                                        QString::fromUtf8(pszStoredEncoding));
        doc.SetPathName(QString::fromStdString(logPath));
        view = harness.Open(doc, pHost != nullptr ? pHost : &host, profile.get());
    }
    void Close()
    {
        harness.Close();
        view = nullptr;
    }
    void TearDown() override { Close(); }
    std::string Shown() { return DisplayText(view->GetLogCtrl()); }
    void Reload()
    {
        CMessageEvent msg(WM_RELOAD_TAIL);
        QCoreApplication::sendEvent(view, &msg);
    }
    // The style the display gives the first occurrence of text, once styled.
    bool HighlightedAt(const std::string& text)
    {
        const size_t at = Shown().find(text);
        if (at == std::string::npos)
            return false;
        // Styled as it is painted.
        CLogEditCtrl& ctrl = view->GetLogCtrl();
        (void)ctrl.viewport()->grab();
        return ctrl.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) ==
               CLogLexer::kFilter;
    }
};

const std::string kUtf8Korean = "시작 정상\n오류 디스크\n";

} // namespace

TEST_F(EncodingFixture, StoredValueAbsentIsAutomaticAndAStoredChoiceStays)
{
    TempDir::write(logPath, kUtf8Korean);
    struct SCase {
        const char* stored;
        ESourceEncoding choice;
    };
    const SCase cases[] = {
        {nullptr, ESourceEncoding::Auto},   {"", ESourceEncoding::Auto},
        {"EUC-KR", ESourceEncoding::Cp949}, {"CP949", ESourceEncoding::Cp949},
        {"utf-8", ESourceEncoding::Utf8},   {"자동", ESourceEncoding::Auto},
        {"auto", ESourceEncoding::Auto},
    };
    for (const SCase& c : cases) {
        Open(c.stored);
        EXPECT_EQ(view->GetEncoding(), c.choice) << (c.stored ? c.stored : "(absent)");
        // A UTF-8 Korean log reads right unless code page 949 was chosen.
        EXPECT_EQ(Shown() == kUtf8Korean, c.choice != ESourceEncoding::Cp949)
            << (c.stored ? c.stored : "(absent)");
        Close();
    }
    // A code page 949 log out of the box is still read as one.
    TempDir::write(logPath, Cp949(kUtf8Korean));
    Open(nullptr);
    EXPECT_EQ(Shown(), kUtf8Korean);
    EXPECT_EQ(view->GetEncodingText(), QStringLiteral("자동 (CP949)"));
}

TEST_F(EncodingFixture, AutomaticDecidesOnceBytesTellAndTheTooltipSaysWhat)
{
    for (const char* pszOpened : {"", "boot ok\n"}) {
        SCOPED_TRACE(pszOpened);
        TempDir::write(logPath, pszOpened);
        Open("AUTO");
        CMessageEvent query(WM_GETTABTIP);
        QCoreApplication::sendEvent(view, &query);
        EXPECT_EQ(query.m_lResult, 1);
        EXPECT_EQ(query.m_strResult, QStringLiteral("자동 — ") + view->GetWatchNote()) << "nothing told yet";

        // UTF-8 written later is read as UTF-8, without a reload.
        TempDir::append(logPath, "오류 발생\n");
        view->PollTail();
        EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
        EXPECT_EQ(Shown(), std::string(pszOpened) + "오류 발생\n");
        EXPECT_EQ(view->GetEncodingText(), QStringLiteral("자동 (UTF-8)"));
        Close();
    }
}

TEST_F(EncodingFixture, TheDisplaysContextMenuSetsThisWindowsEncoding)
{
    TempDir::write(logPath, kUtf8Korean);
    Open("CP949");
    EXPECT_NE(Shown(), kUtf8Korean);
    auto* pMenuPart = view->GetLogCtrl().findChild<CViewContextMenu*>();
    ASSERT_NE(pMenuPart, nullptr);
    const auto choose = [&](const QString& strItem) {
        std::unique_ptr<QMenu> pMenu(pMenuPart->Build());
        auto* pEncoding = pMenu->findChild<QMenu*>(QStringLiteral("encodingMenu"));
        ASSERT_NE(pEncoding, nullptr);
        QStringList checked;
        QAction* pWanted = nullptr;
        for (QAction* pAction : pEncoding->actions()) {
            if (pAction->isChecked())
                checked << pAction->text();
            if (pAction->text() == strItem)
                pWanted = pAction;
        }
        EXPECT_EQ(checked, QStringList{view->GetEncodingText().section(QLatin1Char(' '), 0, 0)});
        ASSERT_NE(pWanted, nullptr) << strItem.toStdString();
        pWanted->trigger();
    };
    choose(QStringLiteral("UTF-8"));
    EXPECT_EQ(view->GetEncoding(), ESourceEncoding::Utf8);
    EXPECT_EQ(Shown(), kUtf8Korean) << "loaded again in the new encoding";
    choose(QStringLiteral("자동"));
    EXPECT_EQ(view->GetEncodingText(), QStringLiteral("자동 (UTF-8)"));
    EXPECT_EQ(Shown(), kUtf8Korean);
    // The window's choice, not the default for new windows.
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING")),
              QStringLiteral("CP949"));
    choose(QStringLiteral("CP949"));
    EXPECT_NE(Shown(), kUtf8Korean);
}

TEST_F(EncodingFixture, AutomaticAcceptsACharacterCutAtTheStartOfTheTail)
{
    // The last 1000 bytes start one byte into a three-byte syllable.
    std::string text;
    while (text.size() < 3000)
        text += "가나다라 로그\n";
    text += "zz"; // moves the start two bytes into a line, onto 가's last byte
    const std::string tail = text.substr(text.size() - 1000);
    ASSERT_EQ(static_cast<unsigned char>(tail[0]) & 0xC0, 0x80);
    TempDir::write(logPath, text);
    profile = std::make_unique<CProfileStore>(QString::fromStdString(confPath));
    profile->WriteProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING"), QStringLiteral("AUTO"));
    profile->WriteProfileInt(QStringLiteral("SETUP"), QStringLiteral("BUFFERSIZE"), 1000);
    doc.SetPathName(QString::fromStdString(logPath));
    view = harness.Open(doc, &host, profile.get());
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
    EXPECT_NE(Shown().find("\n가나다라 로그\n"), std::string::npos);
}

TEST_F(EncodingFixture, AUtf8CharacterSplitBetweenTwoAppendsIsJoined)
{
    TempDir::write(logPath, "first\n");
    Open("UTF-8");
    const std::string line = "로그 끝\n";
    TempDir::append(logPath, line.substr(0, 1)); // one byte of 로
    view->PollTail();
    TempDir::append(logPath, line.substr(1));
    view->PollTail();
    EXPECT_EQ(Shown(), "first\n로그 끝\n");
}

TEST_F(EncodingFixture, TypedFilterTextMatchesInTheEncodingOfEachView)
{
    // The same typed text finds its line in a UTF-8 view and, once the view
    // reads code page 949, in a code page 949 file.
    host.m_strFilter = "오류";
    host.m_bFilter = true;
    TempDir::write(logPath, kUtf8Korean);
    Open("UTF-8");
    EXPECT_EQ(Shown(), "오류 디스크\n");
    // A match shown right is also shown red.
    EXPECT_TRUE(HighlightedAt("오류"));
    Close();
    TempDir::write(logPath, Cp949(kUtf8Korean));
    Open("CP949");
    EXPECT_EQ(Shown(), "오류 디스크\n");
    EXPECT_TRUE(HighlightedAt("오류"));
}

TEST_F(EncodingFixture, SettingsCommandStoresTheEncodingAndReadsTheFileAgain)
{
    TempDir::write(logPath, kUtf8Korean);
    Open("CP949");
    EXPECT_EQ(Shown().find("오류"), std::string::npos);
    // The dialog shows the stored default and returns another.
    const auto choose = [&](ESourceEncoding eNew, ESourceEncoding& eSeen, int nResult) {
        view->SetSetupDialogRunner([&eSeen, eNew, nResult](CDlgSetup& dlg) {
            SSetup setup = dlg.GetSetup();
            eSeen = setup.eEncoding;
            setup.eEncoding = eNew;
            dlg.SetSetup(setup);
            return nResult;
        });
    };
    ESourceEncoding eSeen = ESourceEncoding::Utf8;
    choose(ESourceEncoding::Auto, eSeen, QDialog::Accepted);
    view->OnSetup();
    EXPECT_EQ(eSeen, ESourceEncoding::Cp949);
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING")),
              QStringLiteral("AUTO"));
    EXPECT_EQ(view->GetEncoding(), ESourceEncoding::Auto);
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
    EXPECT_EQ(Shown(), kUtf8Korean);

    // Back to UTF-8 fixed, then Cancel changes nothing.
    choose(ESourceEncoding::Utf8, eSeen, QDialog::Accepted);
    view->OnSetup();
    EXPECT_EQ(eSeen, ESourceEncoding::Auto);
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING")),
              QStringLiteral("UTF-8"));
    choose(ESourceEncoding::Cp949, eSeen, QDialog::Rejected);
    view->OnSetup();
    EXPECT_EQ(view->GetEncoding(), ESourceEncoding::Utf8);
    EXPECT_EQ(Shown(), kUtf8Korean);
}

TEST_F(EncodingFixture, FilteredKoreanLineCutInsideACharacterShowsRight)
{
    // The writer stops between the two bytes of a syllable; the next write
    // finishes the line, adds one the filter drops, then a hit. Each hit is
    // shown with its own characters, none paired with a stranger's byte.
    const std::string first = Cp949("오류 가나\n");
    host.m_strFilter = "오류";
    host.m_bFilter = true;
    TempDir::write(logPath, "");
    Open("CP949");
    const size_t cut = first.size() - 2; // inside 나
    TempDir::append(logPath, first.substr(0, cut));
    view->PollTail();
    TempDir::append(logPath, first.substr(cut) + Cp949("정상 다라\n오류 마바\n"));
    view->PollTail();
    EXPECT_EQ(Shown(), "오류 가나\n오류 마바\n");
}
