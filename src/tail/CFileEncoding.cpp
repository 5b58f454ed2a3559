#include "tail/CFileEncoding.h"

void CFileEncoding::SetChoice(ESourceEncoding eChoice)
{
    m_eChoice = eChoice;
    if (eChoice != ESourceEncoding::Auto)
        SetEffective(eChoice);
}

void CFileEncoding::SetEffective(ESourceEncoding eEffective)
{
    if (eEffective == m_eEffective)
        return;
    m_eEffective = eEffective;
    // Bytes held for the other decoder mean nothing to this one.
    Decoder().Reset();
}

ISourceDecoder& CFileEncoding::Decoder()
{
    if (m_eEffective == ESourceEncoding::Utf8)
        return m_utf8;
    return m_cp949;
}

void CFileEncoding::StartFullLoad(std::string_view bytes, bool bCutAtStart)
{
    if (m_eChoice == ESourceEncoding::Auto)
        SetEffective(CSourceEncoding::Detect(bytes, bCutAtStart));
    Decoder().Reset();
}

void CFileEncoding::Decode(const char* pBytes, std::size_t n, std::string& out)
{
    Decoder().Decode(pBytes, n, out);
}

const std::string& CFileEncoding::FilterBytes(const std::string& strTyped)
{
    if (!m_bFilterKnown || strTyped != m_strFilterTyped || m_eFilterEncoding != m_eEffective) {
        m_strFilterTyped = strTyped;
        m_eFilterEncoding = m_eEffective;
        m_strFilterBytes = m_eEffective == ESourceEncoding::Utf8
                               ? strTyped
                               : CCp949Decoder::EncodeWith(strTyped, static_cast<char>(0xFF));
        m_bFilterKnown = true;
    }
    return m_strFilterBytes;
}
