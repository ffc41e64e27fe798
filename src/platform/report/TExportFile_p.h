#pragma once

#include "TGridSnapshot.h"

#include "platform/data/Result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A file being exported line by line through a buffer; it is removed again unless committed.
class TExportFile {
public:
    explicit TExportFile(const QString &fileName) : m_file(fileName) {}
    ~TExportFile()
    {
        if (!m_committed) {
            m_file.close();
            m_file.remove();
        }
    }

    bool Open() { return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void Add(const QByteArray &bytes)
    {
        m_buffer += bytes;
        if (m_buffer.size() >= 1 << 20)
            Flush();
    }
    // The error text, or empty when every byte reached the file.
    QString Commit()
    {
        Flush();
        if (!m_failed && !m_file.flush())
            m_failed = true;
        m_file.close();
        if (m_failed)
            return m_file.errorString();
        m_committed = true;
        return {};
    }

private:
    void Flush()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
    }

    QFile m_file;
    QByteArray m_buffer;
    bool m_failed = false;
    bool m_committed = false;
};

inline constexpr int ExportProgressStep = 2000;
