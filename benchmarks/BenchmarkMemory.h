#pragma once

// Memory figures for the benchmarks: the heap in use (glibc) and the peak resident size of the
// process since the last reset (Linux: writing 5 to /proc/self/clear_refs resets VmHWM).

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace BenchmarkMemory {

inline size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// VmRSS or VmHWM of /proc/self/status, in bytes.
inline qint64 StatusBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Gives freed memory back and starts a new peak; returns the resident size now.
inline qint64 StartPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return StatusBytes("VmRSS:");
}

// How far the resident size rose above start since StartPeak.
inline qint64 PeakSince(qint64 start)
{
    return StatusBytes("VmHWM:") - start;
}

} // namespace BenchmarkMemory
