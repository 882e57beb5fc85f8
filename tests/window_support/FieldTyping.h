#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

// As a user selects a field's whole text with Ctrl+A.
inline void SelectAll(QLineEdit* field)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
}

// Ctrl+A, then the text typed over the selection.
inline void TypeOver(QLineEdit* field, const char* text)
{
    SelectAll(field);
    QTest::keyClicks(field, QString::fromUtf8(text));
}
