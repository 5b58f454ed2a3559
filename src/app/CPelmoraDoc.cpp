#include "app/CPelmoraDoc.h"

CPelmoraDoc::CPelmoraDoc() = default;
CPelmoraDoc::~CPelmoraDoc() = default;

void CPelmoraDoc::SetTitle(const QString&)
{
    CDocument::SetTitle(GetPathName());
}

bool CPelmoraDoc::OnOpenDocument(const QString&)
{
    return true;
}
