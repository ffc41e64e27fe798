/*
 * Tests for the input limit installed on a line edit. The limit counts text in GBK bytes, keeps
 * the part of an insertion that fits before the cursor, drops characters GBK cannot encode, and
 * records why in LastRefusal. Table cases mark the cursor with '|', and a live test types keys
 * into a shown box and checks the refusal messages.
 */
#include "platform/widgets/TGbkTextLimit.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One insertion into a fresh box: the byte limit, the text and cursor before, the text inserted,
// and the outcome.
struct TLimitCase {
    const char *Name;
    int MaxBytes;
    const char *Before; // the box's text, "|" where the cursor stands
    const char *Typed;  // inserted at the cursor, as a paste or a keystroke is
    const char *After;  // the box's text afterwards, "|" where the cursor stands
    bool Told;          // the clerk was told why something was left out
};

// "|" in a text marks the cursor.
void SetWithCursor(QLineEdit &edit, const QString &text)
{
    // The '|' is removed from the text, and the cursor goes where it stood.
    edit.setText(QString(text).remove(u'|'));
    edit.setCursorPosition(int(text.indexOf(u'|')));
}

QString WithCursor(const QLineEdit &edit)
{
    return edit.text().insert(edit.cursorPosition(), u'|');
}

} // namespace

TEST(TGbkTextLimit, KeepsWhatFitsBeforeTheCursorAndDropsWhatGbkCannotHold)
{
    // Worked cases: a 6-byte box takes three of the four two-byte characters; in "a|b" two bytes
    // are already used, which leaves 4 for "0123"; a limit of 0 cuts nothing, as the emoji and
    // quotes cases keep every GBK character.
    const TLimitCase cases[] = {
        {"within the limit", 10, "ab|", "cd", "abcd|", false},
        {"typing at the limit", 4, "abcd|", "e", "abcd|", true},
        {"a Chinese character where one byte is left", 5, "abcd|", "收", "abcd|", true},
        {"a paste cut at the end of what fits", 6, "|", "预收款单", "预收款|", true},
        {"a paste in the middle keeps the text after it", 6, "a|b", "0123456789", "a0123|b", true},
        {"10 KB into a 50-byte box", 50, "|", nullptr, "|", true},
        {"an emoji is dropped", 0, "a|", "b\U0001F600c", "abc|", true},
        {"a Thai letter is dropped", 20, "|", "\xE0\xB8\x81x", "x|", true},
        {"quotes, comments, wildcards, tab and line break are text", 0, "|", "O'N -- /* % _ */\t\r\n",
         "O'N -- /* % _ */\t\r\n|", false},
    };
    for (const TLimitCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QLineEdit edit;
        TGbkTextLimit *limit = TGbkTextLimit::Install(&edit, c.MaxBytes);
        SetWithCursor(edit, QString::fromUtf8(c.Before));
        // A null Typed stands for 10240 copies of one Chinese character; at two bytes each, a
        // 50-byte box takes 25 of them, which is the expected text built below.
        const QString typed = c.Typed ? QString::fromUtf8(c.Typed) : QString(10240, u'长');
        edit.insert(typed);
        const QString expected =
            c.Typed ? QString::fromUtf8(c.After) : QString(25, u'长') + u'|';
        EXPECT_EQ(WithCursor(edit), expected);
        // A refusal message is recorded exactly when something was left out.
        EXPECT_EQ(!limit->LastRefusal().isEmpty(), c.Told) << limit->LastRefusal().toStdString();
    }
}

TEST(TGbkTextLimit, TellsTheClerkTheLimitAtTheBox)
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    TGbkTextLimit::Install(edit, 4);
    window.show();
    // The window is made active and the edit is given focus, so keyClicks reaches it.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QApplication::processEvents();

    QTest::keyClicks(edit, QStringLiteral("abcdef"));

    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
    // Install leaves the limit in place as the edit's validator, which is how the test finds it
    // here.
    const TGbkTextLimit *limit = qobject_cast<const TGbkTextLimit *>(edit->validator());
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->LastRefusal(), TGbkTextLimit::TooLongText(4));
    EXPECT_EQ(TGbkTextLimit::TooLongText(50),
              QStringLiteral("此处最多只能输入50个字节（一个汉字占两个字节），多出的部分未输入"));

    // The emoji is refused as a whole, the text stays unchanged, and the message names the
    // character.
    edit->insert(QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
    EXPECT_EQ(limit->LastRefusal(), QString::fromUtf8("字符“\U0001F600”无法保存（不是GBK字符），未输入"));
}
