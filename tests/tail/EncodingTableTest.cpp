#include "CScriptedHost.h"
#include "CViewHarness.h"
#include "TempDir.h"

#include "display/CCp949Decoder.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "settings/CDlgSetup.h"
#include "tail/CPelmoraView.h"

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

// The main frame's answers: the text the user typed, as code page 949 bytes
// or as itself.
class CTypedHost : public CScriptedHost {
  public:
    std::string m_strTyped;
    std::string GetFilterText() const override { return Cp949(m_strTyped); }
    std::string GetFilterTextUtf8() const override { return m_strTyped; }
};


struct EncodingFixture : ::testing::Test {
    TempDir dir;
    std::string logPath = dir.file("app.log");
    std::string confPath = dir.file("Skarvo.conf");
    int nOpened = 0;
    std::unique_ptr<CProfileStore> profile;
    CTypedHost host;
    CDocument doc;
    CViewHarness harness;
    CPelmoraView* view = nullptr;

    // Opens a view with "SETUP"/"ENCODING" as given (nullptr: absent). Each
    // open gets a profile file of its own: Qt's settings cache reads a file
    // again only when its size or time changed, and "CP949" and "UTF-8"
    // written within one clock tick look the same to it.
    void Open(const char* pszStoredEncoding, ITailHost* pHost = nullptr)
    {
        confPath = dir.file("Skarvo" + std::to_string(++nOpened) + ".conf");
        TempDir::write(confPath, pszStoredEncoding != nullptr
                                     ? std::string("[SETUP]\nENCODING=") + pszStoredEncoding + "\n"
                                     : std::string());
        profile = std::make_unique<CProfileStore>(QString::fromStdString(confPath));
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
        CLogEditCtrl& ctrl = view->GetLogCtrl();
        ctrl.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
        return QTest::qWaitFor(
            [&] { return ctrl.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(at)) == 16; },
            3000);
    }
};

const std::string kUtf8Korean = "시작 정상\n오류 디스크\n";

struct SFile {
    const char* name;
    std::string bytes;
};

const SFile kAscii{"ASCII", "boot ok\nERROR disk full\n"};
const SFile kCp949{"CP949 Korean", Cp949(kUtf8Korean)};
const SFile kUtf8{"UTF-8 Korean", kUtf8Korean};
// One program writes UTF-8, another code page 949, into the same log.
const SFile kMixed{"mixed", "utf8 오류 a\n" + Cp949("cp949 오류 b\n") + "end\n"};
// UTF-8 with a byte no encoding uses and a stray continuation byte.
const SFile kInvalid{"invalid", "오류 \xFF x\n\x80끝\n"};

struct SRow {
    const SFile* file;
    const char* stored; // "SETUP"/"ENCODING"
    ESourceEncoding effective;
    // What the display shows: exactly this text, or (when nullopt) a text
    // that holds `shows` and not `hides`.
    std::optional<std::string> exact;
    std::string shows;
    std::string hides;
    std::string filter;   // typed in the filter edit
    std::string filtered; // what the display shows with the filter on
};

