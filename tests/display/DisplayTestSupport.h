/*
 * Gives each test a new parent and control, and reads the control through raw Scintilla messages
 * that go through Send, except the text fetch, which passes a pointer.
 */
#pragma once

#include "display/CLogEditCtrl.h"

#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// A created display inside a parent widget, with helpers that read the
// component's state directly.
class CDisplayFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_ctrl.Create(&m_parent, QRect(0, 0, 640, 400))); }

    long Send(unsigned int msg, long w = 0, long l = 0)
    {
        return m_ctrl.SendScintilla(msg, static_cast<unsigned long>(w), l);
    }

    // The component's text, in UTF-8.
    std::string Text()
    {
        const long n = Send(QsciScintillaBase::SCI_GETLENGTH);
        // Five bytes of text get a buffer of six: SCI_GETTEXT also writes a terminating NUL, which
        // the resize below drops.
        std::string s(static_cast<std::size_t>(n) + 1, '\0');
        m_ctrl.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1),
                             static_cast<void*>(s.data()));
        s.resize(static_cast<std::size_t>(n));
        return s;
    }

    long Caret() { return Send(QsciScintillaBase::SCI_GETCURRENTPOS); }
    // Lines count from 0 here, while GetCaretLine counts from 1.
    long LineStart(long line0) { return Send(QsciScintillaBase::SCI_POSITIONFROMLINE, line0); }
    long StyleAt(long pos) { return Send(QsciScintillaBase::SCI_GETSTYLEAT, pos); }

    // Must stay declared before m_ctrl, so that it is destroyed after it: a QWidget deletes the
    // children it still has.
    QWidget m_parent;
    CLogEditCtrl m_ctrl;
};
