/*
 * Checks that highlight rules and the dark switch reach every open window and the profile. The
 * fixture opens two files with the same text in real tail views and reads style numbers and
 * colours back from Scintilla, so no pixels are compared. The rules dialog is driven by a runner
 * set on the frame's display look: the command hands it the dialog, it works the widgets, and what
 * it returns is taken as the user's answer. The runner therefore has to be set before the command
 * is sent. One table test asks the dialog class about single rules without any window.
 */
#include "AppFixture.h"

#include "display/CDisplayPalette.h"
#include "display/CDlgHighlightRules.h"
#include "display/CLogLexer.h"
#include "framework/CMDIChildWnd.h"
#include "settings/CProfileSchema.h"
#include "settings/SHighlightRule.h"
#include "tail/CPelmoraView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "res/resource.h"

namespace {

using Sci = QsciScintillaBase;

// The default rules leave the first line plain, which the tests rely on before they add a rule of
// their own. "user42" starts at byte 9 of it.
constexpr char kText[] = "login by user42 ok\nINFO plain 7\n";

// Two windows on two files, with real tail views, as the program runs.
class DisplayLookFixture : public AppFixture {
  protected:
    // prepare runs after the fixed settings are written, so a test can override them there.
    void StartTwo(const std::function<void(CProfileStore&)>& prepare = {})
    {
        TempDir::write(m_dir.file("a.log"), kText);
        TempDir::write(m_dir.file("b.log"), kText);
        // This has to be set before Start, which opens the files and with them the views.
        m_makeView = [](ITailHost* host, CProfileStore* profile) -> CView* {
            return new CPelmoraView(host, profile);
        };
        Start({File("a.log"), File("b.log")}, [&](CProfileStore& store) {
            // The files are UTF-8 and the test must not depend on the
            // desktop's colour scheme.
            store.WriteString("SETUP", "ENCODING", "UTF-8");
            CProfileSchema::Display::Dark.Write(store, 0);
            if (prepare)
                prepare(store);
        });
        ASSERT_EQ(Children().size(), 2);
    }
    // The casts are not checked: they hold because StartTwo makes each view a CPelmoraView. The
    // list is built anew at each call, so it is right after a second start too.
    std::vector<CLogEditCtrl*> Displays() const
    {
        std::vector<CLogEditCtrl*> displays;
        for (QMdiSubWindow* pSub : Children()) {
            auto* pView = dynamic_cast<CPelmoraView*>(dynamic_cast<CMDIChildWnd*>(pSub)->GetActiveView());
            displays.push_back(&pView->GetLogCtrl());
        }
        return displays;
    }
    // The style the user sees on the first byte of "user42": the display is
    // painted first.
    static long StyleOfUser(CLogEditCtrl& display)
    {
        // Scintilla styles text when it has to paint it, and SCI_GETSTYLEAT only reads the style
        // held for a byte. Without the grab the answer could be that of text not styled yet.
        display.show();
        (void)display.viewport()->grab();
        return display.SendScintilla(Sci::SCI_GETSTYLEAT,
                                     static_cast<unsigned long>(std::string(kText).find("user42")));
    }
    std::vector<long> StylesOfUser() const
    {
        std::vector<long> styles;
        for (CLogEditCtrl* p : Displays())
            styles.push_back(StyleOfUser(*p));
        return styles;
    }
    // A null second argument carries the command out; with a CCmdUI the same call only asks for
    // the command's state.
    void Command(int nID) { ASSERT_TRUE(Frame()->OnCmdMsg(nID, nullptr)); }
};

TEST_F(DisplayLookFixture, ARuleAddedInTheDialogShowsInEveryWindowIsStoredAndComesBack)
{
    StartTwo();
    const long plain = CLogLexer::kPlain;
    ASSERT_EQ(StylesOfUser(), (std::vector<long>{plain, plain}));
    // The defaults come first; the added rule is the third.
    const long added = CLogLexer::MatchStyle(2);

    // This body runs inside Command below, while both windows are open, so it can watch them
    // change as the dialog is edited.
    Frame()->GetDisplayLook().SetDialogRunner([&](CDlgHighlightRules& dlg) {
        EXPECT_EQ(dlg.GetRules(), CHighlightRules::Defaults());
        // The new rule becomes the one being edited, so the scope, the pattern and the check box
        // below all act on it.
        dlg.AddButton()->click();
        dlg.ScopeCombo()->setCurrentIndex(1); // the match only
        QTest::keyClicks(dlg.PatternEdit(), "user\\d+");
        // As plain text it matches nothing here; as an expression it does,
        // in both windows at once, before the dialog closes.
        EXPECT_EQ(StylesOfUser(), (std::vector<long>{plain, plain}));
        dlg.RegexCheck()->setChecked(true);
        EXPECT_EQ(StylesOfUser(), (std::vector<long>{added, added}));

        // A broken expression is refused with its message and position, and
        // the windows keep the last rules that worked.
        QTest::keyClicks(dlg.PatternEdit(), "(");
        // The pattern is now "user\d+(", with a group that is never closed.
        EXPECT_FALSE(dlg.OkButton()->isEnabled());
        // The message counts rules from one, so rule 3 is the one at index 2.
        EXPECT_TRUE(dlg.ErrorLabel()->text().contains(QStringLiteral("규칙 3")))
            << dlg.ErrorLabel()->text().toStdString();
        // The open group is only found out when the expression ends, so the position given is its
        // end and not a character number.
        EXPECT_TRUE(dlg.ErrorLabel()->text().contains(QStringLiteral("(식의 끝)")))
            << dlg.ErrorLabel()->text().toStdString();
        EXPECT_EQ(dlg.ErrorLabel()->accessibleDescription(), dlg.ErrorLabel()->text());
        EXPECT_EQ(StylesOfUser(), (std::vector<long>{added, added}));
        // accept() goes past the disabled button, so the dialog itself has to refuse while a rule
        // is broken.
        dlg.accept();
        EXPECT_FALSE(dlg.result() == QDialog::Accepted);

        // This takes the "(" away again and leaves "user\d+", which is valid.
        QTest::keyClick(dlg.PatternEdit(), Qt::Key_Backspace);
        EXPECT_TRUE(dlg.OkButton()->isEnabled());
        EXPECT_TRUE(dlg.ErrorLabel()->text().isEmpty());
        return static_cast<int>(QDialog::Accepted);
    });
    Command(ID_HIGHLIGHT_RULES);
    EXPECT_EQ(StylesOfUser(), (std::vector<long>{added, added}));

    // The program is still running here, so the rules have to be stored when the dialog is
    // accepted and not only at exit.
    const std::vector<SHighlightRule> stored = CHighlightRules::Load(*Profile());
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].strPattern, "user\\d+");
    EXPECT_TRUE(stored[2].bRegex);
    EXPECT_FALSE(stored[2].bWholeLine);

    // Started again, the rules are back.
    StartTwo([](CProfileStore&) {});
    EXPECT_EQ(StylesOfUser(), (std::vector<long>{added, added}));
}