const SRow kRows[] = {
    // ASCII reads the same everywhere; automatic sees no reason for UTF-8.
    {&kAscii, "CP949", ESourceEncoding::Cp949, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    {&kAscii, "UTF-8", ESourceEncoding::Utf8, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    {&kAscii, "AUTO", ESourceEncoding::Cp949, kAscii.bytes, "", "", "ERROR", "ERROR disk full\n"},
    // Code page 949 Korean: right as CP949 and automatic, visibly broken as UTF-8.
    {&kCp949, "CP949", ESourceEncoding::Cp949, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    {&kCp949, "UTF-8", ESourceEncoding::Utf8, std::nullopt, kFffd, "오류", "오류", ""},
    {&kCp949, "AUTO", ESourceEncoding::Cp949, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    // UTF-8 Korean: the bug users report under CP949; right as UTF-8 and automatic.
    {&kUtf8, "CP949", ESourceEncoding::Cp949, std::nullopt, "\n", "오류", "오류", ""},
    {&kUtf8, "UTF-8", ESourceEncoding::Utf8, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    {&kUtf8, "AUTO", ESourceEncoding::Utf8, kUtf8Korean, "", "", "오류", "오류 디스크\n"},
    // Mixed: each fixed choice gets its own lines right and matches only them;
    // automatic falls back to CP949, since the bytes are not UTF-8.
    {&kMixed, "CP949", ESourceEncoding::Cp949, std::nullopt, "cp949 오류 b\nend\n", "utf8 오류", "오류",
     "cp949 오류 b\n"},
    {&kMixed, "UTF-8", ESourceEncoding::Utf8, std::nullopt, "utf8 오류 a\n", "cp949 오류", "오류", "utf8 오류 a\n"},
    {&kMixed, "AUTO", ESourceEncoding::Cp949, std::nullopt, "cp949 오류 b\nend\n", "utf8 오류", "오류",
     "cp949 오류 b\n"},
    // Invalid bytes show as U+FFFD under UTF-8 and take nothing after them.
    {&kInvalid, "CP949", ESourceEncoding::Cp949, std::nullopt, " x\n", "오류", "오류", ""},
    {&kInvalid, "UTF-8", ESourceEncoding::Utf8, "오류 " + kFffd + " x\n" + kFffd + "끝\n", "", "", "오류",
     "오류 " + kFffd + " x\n"},
    {&kInvalid, "AUTO", ESourceEncoding::Cp949, std::nullopt, " x\n", "오류", "오류", ""},
};

} // namespace

TEST_F(EncodingFixture, TableOfFilesUnderEachChoice)
{
    for (const SRow& row : kRows) {
        const std::string where = std::string(row.file->name) + " as " + row.stored;
        TempDir::write(logPath, row.file->bytes);
        host.m_strTyped = row.filter;
        host.m_bFilter = false;
        Open(row.stored);
        EXPECT_EQ(view->GetEffectiveEncoding(), row.effective) << where;
        if (row.exact) {
            EXPECT_EQ(Shown(), *row.exact) << where;
        } else {
            EXPECT_NE(Shown().find(row.shows), std::string::npos) << where << ": " << Shown();
            EXPECT_EQ(Shown().find(row.hides), std::string::npos) << where << ": " << Shown();
        }
        // The highlight words are the filter text in the view's encoding, so
        // a match shown right is also shown red.
        if (!row.filtered.empty()) {
            EXPECT_TRUE(HighlightedAt(row.filter)) << where;
        }

        host.m_bFilter = true;
        Reload();
        EXPECT_EQ(Shown(), row.filtered) << where << " filtered";
        Close();
    }
}

TEST_F(EncodingFixture, StoredValueAbsentOrGarbageIsCodePage949)
{
    TempDir::write(logPath, kUtf8Korean);
    struct SCase {
        const char* stored;
        ESourceEncoding choice;
    };
    const SCase cases[] = {
        {nullptr, ESourceEncoding::Cp949}, {"", ESourceEncoding::Cp949},     {"EUC-KR", ESourceEncoding::Cp949},
        {"utf-8", ESourceEncoding::Utf8},  {"자동", ESourceEncoding::Auto}, {"auto", ESourceEncoding::Auto},
    };
    for (const SCase& c : cases) {
        Open(c.stored);
        EXPECT_EQ(view->GetEncoding(), c.choice) << (c.stored ? c.stored : "(absent)");
        Close();
    }
}

TEST_F(EncodingFixture, AutomaticDecidesOnFullLoadsOnlyAndTheTooltipSaysWhat)
{
    TempDir::write(logPath, "boot ok\n");
    Open("AUTO");
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Cp949);
    CMessageEvent query(WM_GETTABTIP);
    QCoreApplication::sendEvent(view, &query);
    EXPECT_EQ(query.m_lResult, 1);
    EXPECT_EQ(query.m_strResult, QStringLiteral("자동 (CP949)"));

    // UTF-8 appended later keeps the choice made at the load...
    TempDir::append(logPath, "오류\n");
    view->PollTail();
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Cp949);
    EXPECT_EQ(Shown().find("오류"), std::string::npos);
    // ...until the next full load looks again.
    Reload();
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
    EXPECT_EQ(Shown(), "boot ok\n오류\n");
    EXPECT_EQ(view->GetEncodingText(), QStringLiteral("자동 (UTF-8)"));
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
    TempDir::write(confPath, "[SETUP]\nENCODING=AUTO\nBUFFERSIZE=1000\n");
    profile = std::make_unique<CProfileStore>(QString::fromStdString(confPath));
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

TEST_F(EncodingFixture, HostWithoutTheTypedTextStillFiltersAUtf8View)
{
    // A host that only knows code page 949 bytes: its text is converted.
    CScriptedHost cp949Host;
    cp949Host.m_strFilter = Cp949("오류");
    cp949Host.m_bFilter = true;
    TempDir::write(logPath, kUtf8Korean);
    Open("UTF-8", &cp949Host);
    EXPECT_EQ(Shown(), "오류 디스크\n");
}

TEST_F(EncodingFixture, SettingsCommandStoresTheEncodingAndReadsTheFileAgain)
{
    TempDir::write(logPath, kUtf8Korean);
    Open(nullptr);
    EXPECT_EQ(Shown().find("오류"), std::string::npos);
    int seenRow = -1;
    view->SetSetupDialogRunner([&](CDlgSetup& dlg) {
        seenRow = dlg.m_nEncoding;
        dlg.m_nEncoding = 2;
        return static_cast<int>(QDialog::Accepted);
    });
    view->OnSetup();
    EXPECT_EQ(seenRow, 0);
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING")), QStringLiteral("AUTO"));
    EXPECT_EQ(view->GetEncoding(), ESourceEncoding::Auto);
    EXPECT_EQ(view->GetEffectiveEncoding(), ESourceEncoding::Utf8);
    EXPECT_EQ(Shown(), kUtf8Korean);

    // Back to UTF-8 fixed, then Cancel changes nothing.
    view->SetSetupDialogRunner([&](CDlgSetup& dlg) {
        seenRow = dlg.m_nEncoding;
        dlg.m_nEncoding = 1;
        return static_cast<int>(QDialog::Accepted);
    });
    view->OnSetup();
    EXPECT_EQ(seenRow, 2);
    EXPECT_EQ(profile->GetProfileString(QStringLiteral("SETUP"), QStringLiteral("ENCODING")), QStringLiteral("UTF-8"));
    view->SetSetupDialogRunner([&](CDlgSetup& dlg) {
        dlg.m_nEncoding = 0;
        return static_cast<int>(QDialog::Rejected);
    });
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
    host.m_strTyped = "오류";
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
