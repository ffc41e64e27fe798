/*
 * Tests for the profile-file functions in the Win namespace, run against a file in a temporary
 * folder. They cover reading with a default, case-insensitive section and key matching, writes
 * that change only the line they must, GBK (code page 936) encoding, quote stripping, and a
 * failing write. They also test how the host's program folder is chosen between the executable's
 * folder and a folder under XDG_CONFIG_HOME.
 */
#include "platform/data/TGbkCodec.h"
#include "platform/win/IniFile.h"
#include "platform/win/IniFile_p.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFile : public testing::Test {
protected:
    // Each test gets its own temporary folder, which is removed with the fixture.
    QString Path() const { return m_dir.filePath(QStringLiteral("Halvernpos.ini")); }

    void WriteBytes(const QByteArray &bytes) const
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadBytes() const
    {
        QFile file(Path());
        // Returns empty bytes when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The default "?" lets a missing key be told apart from a key whose value is empty.
    QString Read(const QString &section, const QString &key, const QString &defaultValue = QStringLiteral("?")) const
    {
        return Win::GetPrivateProfileString(section, key, defaultValue, Path());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(IniFile, MissingFileSectionOrKeyGivesTheDefault)
{
    EXPECT_EQ(Read(QStringLiteral("ColorOption"), QStringLiteral("FormColor"), QStringLiteral("12345")),
              QStringLiteral("12345"));
    WriteBytes("[ColorOption]\r\nFormColor=1\r\n[Other]\r\nKey=\r\n");
    EXPECT_EQ(Read(QStringLiteral("prepgathering"), QStringLiteral("FormColor")), QStringLiteral("?"));
    EXPECT_EQ(Read(QStringLiteral("ColorOption"), QStringLiteral("EditColor")), QStringLiteral("?"));
    // Key lookup is limited to the named section.
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("FormColor")), QStringLiteral("?"))
        << "a key of another section is not seen";
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("Key")), QString()) << "an empty value is a value";
}

TEST_F(IniFile, SectionsAndKeysMatchWithoutRegardToCase)
{
    // This file uses LF line endings, spaces around '=' and after the value, and an indented key.
    WriteBytes("[ColorOption]\nFormColor = 16777215 \n[prepgathering]\n  Splitter=120\n");
    EXPECT_EQ(Read(QStringLiteral("COLOROPTION"), QStringLiteral("formcolor")), QStringLiteral("16777215"));
    EXPECT_EQ(Read(QStringLiteral("PrepGathering"), QStringLiteral("SPLITTER")), QStringLiteral("120"));

    // The write matches the existing line despite the different case and rewrites it as
    // FormColor=0, keeping the file's spelling; the other lines and the LF endings stay byte for
    // byte.
    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("coloroption"), QStringLiteral("FORMCOLOR"),
                                               QStringLiteral("0"), Path()));
    EXPECT_EQ(ReadBytes(), QByteArray("[ColorOption]\nFormColor=0\n[prepgathering]\n  Splitter=120\n"))
        << "the existing key is replaced, not added once more";
}

TEST_F(IniFile, ChineseKeysAndValuesSurviveAWriteAndAreStoredInCodePage936)
{
    const QString section = QStringLiteral("收款单录入");
    const QString key = QStringLiteral("收付项目");
    const QString value = QStringLiteral("预收款单 [定金]");
    ASSERT_TRUE(Win::WritePrivateProfileString(section, key, value, Path()));
    EXPECT_EQ(Read(section, key), value);
    // A new file is written with CRLF line endings, and its text is encoded as GBK.
    EXPECT_EQ(ReadBytes(), TGbkCodec::Encode(QStringLiteral("[收款单录入]\r\n收付项目=预收款单 [定金]\r\n")));
}

TEST_F(IniFile, AFileTheHostWroteInCodePage936IsRead)
{
    // The second byte of "註" is 0x5D, the byte of "]": the header is matched as text, not bytes.
    const QByteArray bytes = TGbkCodec::Encode(QStringLiteral("[備註]\r\n操作员=张三\r\n"));
    // Offset 3 skips the '[' and the two bytes of the first character.
    ASSERT_EQ(bytes.mid(3, 2), QByteArray("\xD4\x5D"));
    WriteBytes(bytes);
    EXPECT_EQ(Read(QStringLiteral("備註"), QStringLiteral("操作员")), QStringLiteral("张三"));
}

