#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// Keeps what the clerk types into a text box or a grid cell to what the field it goes to can
// store: at most MaxBytes bytes of code page 936 (two for a Chinese character; 0 for no limit),
// and only characters GBK has (and no NUL). Typing past the limit, or a paste that does not fit,
// keeps what fits before the cursor and drops the rest of what was typed; a character GBK cannot
// hold is dropped wherever it stands. Each refusal is told to the clerk at once, in a tool tip
// at the box being typed into, so the clerk sees the limit instead of losing text at a save.
// Text put into the box by the program is held to the same limit.
//
// It neither stores nor checks anything else (digits, amounts): the form's key rules do.
class TGbkTextLimit : public QValidator {
    Q_OBJECT
public:
    TGbkTextLimit(int maxBytes, QObject *parent);

    int MaxBytes() const { return m_maxBytes; }
    // What the clerk was told about the last refusal; empty when nothing was refused yet.
    QString LastRefusal() const { return m_lastRefusal; }

    // The message for a text cut at the limit and for a character GBK cannot hold.
    static QString TooLongText(int maxBytes);
    static QString NotGbkText(const QString &character);

    // Limits edit and gives it the limit as its owner.
    static TGbkTextLimit *Install(QLineEdit *edit, int maxBytes);

    State validate(QString &input, int &pos) const override;

private:
    void Refuse(const QString &message) const;

    int m_maxBytes;
    mutable QString m_lastRefusal;
};