TEST(CDlgHighlightRules, AProblemNamesTheFaultAndWhereItIs)
{
    struct Case {
        const char* pattern;
        bool regex;
        const char* where; // empty: no problem
    };
    // Positions count characters from one, not bytes. In "오류|*x" the star is the 4th character,
    // though each Hangul syllable before it takes three bytes in UTF-8 and the star is byte 8.
    const Case cases[] = {
        {"ok|*", true, "(4번째 글자)"},
        {"오류|*x", true, "(4번째 글자)"},
        {"a[", true, "(식의 끝)"},
        {"(", false, ""}, // plain text: anything goes
        {"", true, ""},
        {"ERROR|WARN", true, ""},
    };
    for (const Case& c : cases) {
        SHighlightRule rule;
        rule.strPattern = c.pattern;
        rule.bRegex = c.regex;
        const QString problem = CDlgHighlightRules::Problem(rule);
        if (*c.where == '\0') {
            EXPECT_TRUE(problem.isEmpty()) << c.pattern << ": " << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.startsWith(QStringLiteral("정규식 오류: "))) << problem.toStdString();
            EXPECT_TRUE(problem.endsWith(QString::fromUtf8(c.where)))
                << c.pattern << ": " << problem.toStdString();
        }
    }
}

TEST_F(DisplayLookFixture, CancellingTheDialogPutsTheStoredRulesBack)
{
    // A stored empty list is not the same as nothing stored: the dialog opens with no rules
    // instead of the defaults, so the rule added below has index 0.
    StartTwo([](CProfileStore& store) { CHighlightRules::Save(store, {}); });
    const long plain = CLogLexer::kPlain;
    Frame()->GetDisplayLook().SetDialogRunner([&](CDlgHighlightRules& dlg) {
        EXPECT_TRUE(dlg.GetRules().empty());
        dlg.AddButton()->click();
        QTest::keyClicks(dlg.PatternEdit(), "login");
        // A new rule colours the whole line unless told otherwise, so matching "login" also
        // changes the style of "user42" further on.
        EXPECT_EQ(StylesOfUser(), (std::vector<long>{CLogLexer::LineStyle(0), CLogLexer::LineStyle(0)}));
        // The windows already show the new rule at this point, so rejecting has to undo it in them
        // as well as store nothing.
        return static_cast<int>(QDialog::Rejected);
    });
    Command(ID_HIGHLIGHT_RULES);
    EXPECT_EQ(StylesOfUser(), (std::vector<long>{plain, plain}));
    EXPECT_TRUE(CHighlightRules::Load(*Profile()).empty());
}

TEST_F(DisplayLookFixture, TheDarkSwitchTurnsEveryWindowAndIsStored)
{
    StartTwo();
    const SDisplayPalette& dark = CDisplayPalette::Get(true);
    auto backs = [this] {
        std::vector<long> b;
        for (CLogEditCtrl* p : Displays())
            b.push_back(
                p->SendScintilla(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(Sci::STYLE_DEFAULT)));
        return b;
    };
    // Asks for the command's state as a menu would, without carrying it out, so it can be called
    // between two switches.
    auto checked = [this] {
        CCmdUI ui(ID_DARK_DISPLAY);
        EXPECT_TRUE(Frame()->OnCmdMsg(ID_DARK_DISPLAY, &ui));
        EXPECT_TRUE(ui.m_bEnabled);
        return ui.m_nCheck;
    };
    EXPECT_EQ(checked(), 0);
    Command(ID_DARK_DISPLAY);
    // The palette holds red in the high byte and Scintilla wants it in the low one, so the two
    // ends change places: 0x102030 becomes 0x302010.
    const long darkBack =
        static_cast<long>(((dark.nBack & 0xFF) << 16) | (dark.nBack & 0xFF00) | (dark.nBack >> 16));
    EXPECT_EQ(backs(), (std::vector<long>{darkBack, darkBack}));
    EXPECT_EQ(checked(), 1);
    EXPECT_EQ(CProfileSchema::Display::Dark.Read(*Profile()), 1);
    Command(ID_DARK_DISPLAY);
    // White reads the same in either byte order, so it needs no conversion.
    EXPECT_EQ(backs(), (std::vector<long>{0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(CProfileSchema::Display::Dark.Read(*Profile()), 0);
}

} // namespace