TEST_F(IniFile, WritingKeepsEveryOtherLine)
{
    const QByteArray before = "; shop settings\r\n"
                              "[ColorOption]\r\n"
                              "FormColor=1\r\n"
                              "\r\n"
                              "[prepgathering]\r\n"
                              "Splitter=120\r\n"
                              "\r\n"
                              "[gatheringBill0]\r\n"
                              "Columns=a;b";
    WriteBytes(before);

    // Expected results: EditColor goes after the last key of its section, ahead of the blank line;
    // Widths follows Columns=a;b, which first gets a CRLF; Splitter is replaced in place; and the
    // new section is appended at the end.
    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("ColorOption"), QStringLiteral("EditColor"),
                                               QStringLiteral("2"), Path()));
    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("gatheringBill0"), QStringLiteral("Widths"),
                                               QStringLiteral("80"), Path()));
    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("prepgathering"), QStringLiteral("Splitter"),
                                               QStringLiteral("200"), Path()));
    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"),
                                               Path()));

    EXPECT_EQ(ReadBytes(), QByteArray("; shop settings\r\n"
                                      "[ColorOption]\r\n"
                                      "FormColor=1\r\n"
                                      "EditColor=2\r\n"
                                      "\r\n"
                                      "[prepgathering]\r\n"
                                      "Splitter=200\r\n"
                                      "\r\n"
                                      "[gatheringBill0]\r\n"
                                      "Columns=a;b\r\n"
                                      "Widths=80\r\n"
                                      "[New]\r\n"
                                      "K=v\r\n"));
}

TEST_F(IniFile, AKeyWrittenAfterALastLineEndingInACarriageReturnAloneReadsBack)
{
    // The file's last line ends in a lone CR; both keys reading back shows the new section started
    // on a line of its own.
    WriteBytes("[ColorOption]\r\nFormColor=1\r");

    ASSERT_TRUE(Win::WritePrivateProfileString(QStringLiteral("prepgathering"), QStringLiteral("Splitter"),
                                               QStringLiteral("200"), Path()));

    EXPECT_EQ(Read(QStringLiteral("prepgathering"), QStringLiteral("Splitter")), QStringLiteral("200"));
    EXPECT_EQ(Read(QStringLiteral("ColorOption"), QStringLiteral("FormColor")), QStringLiteral("1"));
}

TEST_F(IniFile, ValuesInQuotesAreReadWithoutThem)
{
    // A matching pair of quotes, single or double, is stripped and the spaces inside are kept; an
    // unclosed quote stays part of the value.
    WriteBytes("[s]\na=\"  x \"\nb='y'\nc=\"z\n");
    EXPECT_EQ(Read(QStringLiteral("s"), QStringLiteral("a")), QStringLiteral("  x "));
    EXPECT_EQ(Read(QStringLiteral("s"), QStringLiteral("b")), QStringLiteral("y"));
    EXPECT_EQ(Read(QStringLiteral("s"), QStringLiteral("c")), QStringLiteral("\"z"));
}

TEST_F(IniFile, AWriteIntoAMissingFolderFails)
{
    // The missing folder is not created, so the write returns false.
    EXPECT_FALSE(Win::WritePrivateProfileString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"),
                                                m_dir.filePath(QStringLiteral("none/Halvernpos.ini"))));
}

TEST(HostProgramFolder, IsTheExecutablesFolderWhenWritable)
{
    const QString folder = Win::HostProgramFolder();
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    QTemporaryDir dir;
    // A writable folder maps to its absolute path plus '/'.
    EXPECT_EQ(Win::HostFolderFor(dir.path()), QDir(dir.path()).absolutePath() + u'/');
}

TEST(HostProgramFolder, FallsBackToTheUsersConfigurationFolder)
{
    QTemporaryDir home;
    // XDG_CONFIG_HOME points at the temporary folder only for the call and is unset right
    // afterwards, so other tests are unaffected.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // A folder that does not exist cannot be written, so the result is a subfolder of
    // XDG_CONFIG_HOME, which HostFolderFor creates.
    const QString folder = Win::HostFolderFor(QStringLiteral("/nonexistent/halvern/bin"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(folder, home.path() + QStringLiteral("/halvern/"));
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder is created";
}

TEST(HostProgramFolder, AnInstalledHostUsesTheConfigurationFolderEvenWhereItsFolderIsWritable)
{
    QTemporaryDir prefix;
    QTemporaryDir home;
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/halvern/templates")));
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // A bin folder whose prefix holds a share templates folder counts as installed, so the
    // configuration folder is used even though bin is writable.
    const QString folder = Win::HostFolderFor(prefix.filePath(QStringLiteral("bin")));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(folder, home.path() + QStringLiteral("/halvern/"));
}
