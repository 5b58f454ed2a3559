#include "display/CLineNumberMargin.h"

#include "display/CScreenLines.h"

#include "tail/CShownLineNumbers.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// The margin has room for at least this many digits, so a short log's
// margin does not change width line by line.
constexpr int kMinDigits = 4;

int Digits(int64_t n)
{
    int digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

void CLineNumberMargin::Install()
{
    m_sci.SendScintilla(Sci::SCI_SETMARGINTYPEN, 0ul, static_cast<long>(Sci::SC_MARGIN_RTEXT));
    // Every margin text is drawn in the line numbers' style: a line's own
    // style (0 unless set) counts from there, so no line needs a style set.
    m_sci.SendScintilla(Sci::SCI_MARGINSETSTYLEOFFSET, static_cast<unsigned long>(Sci::STYLE_LINENUMBER));
    m_seen = SSeen{};
    Fit(true);
}

std::string CLineNumberMargin::TextAt(long nLine) const
{
    const long lineCount = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT);
    if (nLine < 0 || nLine >= lineCount)
        return {};
    // The line after the last line end holds nothing yet: no line of the
    // file is there to number.
    if (nLine == lineCount - 1 &&
        m_sci.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(nLine)) ==
            m_sci.SendScintilla(Sci::SCI_GETLENGTH))
        return {};
    const CShownLineNumbers::SNumber number = m_numbers.NumberAt(nLine);
    switch (number.eState) {
    case CShownLineNumbers::SNumber::EState::None:
        return {};
    case CShownLineNumbers::SNumber::EState::Counting:
        return kCountingMark;
    case CShownLineNumbers::SNumber::EState::Known:
        break;
    }
    return std::to_string(number.nNumber);
}

bool CLineNumberMargin::IsCounting() const
{
    return m_numbers.IsCounting();
}

QString CLineNumberMargin::Note() const
{
    return QString::fromUtf8(IsCounting() ? kCountingNote : kNumbersNote);
}

long CLineNumberMargin::Width() const
{
    return m_sci.SendScintilla(Sci::SCI_GETMARGINWIDTHN, 0ul);
}

void CLineNumberMargin::Update()
{
    const long lineCount = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT);
    const CScreenLines screen = CScreenLines::Of(m_sci);
    const long firstLine = screen.nFirst;
    const long lastLine = screen.nLast;
    const SSeen now{firstLine, lastLine, lineCount, m_sci.SendScintilla(Sci::SCI_GETLENGTH),
                    m_numbers.GetVersion()};
    if (now == m_seen)
        return;
    m_seen = now;
    Fit(false);
    for (long line = firstLine; line <= lastLine; ++line) {
        const std::string want = TextAt(line);
        const auto l = static_cast<unsigned long>(line);
        const long have = m_sci.SendScintilla(Sci::SCI_MARGINGETTEXT, l, static_cast<void*>(nullptr));
        if (have == static_cast<long>(want.size())) {
            m_buffer.assign(static_cast<size_t>(have) + 1, '\0');
            m_sci.SendScintilla(Sci::SCI_MARGINGETTEXT, l, static_cast<void*>(m_buffer.data()));
            if (want.compare(0, want.size(), m_buffer.data(), static_cast<size_t>(have)) == 0)
                continue;
        }
        if (want.empty()) {
            m_sci.SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<uintptr_t>(l),
                                static_cast<const char*>(nullptr));
            continue;
        }
        m_sci.SendScintilla(Sci::SCI_MARGINSETTEXT, static_cast<uintptr_t>(l), want.c_str());
    }
}

void CLineNumberMargin::Refit()
{
    Fit(true);
    m_seen = SSeen{};
}

void CLineNumberMargin::Fit(bool bForce)
{
    // Numbers grow downwards: the last line's is the widest.
    const long lineCount = m_sci.SendScintilla(Sci::SCI_GETLINECOUNT);
    const CShownLineNumbers::SNumber last = m_numbers.NumberAt(lineCount - 1);
    const int digits = std::max(Digits(std::max<int64_t>(last.nNumber, lineCount)), kMinDigits);
    if (digits == m_nDigits && !bForce)
        return;
    m_nDigits = digits;
    // A run of as many of one digit as the largest number has, of the
    // widest such run (a run is not always as wide as its characters one by
    // one), so no number of as many digits comes out wider.
    long width = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string run(static_cast<std::size_t>(digits), digit);
        width =
            std::max(width, m_sci.SendScintilla(Sci::SCI_TEXTWIDTH,
                                                static_cast<uintptr_t>(Sci::STYLE_LINENUMBER), run.c_str()));
    }
    m_sci.SendScintilla(Sci::SCI_SETMARGINWIDTHN, 0ul, width + 4);
}
