// The ini-file reader and writer over any file content. The input's first line is the write to
// make, "section<TAB>key<TAB>value"; the rest is the file. Properties: reading and writing never
// crash; the key written reads back as the value written; every other key keeps the value it
// had.
#include "FuzzCheck.h"

#include "platform/data/TGbkCodec.h"
#include "platform/win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// Text as it comes back from the file: what GBK can hold.
QString InGbk(const QString &text)
{
    return TGbkCodec::Decode(TGbkCodec::Encode(text));
}

// A name as a caller passes one: trimmed, one line, no brackets or "=".
QString Name(const QByteArray &bytes)
{
    QString text = InGbk(QString::fromUtf8(bytes));
    static const QRegularExpression unsafe(QStringLiteral("[\\[\\]=\\r\\n]"));
    text.remove(unsafe);
    return text.trimmed();
}

struct TKey {
    QString Section, Key;
};

// The section and key names the file's own lines give.
QList<TKey> KeysIn(const QByteArray &file)
{
    QList<TKey> keys;
    QString section;
    for (const QByteArray &line : file.split('\n')) {
        const QString text = TGbkCodec::Decode(line).trimmed();
        if (text.startsWith(u'[')) {
            section = text.mid(1, text.indexOf(u']') < 0 ? -1 : text.indexOf(u']') - 1).trimmed();
        } else if (text.contains(u'=') && keys.size() < 6) {
            keys.append({section, text.left(text.indexOf(u'=')).trimmed()});
        }
    }
    return keys;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where there is such a folder: the writer syncs the file to disk on every write.
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/halvern-ini-XXXXXX")
                                                                                     : QDir::tempPath() + QStringLiteral("/halvern-ini-XXXXXX"));
    const QString fileName = folder.filePath(QStringLiteral("Halvernpos.ini"));

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype firstLine = input.indexOf('\n');
    const QByteArray file = firstLine < 0 ? QByteArray() : input.mid(firstLine + 1);
    const QList<QByteArray> write = input.left(firstLine < 0 ? input.size() : firstLine).split('\t');
    const QString section = Name(write.value(0));
    const QString key = Name(write.value(1));
    QString value = InGbk(QString::fromUtf8(write.value(2)));
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    value.remove(lineBreaks);
    // A value reads back trimmed and without one pair of matching quotes around it.
    QString expected = value.trimmed();
    if (expected.size() >= 2 && (expected.front() == u'"' || expected.front() == u'\'') && expected.back() == expected.front())
        expected = expected.mid(1, expected.size() - 2);

    {
        QFile out(fileName);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate), fileName);
        out.write(file);
    }
    const QList<TKey> others = KeysIn(file);
    QStringList before;
    for (const TKey &other : others)
        before << Win::GetPrivateProfileString(other.Section, other.Key, QStringLiteral("<none>"), fileName);
    if (section.isEmpty() || key.isEmpty())
        return 0;

    FUZZ_CHECK(Win::WritePrivateProfileString(section, key, value, fileName), QStringLiteral("write failed"));
    const QString read = Win::GetPrivateProfileString(section, key, QStringLiteral("<none>"), fileName);
    FUZZ_CHECK(read == expected, QStringLiteral("[%1] %2 reads \"%3\" after writing \"%4\"").arg(section, key, read, value));
    for (int i = 0; i < others.size(); ++i) {
        if (SameName(others[i].Section, section) && SameName(others[i].Key, key))
            continue;
        const QString now = Win::GetPrivateProfileString(others[i].Section, others[i].Key, QStringLiteral("<none>"), fileName);
        FUZZ_CHECK(now == before[i], QStringLiteral("[%1] %2 was \"%3\", is \"%4\" after writing [%5] %6")
                                         .arg(others[i].Section, others[i].Key, before[i], now, section, key));
    }
    return 0;
}
