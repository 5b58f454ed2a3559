/*
 * Lays out a fixed-size dialog wholly in its constructor: the icon at the left, two lines of text
 * beside it and one OK button that closes it through QDialog::accept. The dialog is the Qt parent
 * of its widgets, so they are deleted with it.
 */
#include "app/CAboutDlg.h"

#include "res/CResourceIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Skarvo 정보"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* pIcon = new QLabel(this);
    pIcon->setPixmap(CResourceIcons::AppIcon().pixmap(32, 32));
    pIcon->setAccessibleName(QStringLiteral("Skarvo 아이콘"));
    auto* pVersion = new QLabel(QStringLiteral("Skarvo Version 1.0"), this);
    auto* pMaker = new QLabel(QStringLiteral("Trovanik(주) · 로그 파일 뷰어"), this);
    auto* pOk = new QPushButton(QStringLiteral("확인"), this);
    pOk->setDefault(true);
    pOk->setAutoDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* pGrid = new QGridLayout(this);
    pGrid->setContentsMargins(16, 14, 16, 12);
    pGrid->setHorizontalSpacing(14);
    pGrid->addWidget(pIcon, 0, 0, 2, 1, Qt::AlignTop);
    pGrid->addWidget(pVersion, 0, 1);
    pGrid->addWidget(pMaker, 1, 1);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    pButtons->addWidget(pOk);
    pButtons->addStretch();
    pGrid->addLayout(pButtons, 2, 0, 1, 2);
    // The dialog keeps to the layout's size hint, so the user cannot resize it.
    pGrid->setSizeConstraint(QLayout::SetFixedSize);
    pOk->setFocus();
}
