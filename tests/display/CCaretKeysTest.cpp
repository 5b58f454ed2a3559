/*
 * Compares the caret keys of CCaretKeys with the editor component's own by driving two identical
 * panes side by side. Random text goes into both, then each random key is sent to one pane as a Qt
 * event and to the other through Handle. Caret, anchor and first visible line must agree after
 * each key, which covers movement, selection and scrolling. A second test checks that Handle
 * refuses keys outside its set.
 */
#include "display/CCaretKeys.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// One component, set up as a display is (word wrap, UTF-8, a fixed font),
// in a window of its own.
struct SPane {
    SPane()
    {
        // The size is fixed so that both panes wrap their lines at the same columns; otherwise Up,
        // Down and the page keys would land on different positions.
        window.resize(420, 260);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        sci.setParent(&window);
        sci.setGeometry(0, 0, 420, 260);
        // Keys are sent straight to the component or to Handle, so no focus is needed.
        sci.setFocusPolicy(Qt::NoFocus);
        Send(Sci::SCI_SETCODEPAGE, Sci::SC_CP_UTF8);
        Send(Sci::SCI_SETWRAPMODE, Sci::SC_WRAP_WORD);
        QFont font("Monospace", 10);
        font.setStyleHint(QFont::TypeWriter);
        sci.setFont(font);
        window.show();
        // Kept as a flag because a fatal assertion cannot be used in a constructor; the comparing
        // test skips itself when it is false.
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    long Send(unsigned int msg, unsigned long w = 0, long l = 0) { return sci.SendScintilla(msg, w, l); }
    void SetText(const std::string& text)
    {
        sci.SendScintilla(Sci::SCI_SETTEXT, 0ul, text.c_str());
        // Puts caret and anchor both at 0, so no selection is left from the previous round.
        Send(Sci::SCI_GOTOPOS, 0);
    }

    // The window must be declared before the component, which is its child. Members are destroyed
    // in reverse order, so the component goes first and leaves its parent; the other way round the
    // window would delete a member.
    QWidget window;
    Sci sci;
    bool exposed = false;
};

// Handling one event can post another, so a single pass might leave wrapping or scrolling undone
// when positions are read.
void Settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

struct SKey {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* pszName;
};

// Rows carry no Shift, since the test adds it at random. The draw uses the table's size, so a new
// row is picked up without other changes.
const SKey kKeys[] = {
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
    {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
    {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
};

// Log-like lines: words of Korean and Latin letters, numbers, punctuation,
// runs of blanks (a line may start with them), empty lines, and long lines
// that wrap two to five times.
std::string RandomText(std::mt19937& rng)
{
    static const char* const words[] = {"INFO", "오류",   "값=123", "처리", "a",
                                        "bb",   "--",     "_x",     "(",    ")",
                                        ".",    "완료됨", "0x1F",   "ERR",  "경로/파일.log"};
    static const char* const blanks[] = {" ", "  ", "\t", " \t "};
    std::uniform_int_distribution<int> word(0, std::size(words) - 1);
    std::uniform_int_distribution<int> blank(0, std::size(blanks) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string text;
    const int lines = std::uniform_int_distribution<int>(1, 120)(rng);
    for (int i = 0; i < lines; ++i) {
        // One draw decides the shape of the line: below 8 it is empty, 8 to 19 starts with blanks,
        // and anything from 8 to 34 is long. So 12 gives leading blanks and 30 to 120 words, 25
        // the same length without them, and 50 just 1 to 10 words.
        const int kind = percent(rng);
        if (kind < 8) {
            text += "\n";
            continue;
        }
        if (kind < 20)
            text += blanks[blank(rng)];
        const int count = kind < 35 ? std::uniform_int_distribution<int>(30, 120)(rng)
                                    : std::uniform_int_distribution<int>(1, 10)(rng);
        for (int w = 0; w < count; ++w) {
            if (w > 0)
                text += percent(rng) < 85 ? " " : blanks[blank(rng)];
            text += words[word(rng)];
        }
        // A last line with words gets its line break only half the time, so End and Down also meet
        // texts that do not finish with an empty line.
        if (i + 1 < lines || percent(rng) < 50)
            text += "\n";
    }
    return text;
}

// The keys go where the component's own key commands take the caret and the
// selection: random texts, random keys, each key given to a component
// through its own key handling and to another through CCaretKeys, the two
// compared after each.
TEST(CCaretKeysTest, KeysGoWhereTheComponentsOwnKeysGo)
{
    SPane native;
    SPane ours;
    if (!native.exposed || !ours.exposed)
        GTEST_SKIP() << "no window could be shown";
    CCaretKeys keys(ours.sci);
    // A fixed seed lets a failing round be run again. Texts and keys share this generator, so one
    // more draw anywhere changes all that follows.
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> pick(0, std::size(kKeys) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 60; ++round) {
        const std::string text = RandomText(rng);
        native.SetText(text);
        ours.SetText(text);
        Settle();
        // Both start from the text's start, where the column the vertical
        // keys keep is taken afresh.
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(&native.sci, &home);
        keys.Handle(&home);
        Settle();
        std::string trail;
        for (int step = 0; step < 80; ++step) {
            const SKey& key = kKeys[pick(rng)];
            // Shift joins about three keys in ten, on top of a Ctrl the row may have: Ctrl+Left
            // becomes Ctrl+Shift+Left and extends the selection.
            const Qt::KeyboardModifiers mods =
                key.mods | (percent(rng) < 30 ? Qt::ShiftModifier : Qt::NoModifier);
            trail += std::string(" ") + ((mods & Qt::ShiftModifier) != 0 ? "Shift+" : "") + key.pszName;
            QKeyEvent event(QEvent::KeyPress, key.key, mods);
            QApplication::sendEvent(&native.sci, &event);
            ASSERT_TRUE(keys.Handle(&event)) << trail;
            Settle();
            // The first difference ends the test, since later keys would start from unequal
            // states; the trail lists the round's keys up to that point.
            ASSERT_EQ(ours.Send(Sci::SCI_GETCURRENTPOS), native.Send(Sci::SCI_GETCURRENTPOS))
                << "round " << round << ", keys:" << trail;
            ASSERT_EQ(ours.Send(Sci::SCI_GETANCHOR), native.Send(Sci::SCI_GETANCHOR))
                << "round " << round << ", keys:" << trail;
            ASSERT_EQ(ours.Send(Sci::SCI_GETFIRSTVISIBLELINE), native.Send(Sci::SCI_GETFIRSTVISIBLELINE))
                << "round " << round << ", keys:" << trail;
        }
    }
}

TEST(CCaretKeysTest, OtherKeysAreLeftToTheComponent)
{
    SPane pane;
    CCaretKeys keys(pane.sci);
    // Key and modifiers count together: Up and Home are handled plain, yet Ctrl+Up and Alt+Home
    // must be refused.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } others[] = {
        {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_Up, Qt::ControlModifier},
        {Qt::Key_Home, Qt::AltModifier},
        {Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_Escape, Qt::NoModifier},
        {Qt::Key_F3, Qt::NoModifier},
    };
    for (const auto& other : others) {
        QKeyEvent event(QEvent::KeyPress, other.key, other.mods);
        EXPECT_FALSE(keys.Handle(&event)) << other.key;
    }
}

} // namespace
