#include "frame/CPaneButton.h"

CPaneButton::CPaneButton(const QString& strText, QWidget* parent) : QCheckBox(strText, parent)
{
    setAccessibleName(strText);
}
