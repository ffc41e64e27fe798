/*
 * Checks the GBK codec used for byte-width text. ASCII counts one byte and each Chinese character
 * counts two. Text must survive a round trip through Encode and Decode. A cut to a byte width
 * never splits a character. A character GBK lacks becomes one '?', and a lone surrogate is treated
 * as a character of its own. CanEncode is true only when every character has a GBK form.
 */
#include "platform/data/TGbkCodec.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

TEST(TGbkCodec, CountsTwoBytesForChineseCharacters)
{
    EXPECT_EQ(TGbkCodec::ByteLength(QStringLiteral("abc")), 3);
    // "预收款单" is four characters at two bytes each, so 8.
    EXPECT_EQ(TGbkCodec::ByteLength(QStringLiteral("预收款单")), 8);
    EXPECT_EQ(TGbkCodec::Decode(TGbkCodec::Encode(QStringLiteral("收款单录入 OK"))), QStringLiteral("收款单录入 OK"));
}

TEST(TGbkCodec, CutsOnCharacterBoundaries)
{
    // Each case is a text, a byte width and the expected cut. "收款项目名称" at width 5 still gives
    // "收款", because the third character would need bytes 5 and 6. "a收款" at width 3 keeps 'a' (1)
    // plus 收 (2).
    struct Case {
        const char *text;
        int width;
        const char *expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"收款项目名称", 4, "收款"},
        {"收款项目名称", 5, "收款"},
        {"a收款", 2, "a"},
        {"a收款", 3, "a收"},
        {"短", 20, "短"},
        {"abc", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TGbkCodec::CutToBytes(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected))
            << c.text << " cut to " << c.width;
}

TEST(TGbkCodec, UnencodableCharactersBecomeOneQuestionMark)
{
    // The emoji is one surrogate pair, yet it becomes a single '?', not two.
    EXPECT_EQ(TGbkCodec::Encode(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b"));
}

TEST(TGbkCodec, ALoneHighSurrogateIsOneCharacterNotTheFirstHalfOfItsNeighbour)
{
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    // A lone high surrogate, then a whole pair: the cut never ends between the pair's halves.
    const QString text = QString(high) + high + low;
    EXPECT_EQ(TGbkCodec::CutToBytes(text, 1), QString(high));
    // Each unencodable character counts one byte, the width of its '?'. So width 2 takes the lone
    // high surrogate and then the whole pair, never half of it.
    EXPECT_EQ(TGbkCodec::CutToBytes(text, 2), QString(high) + high + low);
    EXPECT_EQ(TGbkCodec::Encode(text), QByteArray("??"));
}

TEST(TGbkCodec, CanEncodeOnlyTextWhoseEveryCharacterHasAGbkForm)
{
    const std::pair<const char *, bool> cases[] = {
        {"", true},           {"abc?", true},        {"预收款单", true}, {"€", true},
        {"a\U0001F600", false}, {"\xE0\xB8\x81", false} /* Thai ko kai */, {"\xEF\xBF\xBD", false},
    };
    for (const auto &[text, encodable] : cases)
        EXPECT_EQ(TGbkCodec::CanEncode(QString::fromUtf8(text)), encodable) << text;
    EXPECT_FALSE(TGbkCodec::CanEncode(QString(QChar(0xD800)))) << "a lone surrogate";
}
