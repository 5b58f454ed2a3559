#pragma once

#include <QCheckBox>

// Check box for a status-bar pane. Owned by its parent widget like any
// child; the bar it is attached to may delete it earlier.
class CPaneButton : public QCheckBox {
    Q_OBJECT
public:
    explicit CPaneButton(const QString& strText, QWidget* parent = nullptr);
};
