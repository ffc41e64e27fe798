/*
 * Finds the plug-in library and loads it with dlopen. Load resolves each name in ZorvaEntryNames
 * to a form entry point and fails on the first missing one. The handle is closed when the object
 * is destroyed.
 */
#include "TZorvaLibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

QString TZorvaLibrary::DefaultPath(const QString &executableFolder)
{
    const QDir folder(executableFolder);
    const QString beside = folder.filePath(QStringLiteral("libzorva.so"));
    if (QFile::exists(beside))
        return beside;
    // Otherwise returns a cleaned path built from the HALVERN_BIN_TO_LIBDIR string, whether or not
    // the file is there; Load reports a missing one.
    return QDir::cleanPath(folder.filePath(QStringLiteral(HALVERN_BIN_TO_LIBDIR "/libzorva.so")));
}

Result<std::unique_ptr<TZorvaLibrary>> TZorvaLibrary::Load(const QString &path)
{
    if (!QFile::exists(path))
        return Failure(QStringLiteral("plug-in library not found: %1").arg(path));
    // RTLD_NOW resolves all symbols at load time, so a missing one fails here rather than at a
    // later call.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Failure(QStringLiteral("cannot load %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
    std::unique_ptr<TZorvaLibrary> library(new TZorvaLibrary(handle));
    for (const char *name : ZorvaEntryNames) {
        void *symbol = dlsym(handle, name);
        // On this early return, library is destroyed and its destructor closes the handle.
        if (!symbol)
            return Failure(QStringLiteral("%1 does not export %2").arg(path, QLatin1String(name)));
        library->m_entries.insert(QLatin1String(name), reinterpret_cast<TZorvaFormEntry>(symbol));
    }
    return library;
}

TZorvaLibrary::~TZorvaLibrary()
{
    dlclose(m_handle);
}
